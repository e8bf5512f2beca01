/*
 * Drives the flying-label and counting-text helpers one frame at a time and checks both the
 * intermediate looks and the moment of the callback. The helpers return at once and do their work
 * over later frames, so a test starts one, steps the game and samples the objects in between.
 * Loops that wait for a callback have a frame limit, so a callback that never comes fails the test
 * instead of hanging it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Tween.h"
#include "game/core/NumberSystem.h"
#include "game/factory/GameAnims.h"
#include "game/factory/FactoryFixture.h"

namespace {

using fixture::MiniGame;

struct Anim : MiniGame {
    engine::GameObject* parent;
    engine::GameObject* bar;
    engine::Text* label;
    Anim() {
        Boot();
        engine::Scene& s = rt.scene();
        parent = s.Create("Parent");
        bar = s.Create("Bar");
        label = s.Create("Label")->AddComponent<engine::Text>();
        Frames(1);  // the frame time the helpers read is that of the last frame
    }
};

TEST(GameAnims, MoveLabelGrowsFliesShrinksPunchesThenDestroysAndCallsBack) {
    Anim a;
    int calls = 0, callFrame = -1;
    bool copyGoneAtCall = false;
    // The callback captures this by reference, so it can be filled after the helper returns; the
    // callback reads it only many frames later.
    engine::Ref<engine::GameObject> copy;
    GameAnims::moveLabelAnimation(engine::Prefab{"Coin", fixture::FixtureCoin}, a.parent, a.bar, {0, 80, 0}, {-227, 430, 0}, 1,
                                  [&] {
                                      ++calls;
                                      callFrame = a.rt.time().frameCount;
                                      copyGoneAtCall = copy->IsDestroyed();
                                  });
    ASSERT_EQ(a.parent->childCount(), 1);
    copy = a.parent->GetChild(0);
    EXPECT_EQ(copy->localScale(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(copy->localPosition(), (engine::Vec3{0, 80, 0}));
    EXPECT_TRUE(copy->activeSelf());
    const int start = a.rt.time().frameCount;
    // The three phases are sampled at their ends: 6 frames for 0.1 s of growing, 60 for the
    // flight, 6 for shrinking.
    a.Frames(6);
    EXPECT_EQ(copy->localScale(), engine::Vec3::One());  // grown in 0.1 s
    EXPECT_NEAR(copy->localPosition().x, 0, 1e-3f);
    EXPECT_NEAR(copy->localPosition().y, 80, 1e-3f);
    a.Frames(60);
    EXPECT_EQ(copy->localPosition(), (engine::Vec3{-227, 430, 0}));  // flown in 1 s
    a.Frames(6);
    EXPECT_EQ(copy->localScale(), (engine::Vec3{0, 0, 0}));
    bool punched = false;
    // 72 frames have run and the callback is due near frame 87, so 20 more are enough. Stepping
    // singly catches the bar's changed scale while the punch lasts, before it returns to 1.
    for (int i = 0; i < 20 && calls == 0; ++i) {
        a.Frames(1);
        punched = punched || a.bar->localScale().x != 1;
    }
    EXPECT_TRUE(punched);
    EXPECT_EQ(calls, 1);
    // The phases add up to 1.45 s, which is 87 frames at 60 a second; one frame either way is
    // allowed for rounding.
    EXPECT_NEAR(callFrame - start, 87, 1);  // 0.1 + 1 + 0.1 + 0.25 s
    EXPECT_TRUE(copyGoneAtCall);
    a.Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(a.bar->localScale(), engine::Vec3::One());
}

TEST(GameAnims, LerpCountsOneStepAFrameForLerpValueSecondsThenEndsOnTheValue) {
    Anim a;
    int calls = 0;
    GameAnims::lerpTextLabel(a.label, 1000, 7000, 1, [&] { ++calls; });
    std::vector<std::string> shown;
    for (int i = 0; i < 70 && calls == 0; ++i) {
        a.Frames(1);
        shown.push_back(a.label->text);
    }
    ASSERT_EQ(calls, 1);
    // Elapsed time as the fraction: 1000 + 6000 × k / 60 after k frames.
    ASSERT_GE(shown.size(), 30u);
    // One frame gives 1000 + 6000 / 60 = 1100, and frame 30 gives the midpoint, 4000.
    EXPECT_EQ(shown[0], NumberSystem::Output(1100));
    EXPECT_EQ(shown[29], NumberSystem::Output(4000));
    // Sixty frames of counting and one that sets the exact value; accumulated float time may shift
    // this by a frame.
    EXPECT_NEAR(static_cast<double>(shown.size()), 61, 1);
    EXPECT_EQ(shown.back(), NumberSystem::Output(7000));
}

TEST(GameAnims, LerpWithNoDurationShowsTheValueAfterOneFrame) {
    Anim a;
    int calls = 0;
    a.label->text = "old";
    GameAnims::lerpTextLabel(a.label, 5, 12345, 0, [&] { ++calls; });
    // Even with no duration nothing happens inside the call itself: the text and the callback both
    // wait for the next frame.
    EXPECT_EQ(a.label->text, "old");
    EXPECT_EQ(calls, 0);
    a.Frames(1);
    EXPECT_EQ(a.label->text, "12K");
    EXPECT_EQ(calls, 1);
}

TEST(GameAnims, LerpWhileTimeStandsStillEndsAtOnce) {
    {
        const float scale = 0;  // the tutorial's welcome step holds time at 0
        Anim a;
        engine::Time::SetTimeScale(scale);
        // One frame has to pass at scale 0 before the call, because the helper reads the last
        // frame's time, which would otherwise still be 1/60 s.
        a.Frames(1);
        int calls = 0;
        const auto began = std::chrono::steady_clock::now();
        GameAnims::lerpTextLabel(a.label, 0, 300, 1, [&] { ++calls; });
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));  // bounded, not a hang
        a.Frames(1);
        EXPECT_EQ(a.label->text, "300");
        EXPECT_EQ(calls, 1);
        engine::Time::SetTimeScale(1);
    }
}

}  // namespace
