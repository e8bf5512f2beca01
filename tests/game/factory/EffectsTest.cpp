/*
 * Checks, on a live engine runtime stepped at 1/60 s, how long a coin burst stays visible and when
 * a drifting cloud jumps back to its start. Both scenes are wired completely before Boot, and time
 * then passes only through explicit steps, so each expectation belongs to an exact frame.
 */
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "game/factory/Effects.h"
#include "game/factory/UIClouds.h"

namespace {

struct Burst {
    engine::Runtime rt;
    Effects* effects;
    engine::ParticleSystem* particles;
    Burst() {
        engine::GameObject* obj = rt.scene().Create("Effects");
        effects = obj->AddComponent<Effects>();
        engine::GameObject* burst = rt.scene().Create("CoinEffect", obj);
        particles = burst->AddComponent<engine::ParticleSystem>();
        // A looping system does not end by itself, so a stopped burst later on shows that the
        // component stopped it.
        particles->loop = true;
        burst->SetActive(false);
        effects->coinEffect = particles;
        rt.Boot();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 1.9 s gives 114 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) rt.Step(1.f / 60);
    }
    bool Shown() const { return particles->gameObject()->activeSelf() && particles->isPlaying(); }
};

TEST(Effects, TheBurstShowsForFiveSecondsAfterEachCallAndTheFirstCallCutsASecondShort) {
    Burst b;
    EXPECT_EQ(Effects::In.get(), b.effects);
    b.effects->PlayCoinEffect();
    EXPECT_TRUE(b.Shown());
    b.Run(3);
    b.effects->PlayCoinEffect();
    EXPECT_EQ(b.particles->playCount(), 2);
    b.Run(1.9f);
    EXPECT_TRUE(b.Shown());
    b.Run(0.2f);  // five seconds after the first call
    EXPECT_FALSE(b.particles->gameObject()->activeSelf());
    EXPECT_FALSE(b.particles->isPlaying());
    b.effects->PlayCoinEffect();  // shown again, until the second call's end 3 s later
    // 5.1 s have passed since the first call, so these two runs end at 7.9 s and 8.1 s, either
    // side of the second call's end at 8 s.
    b.Run(2.8f);
    EXPECT_TRUE(b.Shown());
    b.Run(0.2f);
    EXPECT_FALSE(b.Shown());
}

TEST(UIClouds, ACloudThatDriftsPastTheLeftEdgeStartsOver) {
    struct Case {
        float worldX;  // after the frame's move
        bool restarts;
    };
    // The first two cases bracket the edge, which lies between -11.4 and -11.37.
    const Case cases[] = {{-11.4f, true}, {-11.37f, false}, {-5, false}, {-20, true}};
    for (const Case& c : cases) {
        engine::Runtime rt;
        engine::GameObject* start = rt.scene().Create("Start");
        start->SetPosition({3.5f, 2, 0});
        engine::GameObject* cloud = rt.scene().Create("Cloud");
        auto* drift = cloud->AddComponent<UIClouds>();
        drift->startPosition = start;
        drift->speed = 0.6f;  // 0.01 world units a frame
        // Starting one frame's drift to the right makes the single step land on worldX: -11.39
        // moves to -11.4.
        cloud->SetPosition({c.worldX + 0.01f, 3, 0});
        rt.Boot();
        rt.Step(1.f / 60);
        if (c.restarts) EXPECT_EQ(cloud->position(), start->position()) << c.worldX;
        else EXPECT_NEAR(cloud->position().x, c.worldX, 1e-4f) << c.worldX;
    }
}

}  // namespace
