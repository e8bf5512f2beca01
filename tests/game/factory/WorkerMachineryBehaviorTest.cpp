#include <gtest/gtest.h>

#include "game/core/NumberSystem.h"
#include "game/factory/FactoryFixture.h"
#include "game/factory/VerticalAccelerationClick.h"

namespace {

using fixture::Factory;

std::string LevelLabel(WorkerMachineryBehavior* m) { return m->gameObject()->GetChild(1)->GetComponent<engine::Text>()->text; }

TEST(WorkerMachinery, StartNamesTheFloorAndFillsItsLabels) {
    Factory f({{"Save", "0=0=0=2,FLOOR1=2,"}, {"Products", "0,35,"}, {"Workers", "0,2,"}, {"Walls", "0,0,"}});
    const double floor1Level2 = UpdateData::updates["FLOOR1"].data[1][2];
    f.Frames(1);
    EXPECT_EQ(f.Machine(0)->gameObject()->name, "FLOOR0");
    EXPECT_EQ(f.Machine(1)->gameObject()->name, "FLOOR1");
    EXPECT_EQ(f.Machine(2)->gameObject()->name, "FLOOR");  // not started
    EXPECT_EQ(LevelLabel(f.Machine(0)), "等级 1");
    EXPECT_EQ(LevelLabel(f.Machine(1)), "等级 3");
    // Product 0 takes 1 % off floor 0's first price; floor 1's entry 0 takes product 35's
    // 1 % on the price of its current level, whose own entry keeps its table value.
    EXPECT_EQ(UpdateData::updates["FLOOR0"].data[1][0], 49.5);
    EXPECT_EQ(UpdateData::updates["FLOOR1"].data[1][0], floor1Level2 + floor1Level2 / 100);
    EXPECT_EQ(UpdateData::updates["FLOOR1"].data[1][2], floor1Level2);
    EXPECT_EQ(f.Machine(0)->costProductUI->text, "50");
    EXPECT_EQ(f.Machine(1)->costProductUI->text, NumberSystem::Output(floor1Level2));
    EXPECT_EQ(f.Machine(1)->costProductUI->gameObject()->GetChild(0)->GetComponent<engine::Text>()->text, "2");
    EXPECT_EQ(f.Machine(1)->infoProductUI->sprite->name, "35");
    EXPECT_EQ(f.Machine(1)->fixedBaseNameAnimWorker, "worker2");
    EXPECT_EQ(f.Machine(1)->workerObject->GetComponent<engine::Animator>()->controller, "Worker");
    EXPECT_EQ(f.Machine(0)->time, 1.5 - static_cast<double>(1.f / 60));  // a full interval, one frame run down
}

// Frames at which floor 0 makes its boxes.
std::vector<int> MadeAt(Factory& f, int frames, const std::function<void(int)>& before = {}) {
    std::vector<int> at;
    for (int i = 1; i <= frames; ++i) {
        if (before) before(i);
        int n = f.Made(0);
        f.Frames(1);
        if (f.Made(0) > n) at.push_back(i);
    }
    return at;
}

TEST(WorkerMachinery, ABoxEveryIntervalAndHalfASecondLessWhileTheMachineHasEnergy) {
    Factory f;
    auto at = MadeAt(f, 400, [&](int frame) {
        if (frame == 200) Factory::Tap(f.MachineBar(0), 20);
    });
    // 1.5 s apart; the charge shortens the interval loaded at the next box, not the one running.
    EXPECT_EQ(at, (std::vector<int>{90, 180, 270, 330, 390}));
    EXPECT_EQ(f.Machine(0)->machineryBoxPacker->speed, 2.f);
    EXPECT_EQ(f.FloorBoxes(0).front()->cost, 49.5);
}

TEST(WorkerMachinery, OneLongFrameMakesOneBoxAndTheNextComesAFullIntervalLater) {
    Factory f;
    f.Frames(1);
    f.Frames(1, 5.f);
    EXPECT_EQ(f.Made(0), 1);
    EXPECT_EQ(f.Machine(0)->machineryBoxPacker->speed, 1.3f);
    auto at = MadeAt(f, 100);
    EXPECT_EQ(at, std::vector<int>{90});
}

TEST(WorkerMachinery, TheConveyorBarRunsTheBeltFastAndStartsNewBoxesFaster) {
    Factory f;
    f.Frames(1);
    EXPECT_EQ(f.Machine(0)->machineryHorizontalLine->speed, 1.f);
    Factory::Tap(f.ConveyorBar(0), 1);
    f.Frames(1);
    EXPECT_EQ(f.Machine(0)->machineryHorizontalLine->speed, 10.f);
    BoxBehavior* boosted = f.OneBox();
    EXPECT_EQ(boosted->boxSpeedMove, 3.f);
    // The hurry works only on an idle conveyor, and sets the speed, it does not add.
    f.Machine(0)->UpHorizontalSpeedBoxes();
    EXPECT_EQ(boosted->boxSpeedMove, 3.f);
    f.Frames(62);  // the tap's energy is gone
    ASSERT_EQ(f.ConveyorBar(0)->currentVolumeAcceleration, 0.f);
    EXPECT_EQ(f.Machine(0)->machineryHorizontalLine->speed, 1.f);
    BoxBehavior* plain = f.OneBox();
    EXPECT_EQ(plain->boxSpeedMove, 1.5f);
    f.Machine(0)->UpHorizontalSpeedBoxes();
    for (BoxBehavior* b : f.FloorBoxes(0)) EXPECT_EQ(b->boxSpeedMove, 3.f);
}

TEST(WorkerMachinery, TheLiftTapHurriesEveryBoxOnTheLift) {
    Factory f;
    VerticalAccelerationClick click;
    click.UpSpeedBoxes();  // an empty lift: nothing to do
    f.Frames(400);         // boxes on the floor and on the lift
    auto lift = f.LiftBoxes();
    auto floor = f.FloorBoxes(0);
    ASSERT_FALSE(lift.empty());
    ASSERT_FALSE(floor.empty());
    click.UpSpeedBoxes();
    for (BoxBehavior* b : lift) EXPECT_EQ(b->boxSpeedMove, 3.f);
    for (BoxBehavior* b : floor) EXPECT_EQ(b->boxSpeedMove, 1.5f);
}

TEST(WorkerMachinery, IncompleteConveyorReferencesLogEveryFrameAndMakeNothing) {
    struct Case {
        const char* line;
        std::function<void(WorkerMachineryBehavior&)> breakIt;
    };
    const Case cases[] = {
        {"NULL 1FLOOR0", [](WorkerMachineryBehavior& m) { m.machineryHorizontalLine = nullptr; }},
        // A packer whose object carries no energy bar: the belt's player.
        {"NULL 3FLOOR0", [](WorkerMachineryBehavior& m) { m.machineryBoxPacker = m.machineryHorizontalLine; }},
        {"NULL 2FLOOR0", [](WorkerMachineryBehavior& m) { m.machineryHorizontalAcceleration = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Factory f;
        f.Frames(1);
        c.breakIt(*f.Machine(0));
        fixture::Logged log;
        f.Frames(120);
        EXPECT_EQ(log.Count(c.line), 120);
        EXPECT_EQ(f.Made(0), 0);
        EXPECT_LE(f.Machine(0)->time, 0);  // the timer still runs down
    }
}

}  // namespace
