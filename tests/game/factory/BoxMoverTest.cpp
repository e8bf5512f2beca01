// The boxes on the lift ride in bulk on their mover's list, their objects written only
// when read. Whatever happens meanwhile (the lift's root moved and rescaled, the lift
// hurried, coarse and fine frames, some boxes looked at and some not), every box must be
// where the step of each box by itself puts it, to the bit, and arrive in the same frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/factory/BoxMover.h"
#include "game/factory/FactoryFixture.h"
#include "game/factory/VerticalAccelerationClick.h"

namespace {

using fixture::Factory;

std::uint32_t BitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Trace {
    std::vector<std::uint32_t> bits;  // places of the boxes, when looked at
    std::vector<int> stored;          // boxes in the storage after each frame
    std::vector<double> profits;
    int liftBoxesSeen = 0;
    void Add(engine::Vec3 v) {
        for (float f : {v.x, v.y, v.z}) bits.push_back(BitsOf(f));
    }
};

Trace Play(bool bulk, std::uint64_t seed) {
    Factory f({{"Save", "0=0=0=3,"}, {"Products", "0,1,2,"}, {"Workers", "0,0,0,"}, {"Walls", "0,0,0,"}});
    f.sm->carArrivalTime->SetEnabled(false);  // the storage only fills
    for (int i = 0; i < 3; ++i) Factory::Tap(f.MachineBar(i), 20);
    engine::Random rng(seed);
    Trace t;
    engine::GameObject* holder = f.lift->parent();  // the canvas: moving it moves the lift's root
    auto* hurry = holder->AddComponent<VerticalAccelerationClick>();
    for (int frame = 0; frame < 2400; ++frame) {
        if (frame == 1) BoxMover::Of(f.lift)->bulk = bulk;
        static const float kSteps[] = {1.f / 60, 1.f / 60, 1.f / 30, 0.07f, 1.f / 144};
        f.Frames(1, kSteps[rng.Range(0, 5)]);
        switch (rng.Range(0, 12)) {
            case 0: f.lift->SetLocalPosition({rng.Range(-300.f, -200.f), rng.Range(1400.f, 1700.f), 0}); break;
            case 1: holder->SetLocalScale({rng.Range(0.8f, 1.3f), rng.Range(0.8f, 1.3f), 1}); break;
            case 2: hurry->UpSpeedBoxes(); break;
            case 3:
            case 4: {
                // Some boxes looked at, as a drawn frame would.
                const auto& kids = f.lift->children();
                for (std::size_t k = 0; k < kids.size(); k += static_cast<std::size_t>(rng.Range(1, 4))) t.Add(kids[k]->localPosition());
                break;
            }
            case 5:
                for (auto& k : f.lift->children()) t.Add(k->position());
                break;
            default: break;
        }
        t.liftBoxesSeen = std::max(t.liftBoxesSeen, static_cast<int>(f.lift->childCount()));
        t.stored.push_back(static_cast<int>(f.gm->amountBoxesStore));
    }
    for (auto& k : f.lift->children()) t.Add(k->localPosition());
    t.profits = f.gm->storageBoxesProfits;
    return t;
}

TEST(BoxMover, TheLiftsBoxesRideInBulkExactlyAsEachBoxStepsByItself) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Trace each = Play(false, seed);
        const Trace bulk = Play(true, seed);
        EXPECT_GT(each.liftBoxesSeen, 10);  // a busy lift
        EXPECT_GT(each.stored.back(), 100);
        EXPECT_EQ(bulk.stored, each.stored);
        EXPECT_EQ(bulk.profits, each.profits);
        ASSERT_EQ(bulk.bits.size(), each.bits.size());
        std::size_t first = 0;
        while (first < bulk.bits.size() && bulk.bits[first] == each.bits[first]) ++first;
        EXPECT_EQ(first, bulk.bits.size()) << "first difference at " << first;
    }
}

TEST(BoxMover, AnUnreadBoxLagsAndAReadOneIsWhereItsStepPutIt) {
    Factory f;
    f.Frames(1);
    f.sm->carArrivalTime->SetEnabled(false);
    BoxBehavior* box = f.OneBox();
    engine::Ref<engine::GameObject> obj(box->gameObject());
    while (obj && obj->parent() != f.lift) f.Frames(1);
    ASSERT_TRUE(obj);
    f.Frames(3);
    EXPECT_TRUE(obj->transformLags());
    const float y = obj->localPosition().y;  // read: written now
    EXPECT_FALSE(obj->transformLags());
    f.Frames(1);
    EXPECT_TRUE(obj->transformLags());
    EXPECT_NEAR(y - obj->localPosition().y, 1.5f / 60, 1e-5f);
    // Moved by someone else, it goes on from there.
    obj->SetLocalPosition({obj->localPosition().x, -10, 0});
    f.Frames(1);
    EXPECT_NEAR(obj->localPosition().y, -10 - 1.5f / 60, 1e-5f);
    while (obj && !obj->IsDestroyed()) f.Frames(1);
    EXPECT_EQ(f.gm->amountBoxesStore, 1);
}

TEST(BoxMover, AStoppedBoxIsNotMovedAndADestroyedOneIsDropped) {
    Factory f;
    f.Frames(1);
    f.sm->carArrivalTime->SetEnabled(false);
    BoxBehavior* a = f.OneBox();
    f.Frames(30);
    BoxBehavior* b = f.OneBox();
    engine::Ref<engine::GameObject> ao(a->gameObject()), bo(b->gameObject());
    while (bo && bo->parent() != f.lift) f.Frames(1);
    BoxMover* mover = BoxMover::Of(f.lift);
    EXPECT_EQ(mover->boxCount(), 2u);
    a->SetEnabled(false);
    const engine::Vec3 held = ao->localPosition();
    f.Frames(20);
    EXPECT_EQ(ao->localPosition(), held);
    a->SetEnabled(true);
    f.Frames(1);
    EXPECT_LT(ao->localPosition().y, held.y);
    f.rt.scene().Destroy(bo.get());
    f.Frames(1);
    EXPECT_FALSE(bo);
    EXPECT_EQ(mover->boxCount(), 1u);
    // Taken off its mover while it lags, it keeps the place it rode to.
    f.Frames(2);
    ASSERT_TRUE(ao->transformLags());
    const engine::Vec3 rode = ao->storedLocalPosition();
    mover->Remove(a);
    EXPECT_FALSE(ao->transformLags());
    EXPECT_LT(ao->localPosition().y, rode.y);
    EXPECT_EQ(mover->boxCount(), 0u);
    mover->Join(a);
    while (ao && !ao->IsDestroyed()) f.Frames(1);
    EXPECT_EQ(f.gm->amountBoxesStore, 1);
    f.Frames(1);
    EXPECT_EQ(mover->boxCount(), 0u);
}

// Boxes step in their order under the root, also when they started out of it: two that
// reach the storage in one frame are stored in that order.
TEST(BoxMover, BoxesStepInTheirOrderUnderTheirRoot) {
    Factory f;
    f.Frames(1);
    f.sm->carArrivalTime->SetEnabled(false);
    BoxBehavior* first = f.OneBox();
    first->gameObject()->SetActive(false);  // starts later than the box made after it
    BoxBehavior* second = f.OneBox();
    first->cost = 1;
    second->cost = 2;
    f.Frames(1);
    first->gameObject()->SetActive(true);
    while (!first->left) f.Frames(1);
    ASSERT_TRUE(second->left);
    // Side by side on the conveyor from here: they reach the lift in one frame, and enter
    // it, and so the storage, in the order their floor's mover steps them.
    second->gameObject()->SetLocalPosition(first->gameObject()->localPosition());
    f.Frames(600);
    EXPECT_EQ(f.gm->storageBoxesProfits, (std::vector<double>{1, 2}));
}

}  // namespace
