/*
 * Steps a real Runtime by hand and checks where tweens stand after a known number of frames. Time
 * moves only by the step passed to Run, so the results follow from frame counts and not from the
 * clock. End values are compared exactly, because a finished tween must set its target and not a
 * sum that comes close.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/UI.h"

using namespace engine;

namespace {
// The runtime is declared first because the object is created in its scene. The object exists
// before Boot runs.
struct Fixture {
    Runtime rt;
    GameObject* obj = rt.scene().Create("T");
    Fixture() { rt.Boot(); }
    void Run(int frames, float dt = 1.f / 60) {
        for (int i = 0; i < frames; ++i) rt.Step(dt);
    }
};
}  // namespace

TEST(Tween, EndsExactlyOnItsTargets) {
    Fixture f;
    auto* img = f.obj->AddComponent<Image>();
    f.obj->SetLocalPosition({3, 4, 0});
    // Awkward durations and frame times, so float sums never land on the end.
    Tweens::LocalMove(f.obj, {123.456f, -7.89f, 0}, 0.37f);
    Tweens::Scale(f.obj, {1.7f, 0.3f, 1}, 0.41f)->SetEase(Ease::OutBack);
    Tweens::Fade(img, 0.25f, 0.29f);
    // Ten steps make 0.137 s, so even the shortest tween is still running. Forty more make 0.685
    // s, past the longest at 0.41 s.
    f.Run(10, 0.0137f);
    EXPECT_NE(f.obj->localPosition().x, 123.456f);
    f.Run(40, 0.0137f);
    EXPECT_EQ(f.obj->localPosition(), (Vec3{123.456f, -7.89f, 0}));
    EXPECT_EQ(f.obj->localScale(), (Vec3{1.7f, 0.3f, 1}));
    EXPECT_EQ(img->color.a, 0.25f);
    EXPECT_EQ(f.rt.tweens().activeCount(), 0u);
}

TEST(Tween, PunchReturnsToTheStartingScale) {
    Fixture f;
    f.obj->SetLocalScale({1.2f, 1.2f, 1});
    Tweens::PunchScale(f.obj, {0.3f, 0.3f, 0}, 0.5f, 6, 1);
    // Seven frames are about 0.12 s into the 0.5 s punch; thirty more take it past the end.
    f.Run(7);
    EXPECT_NE(f.obj->localScale(), (Vec3{1.2f, 1.2f, 1}));
    f.Run(30);
    EXPECT_EQ(f.obj->localScale(), (Vec3{1.2f, 1.2f, 1}));
}

TEST(Tween, SequenceRunsItemsInOrderWithIntervalsAndCallbacks) {
    Fixture f;
    std::vector<std::string> log;
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::LocalMove(f.obj, {10, 0, 0}, 0.5f))
        .AppendCallback([&] { log.push_back("moved@" + std::to_string(Time::frameCount())); })
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("waited@" + std::to_string(Time::frameCount())); })
        .Append(Tweens::Scale(f.obj, {2, 2, 2}, 0.25f));
    seq->OnComplete([&] { log.push_back("done@" + std::to_string(Time::frameCount())); });
    EXPECT_FLOAT_EQ(seq->duration(), 1.25f);
    f.Run(100);
    // At 60 frames a second the steps end after 0.5, 1.0 and 1.25 s, which are frames 30, 60 and
    // 75.
    EXPECT_EQ(log, (std::vector<std::string>{"moved@30", "waited@60", "done@75"}));
    EXPECT_EQ(f.obj->localPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(f.obj->localScale(), (Vec3{2, 2, 2}));
}

TEST(Tween, DiesWithItsTargetWithoutCallingBack) {
    Fixture f;
    bool completed = false;
    Tweens::Scale(f.obj, {3, 3, 3}, 1)->OnComplete([&] { completed = true; });
    auto seq = Tweens::Sequence();
    seq->Append(Tweens::LocalMove(f.obj, {5, 5, 0}, 1)).AppendCallback([&] { completed = true; });
    f.Run(5);
    f.rt.scene().Destroy(f.obj);
    // Two more seconds, so a 1 s tween that outlived its target would have completed by now.
    f.Run(120);  // the sanitizer build catches a write into the dead object
    EXPECT_FALSE(completed);
    EXPECT_EQ(f.rt.tweens().activeCount(), 0u);  // the sequence died with its part's target
}

TEST(Tween, KillByTargetAndGameTimeVersusRealTime) {
    Fixture f;
    GameObject* other = f.rt.scene().Create("Other");
    Tweens::Scale(f.obj, {2, 2, 2}, 1);
    // SetUpdate(true) puts this tween on real time, which timeScale does not slow.
    Tweens::Scale(other, {2, 2, 2}, 1)->SetUpdate(true);
    f.rt.time().timeScale = 0;
    f.Run(60);
    EXPECT_EQ(f.obj->localScale(), Vec3::One());        // game time stood still
    EXPECT_EQ(other->localScale(), (Vec3{2, 2, 2}));    // real time did not
    // Returns the number of tweens ended: only the one on this object, still at its start.
    EXPECT_EQ(Tweens::Kill(f.obj, true), 1);
    EXPECT_EQ(f.obj->localScale(), (Vec3{2, 2, 2}));    // killed with completion jumps to the end
}
