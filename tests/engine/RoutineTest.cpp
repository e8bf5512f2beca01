#include <gtest/gtest.h>

#include "engine/Runtime.h"

using namespace engine;

namespace {

class Waiter : public Component {
public:
    // Stays -1 until a wait completes, so a test can tell "not resumed" from a frame number.
    int resumedFrame = -1;
    int steps = 0;
    Routine WaitGame(float s) {
        co_await WaitForSeconds{s};
        resumedFrame = Time::frameCount();
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        resumedFrame = Time::frameCount();
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
};

struct Fixture {
    Runtime rt;
    // Members initialise in declaration order: the object needs the runtime and the component
    // needs the object. Boot comes last, in the constructor body, when all three exist.
    GameObject* obj = rt.scene().Create("W");
    Waiter* w = obj->AddComponent<Waiter>();
    Fixture() { rt.Boot(); }
    // Runs frames of real time dt until `frames` have passed.
    void Run(int frames, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
};

}  // namespace

struct ScaleCase {
    float scale;
    int expectedFrames;  // frames of 1/60 s real time; -1 = never within the run
};

class GameWait : public testing::TestWithParam<ScaleCase> {};

TEST_P(GameWait, HalfSecondOfGameTimeFollowsTheTimeScale) {
    Fixture f;
    f.rt.time().timeScale = GetParam().scale;
    // One frame passes before startFrame is read, so the expectation is a difference of frame
    // numbers and not an absolute one.
    f.rt.Step(1.f / 60);
    int startFrame = Time::frameCount();
    f.w->StartCoroutine(f.w->WaitGame(0.5f));
    // 120 frames leave room for the slowest case that resumes: at scale 0.5 a frame adds 1/120 s
    // of game time, so 0.5 s takes 60. At scale 0 game time stands still and the wait outlasts the
    // run.
    f.Run(120);
    if (GetParam().expectedFrames < 0)
        EXPECT_EQ(f.w->resumedFrame, -1);
    else
        EXPECT_EQ(f.w->resumedFrame - startFrame, GetParam().expectedFrames);
}

// 0.5 s at scale 1 is 30 frames; at scale 2 it is 0.25 s of real time, 15 frames.
INSTANTIATE_TEST_SUITE_P(Scales, GameWait,
                         testing::Values(ScaleCase{1, 30}, ScaleCase{2, 15}, ScaleCase{0.5f, 60}, ScaleCase{0, -1}));

TEST(Routine, RealTimeWaitIgnoresTheScale) {
    for (float scale : {0.f, 1.f, 2.f}) {
        Fixture f;
        f.rt.time().timeScale = scale;
        f.w->StartCoroutine(f.w->WaitReal(0.5f));
        f.Run(40);
        // No frame ran before the wait began, so the absolute frame number is also the wait's
        // length: 30 * 1/60 s = 0.5 s.
        EXPECT_EQ(f.w->resumedFrame, 30) << "scale " << scale;
    }
}

// Frame times add up in floats: fifty frames of 0.02 s come to a hair under one second.
// A wait of that length still ends in the frame that completes it, not one frame late,
// for game time, real time and delayed calls alike.
TEST(Routine, AWaitEndsInTheFrameWhoseTimesAddUpToIt) {
    struct Case {
        float dt, seconds;
        int frames;
    };
    const Case cases[] = {{0.02f, 1.0f, 50}, {0.02f, 0.5f, 25}, {0.1f, 0.3f, 3}, {0.04f, 0.6f, 15}};
    for (const Case& c : cases) {
        Fixture game, real, delayed;
        game.w->StartCoroutine(game.w->WaitGame(c.seconds));
        real.w->StartCoroutine(real.w->WaitReal(c.seconds));
        int calledIn = -1;
        delayed.w->Invoke([&] { calledIn = Time::frameCount(); }, c.seconds);
        game.Run(c.frames + 2, c.dt);
        real.Run(c.frames + 2, c.dt);
        delayed.Run(c.frames + 2, c.dt);
        EXPECT_EQ(game.w->resumedFrame, c.frames) << c.seconds << " s at " << c.dt;
        EXPECT_EQ(real.w->resumedFrame, c.frames) << c.seconds << " s at " << c.dt;
        EXPECT_EQ(calledIn, c.frames) << c.seconds << " s at " << c.dt;
    }
}

TEST(Routine, BodyRunsAtOnceUntilItsFirstWait) {
    Fixture f;
    f.w->StartCoroutine(f.w->Forever());
    EXPECT_EQ(f.w->steps, 1);
    f.Run(3);
    // One step at StartCoroutine plus one for each of the three frames.
    EXPECT_EQ(f.w->steps, 4);
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutinesForGood) {
    Fixture f;
    f.w->StartCoroutine(f.w->Forever());
    f.w->StartCoroutine(f.w->WaitGame(0.1f));
    f.Run(2);
    f.obj->SetActive(false);
    int steps = f.w->steps;
    f.Run(2);
    f.obj->SetActive(true);
    f.Run(20);
    EXPECT_EQ(f.w->steps, steps);
    EXPECT_EQ(f.w->resumedFrame, -1);
    EXPECT_EQ(f.rt.scene().routineCount(), 0u);
    // Disabling only the component leaves them running, as a game engine does.
    f.w->StartCoroutine(f.w->Forever());
    f.w->SetEnabled(false);
    f.Run(2);
    // One step at once on starting, then two frames.
    EXPECT_EQ(f.w->steps, steps + 3);
}

TEST(Routine, StoppedWithItsObjectsDestruction) {
    Fixture f;
    f.w->StartCoroutine(f.w->Forever());
    f.rt.scene().Destroy(f.obj);
    f.Run(3);  // the sanitizer build catches a resumed frame of a dead component
    EXPECT_EQ(f.rt.scene().routineCount(), 0u);
}

TEST(Routine, StartOnInactiveObjectIsRefused) {
    Fixture f;
    f.obj->SetActive(false);
    // The refusal shows as id 0, and the body does not run even up to its first wait.
    EXPECT_EQ(f.w->StartCoroutine(f.w->Forever()), 0u);
    EXPECT_EQ(f.w->steps, 0);
}

TEST(Routine, DelayedCallRunsOnceInGameTime) {
    Fixture f;
    int calls = 0;
    f.rt.time().timeScale = 2;
    f.w->Invoke([&] { ++calls; }, 1.0f);
    // At scale 2 a frame adds 1/30 s of game time, so the 1 s delay falls due on frame 30, one
    // past these 29.
    f.Run(29);
    EXPECT_EQ(calls, 0);
    f.Run(1);
    EXPECT_EQ(calls, 1);
    f.Run(60);
    EXPECT_EQ(calls, 1);
    f.w->Invoke([&] { ++calls; }, 0.1f);
    f.w->CancelInvoke();
    f.Run(30);
    EXPECT_EQ(calls, 1);
}
