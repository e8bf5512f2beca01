#include <gtest/gtest.h>

#include "game/factory/FactoryFixture.h"
#include "game/factory/Pul.h"

namespace {

using fixture::Factory;

struct Sample {
    engine::Vec3 local;
    std::string sprite;
    engine::GameObject* parent;
    float speed;
    engine::Vec2 size;
    engine::Vec3 pointDown;
    int signY, signX, signY2;
};

// Every frame of one box's journey (until it is stored, or `frames`), as it stands after
// the frame's per-frame steps. The box is gone afterwards: read it through the samples.
std::vector<Sample> Ride(Factory& f, BoxBehavior* box, float dt = 1.f / 60, int frames = 2000) {
    std::vector<Sample> samples;
    engine::Ref<engine::GameObject> obj(box->gameObject());
    for (int i = 0; i < frames && obj && !obj->IsDestroyed(); ++i) {
        f.Frames(1, dt);
        if (!obj || obj->IsDestroyed()) break;
        samples.push_back({obj->localPosition(), box->spriteBox->spriteName(), obj->parent(), box->boxSpeedMove, obj->sizeDelta,
                           box->pointDown, box->rightDirSignY, box->rightDirSignX, box->rightDirSignY2});
    }
    return samples;
}

TEST(BoxBehavior, SizesItselfFromItsProductOnItsFirstFrame) {
    struct Case {
        int w, h;
        engine::Vec2 size;
    };
    // Taller than wide: 1/2.5 of the picture; otherwise the template's width, the picture's aspect.
    const Case cases[] = {{40, 100, {16, 40}}, {100, 50, {48, 24}}, {64, 64, {48, 48}}, {128, 127, {48, 47.625f}}};
    for (const Case& c : cases) {
        Factory f;
        f.Frames(1);
        BoxBehavior* box = f.OneBox();
        box->gameObject()->GetComponent<engine::Image>()->sprite = fixture::Sprite1("p", c.w, c.h);
        f.Frames(1);
        EXPECT_NEAR(box->gameObject()->sizeDelta.x, c.size.x, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(box->gameObject()->sizeDelta.y, c.size.y, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST(BoxBehavior, ADropThatPassesItsTargetEndsOnIt) {
    Factory f;
    f.Frames(1);
    BoxBehavior* box = f.OneBox();
    EXPECT_NEAR(box->gameObject()->localPosition().x, 55, 1e-4f);  // 0.05 right and 0.3 below the machine
    EXPECT_NEAR(box->gameObject()->localPosition().y, -20, 1e-4f);
    auto samples = Ride(f, box, 0.1f, 2);  // 15 units a frame: -20, -35 (passed), then put back
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_NEAR(samples[0].local.y, -35, 1e-3f);
    EXPECT_EQ(samples[0].pointDown.y, -30);
    EXPECT_NEAR(samples[0].pointDown.x, 55, 1e-4f);
    EXPECT_EQ(samples[0].signY, 1);
    // Back on y -30, and the conveyor took its first step in the same frame.
    EXPECT_NEAR(samples[1].local.y, -30, 1e-3f);
    EXPECT_NEAR(samples[1].local.x, 40, 1e-3f);
    EXPECT_EQ(samples[1].signX, 1);
}

TEST(BoxBehavior, PackedExactlyOnceOnTheFirstConveyorFrameAtOrLeftOfThirty) {
    for (float speed : {1.5f, 3.f, 7.3f}) {
        SCOPED_TRACE(speed);
        Factory f;
        f.Frames(1);
        BoxBehavior* box = f.OneBox();
        box->boxSpeedMove = speed;
        auto samples = Ride(f, box);
        std::size_t packed = 0;
        while (packed < samples.size() && samples[packed].sprite != "box_packed") ++packed;
        ASSERT_GT(packed, 1u);
        ASSERT_LT(packed, samples.size());
        // The test runs before the frame's step: on the frame's starting x.
        EXPECT_LE(samples[packed - 1].local.x, 30.f);
        EXPECT_GT(samples[packed - 2].local.x, 30.f);
        EXPECT_NEAR(samples[packed].size.x, 42.056f, 1e-4f);
        EXPECT_NEAR(samples[packed].size.y, 31.011f, 1e-4f);
        for (std::size_t i = packed; i < samples.size(); ++i)
            EXPECT_TRUE(samples[i].sprite == "box_packed" || samples[i].sprite == "box_lift");
        EXPECT_EQ(f.Machine(0)->machineryBoxPacker->plays("MachineryBoxPacker"), 1);
        EXPECT_EQ(f.Machine(0)->workerObject->GetComponent<engine::Animator>()->plays("WorkerPackerworker0"), 1);
    }
}

TEST(BoxBehavior, TheConveyorsEndHandsTheBoxToTheLiftAxisAtLiftSpeed) {
    Factory f;
    f.Frames(1);
    BoxBehavior* box = f.OneBox();
    box->boxSpeedMove = 3;  // hurried on the conveyor
    auto samples = Ride(f, box);
    std::size_t onLift = 0;
    while (onLift < samples.size() && samples[onLift].parent != f.lift) ++onLift;
    ASSERT_LT(onLift + 3, samples.size());
    const Sample& last = samples[onLift - 1];
    // The conveyor ends once it has passed x -230.4 (a step of 5 units here), with no put-back.
    EXPECT_LT(last.local.x, -225.f);
    EXPECT_GE(last.local.x, -230.4f - 5);
    EXPECT_EQ(samples[onLift].sprite, "box_lift");
    EXPECT_EQ(samples[onLift].signY2, 1);
    for (std::size_t i = onLift; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].local.x, -0.44f, 1e-6f);
        EXPECT_EQ(samples[i].speed, 1.5f);
        EXPECT_EQ(samples[i].local.z, 0.f);
        if (i > onLift) {
            EXPECT_NEAR(samples[i - 1].local.y - samples[i].local.y, 1.5f / 60, 1e-5f);  // lift units a frame
        }
    }
    // It entered where it left the floor: floor 0's belt is 1.7 lift units above the storage.
    EXPECT_NEAR(samples[onLift].local.y, -14.3f - 1.5f / 60, 2e-3f);
}

TEST(BoxBehavior, ArrivalPutsTheBoxOnTheStorageAndAddsItsValue) {
    Factory f;
    f.Frames(1);
    f.sm->carArrivalTime->SetEnabled(false);  // no truck empties the storage here
    std::vector<engine::Vec3> arrivals;
    fixture::AddProbe(f.rt, [&] {
        for (auto& child : f.lift->children())
            if (child->IsDestroyed()) arrivals.push_back(child->localPosition());
    });
    const double costs[] = {10, 20, 30};
    for (double cost : costs) {
        f.OneBox()->cost = cost;
        f.Frames(30);
    }
    UpdateData::updates["FLOOR0"].currentUpdate = 10;  // an upgrade while they travel
    f.Frames(3, 0.1f);                                    // coarse frames: the lift steps past its target
    f.Frames(400);
    ASSERT_EQ(arrivals.size(), 3u);
    for (auto& a : arrivals) EXPECT_EQ(a, BoxBehavior::kStoragePoint);
    EXPECT_EQ(f.gm->amountBoxesStore, 3);
    EXPECT_EQ(f.gm->storageBoxesProfits, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(f.gm->currentAmountProfit->text, "60");
    EXPECT_TRUE(f.LiftBoxes().empty());
}

TEST(BoxBehavior, ACoarseFrameOnTheLiftEndsExactlyOnTheStorage) {
    Factory f;
    f.Frames(1);
    BoxBehavior* box = f.OneBox();
    std::vector<engine::Vec3> arrivals;
    fixture::AddProbe(f.rt, [&] {
        for (auto& child : f.lift->children())
            if (child->IsDestroyed()) arrivals.push_back(child->localPosition());
    });
    engine::Ref<engine::GameObject> obj(box->gameObject());
    while (obj && obj->parent() != f.lift) f.Frames(1);
    f.Frames(40, 0.07f);  // 0.105 lift units a step: no step lands on -16
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0], BoxBehavior::kStoragePoint);
    EXPECT_EQ(f.gm->amountBoxesStore, 1);
}

TEST(Pul, HoldsEightyIdleCopiesAndHandsOutTheFirstInactiveOne) {
    Factory f;
    auto* pool = f.Machine(1)->gameObject()->AddComponent<Pul>();
    f.Frames(1);
    ASSERT_EQ(pool->objects.size(), 80u);
    EXPECT_EQ(pool->rootSpawn.get(), f.Machine(1)->rootBoxesSapwn.get());
    for (auto& o : pool->objects) EXPECT_FALSE(o->activeSelf());
    f.Frames(60);
    for (auto& o : pool->objects) EXPECT_EQ(o->localPosition(), (engine::Vec3{0, 0, 0}));  // idle copies never run
    engine::GameObject* first = pool->GetObject();
    EXPECT_EQ(first, pool->objects[0].get());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(pool->GetObject(), pool->objects[1].get());
    for (int i = 2; i < 80; ++i) pool->GetObject();
    EXPECT_EQ(pool->GetObject(), pool->objects[79].get());  // all in use: the last, as it is
    EXPECT_EQ(pool->objects.size(), 80u);
}

}  // namespace
