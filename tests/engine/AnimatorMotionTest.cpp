// The animator's states move their object: scale, pulse, bob; back in place when it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "engine/UI.h"

using namespace engine;

namespace {
// One animated object in its own runtime. It starts away from the origin and at scale 2, so a
// motion that wrote absolute values instead of working from the object's own place and scale would
// show up in the checks.
struct Rig {
    Runtime rt;
    GameObject* o = nullptr;
    Animator* a = nullptr;
    Rig() {
        o = rt.scene().Create("Arrow");
        o->SetLocalPosition({10, 20, 0});
        o->SetLocalScale({2, 2, 1});
        o->sizeDelta = {60, 60};
        a = o->AddComponent<Animator>();
        a->busy = false;
    }
    // The largest distance from the object's own place and scale over a second.
    void Run(float seconds, float& maxBob, float& maxScale, float& minScale) {
        // Dividing by the rig's starting scale of 2 turns the scale into a factor, so 1.8 reads as
        // 0.9. Sampling before the first step matters for the held state: its expected high of 1
        // is where it starts, and it has begun to shrink once time runs.
        maxBob = 0, maxScale = o->localScale().x / 2, minScale = maxScale;  // from where it starts
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            rt.Step(1.f / 60);
            maxBob = std::max(maxBob, std::abs(o->localPosition().y - 20));
            maxScale = std::max(maxScale, o->localScale().x / 2);
            minScale = std::min(minScale, o->localScale().x / 2);
        }
    }
};
}  // namespace

TEST(AnimatorMotion, StatesMoveTheirObjectAsTheirMotionSays) {
    struct Case {
        const char* name;
        Animator::Motion motion;
        float bob, scaleHigh, scaleLow;  // what a second of play reaches (within 2%)
    };
    const Case cases[] = {
        {"pulse", {.pulse = 0.1f, .pulseHz = 1.5f}, 0, 1.1f, 0.9f},
        {"bob", {.bob = 4, .bobHz = 1.2f}, 4, 1, 1},
        {"held", {.scale = 0.9f, .ease = 0.05f}, 0, 1, 0.9f},
    };
    for (const Case& c : cases) {
        Rig r;
        r.a->motions = {{"S", c.motion}};
        r.rt.Boot();
        r.a->Play("S");
        float bob, high, low;
        r.Run(1, bob, high, low);
        // The tolerance is 2% of the bob but never below 0.02: 0.08 for a bob of 4, and 0.02 where
        // no bob is expected and a purely relative tolerance would be zero.
        EXPECT_NEAR(bob, c.bob, 0.02f * std::max(1.f, c.bob)) << c.name;
        EXPECT_NEAR(high, c.scaleHigh, 0.02f) << c.name;
        EXPECT_NEAR(low, c.scaleLow, 0.02f) << c.name;
        EXPECT_EQ(r.o->localPosition().x, 10) << c.name;
        // Disabled, the object is back where and as big as it was.
        r.a->SetEnabled(false);
        EXPECT_FLOAT_EQ(r.o->localPosition().y, 20) << c.name;
        EXPECT_FLOAT_EQ(r.o->localScale().x, 2) << c.name;
        EXPECT_FLOAT_EQ(r.o->localScale().y, 2) << c.name;
    }
}

TEST(AnimatorMotion, TheEntryStatePlaysWhenEnabled) {
    Rig r;
    r.a->motions = {{"Pulse", {.pulse = 0.1f, .pulseHz = 1}}};
    r.a->entryState = "Pulse";
    r.a->SetEnabled(false);
    r.rt.Boot();
    r.rt.Step(0.2f);
    EXPECT_FLOAT_EQ(r.o->localScale().x, 2);  // disabled: still
    r.a->SetEnabled(true);
    // Enabling enters the entry state at once, before any further step.
    EXPECT_EQ(r.a->currentState(), "Pulse");
    r.rt.Step(0.2f);
    // A pulse of 0.1 on a scale of 2 peaks at 2.2, so this asks for at least a quarter of the
    // swing.
    EXPECT_GT(r.o->localScale().x, 2.05f);
}

TEST(AnimatorMotion, APlaceSetByOthersIsKeptUnderTheMotion) {
    Rig r;
    r.a->motions = {{"Bob", {.bob = 4, .bobHz = 1}}};
    r.rt.Boot();
    r.a->Play("Bob");
    r.rt.Step(0.2f);
    // Only y changes; x and z are written back as read. The animator has to take the new y as the
    // base it bobs around, although its own offset may be applied at that moment.
    r.o->SetLocalPosition({r.o->localPosition().x, 100, r.o->localPosition().z});  // a tween moves it
    for (int i = 0; i < 600; ++i) r.rt.Step(1.f / 60);
    // After ten seconds the object must still be within the bob of 4 around 100. Drift from adding
    // offsets on top of each other, or a return to the old 20, would fail here.
    EXPECT_NEAR(r.o->localPosition().y, 100, 4.01f);
    r.a->SetEnabled(false);
    EXPECT_FLOAT_EQ(r.o->localPosition().y, 100);
}

TEST(AnimatorMotion, AHeldButtonPlaysPressedAndNormalOnItsAnimator) {
    Rig r;
    r.o->AddComponent<Image>();
    r.o->AddComponent<Button>();
    // The test never calls Play: the button drives the animator, and the names "Pressed" and
    // "Normal" are what connects the two.
    r.a->motions = {{"Pressed", {.scale = 0.9f}}, {"Normal", {.scale = 1}}};
    r.rt.Boot();
    r.rt.Step(1.f / 60);
    const Vec2 centre = r.o->CanvasCentre();
    r.rt.QueuePointerDown(centre);
    r.rt.Step(1.f / 60);
    r.rt.Step(1.f / 60);
    EXPECT_EQ(r.a->currentState(), "Pressed");
    // The pressed factor applies to the object's own scale: 2 * 0.9 = 1.8, not 0.9.
    EXPECT_NEAR(r.o->localScale().x, 1.8f, 1e-4f);
    r.rt.QueuePointerUp(centre);
    r.rt.Step(1.f / 60);
    r.rt.Step(1.f / 60);
    EXPECT_EQ(r.a->currentState(), "Normal");
    EXPECT_NEAR(r.o->localScale().x, 2, 1e-4f);
}
