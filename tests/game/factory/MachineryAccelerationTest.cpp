/*
 * Checks the energy bar that speeds up a machine or conveyor: taps add energy up to a limit, and
 * the bar then drains in steps of a tenth per second until it switches itself off. Each test first
 * runs one frame, on which the empty bar goes idle, and a later tap has to wake it again.
 */
#include <gtest/gtest.h>

#include "game/factory/FactoryFixture.h"

namespace {

using fixture::Factory;

void ExpectBar(MachineryAcceleration* bar, float energy, bool charged) {
    EXPECT_NEAR(bar->currentVolumeAcceleration, energy, 1e-5f);
    // The bar is full at 2 energy, so 0.7 shows as a fill of 0.35. The acceleration does not scale
    // with energy: it is 0.5 for any charge and 0 without one.
    EXPECT_NEAR(bar->barVolumeAcceleration->fillAmount(), energy / 2, 1e-5f);
    EXPECT_EQ(bar->acceleration, charged ? 0.5f : 0.f);
    EXPECT_EQ(bar->enabled(), charged);
}

TEST(MachineryAcceleration, AnEmptyBarSwitchesItselfOffOnItsFirstFrame) {
    Factory f;
    f.Frames(1);
    // Floor 1 is shown but closed: its bars run too.
    for (MachineryAcceleration* bar : {f.MachineBar(0), f.ConveyorBar(0), f.MachineBar(1)}) ExpectBar(bar, 0, false);
}

TEST(MachineryAcceleration, TwentyTapsFillTheBarAndMoreAreCutOff) {
    struct Case {
        int taps;
        float energy;
    };
    const Case cases[] = {{1, 0.1f}, {7, 0.7f}, {19, 1.9f}, {20, 2}, {21, 2}, {40, 2}};
    for (const Case& c : cases) {
        Factory f;
        f.Frames(1);
        Factory::Tap(f.MachineBar(0), c.taps);
        SCOPED_TRACE(c.taps);
        ExpectBar(f.MachineBar(0), c.energy, true);
    }
    Factory f;
    f.Frames(1);
    Factory::Tap(f.ConveyorBar(0), 25);
    EXPECT_EQ(f.ConveyorBar(0)->currentVolumeAcceleration, 2.f);
    EXPECT_EQ(f.ConveyorBar(0)->barVolumeAcceleration->fillAmount(), 1.f);
}

TEST(MachineryAcceleration, AFullBarLosesATenthEverySecondUntilItIsEmpty) {
    Factory f;
    f.Frames(1);
    MachineryAcceleration* bar = f.MachineBar(0);
    Factory::Tap(bar, 20);
    // The half-second offset keeps every check midway between two drain steps, where float
    // rounding cannot move a step across it.
    f.Frames(30);
    for (int second = 1; second <= 20; ++second) {
        f.Frames(60);  // half a second into the next step
        SCOPED_TRACE(second);
        ExpectBar(bar, 2 - 0.1f * second, second < 20);
    }
}

TEST(MachineryAcceleration, ATapOnAnEmptiedBarHoldsForOneSecond) {
    Factory f;
    f.Frames(1);
    MachineryAcceleration* bar = f.ConveyorBar(0);
    // The second round shows that an emptied bar can be charged again and that its first full
    // second starts afresh.
    for (int round = 0; round < 2; ++round) {
        bar->OnActiveAcceleration();
        ExpectBar(bar, 0.1f, true);
        f.Frames(59);
        ExpectBar(bar, 0.1f, true);
        f.Frames(3);  // one decay step after a full second
        ExpectBar(bar, 0, false);
        f.Frames(120);  // an empty bar stays off
        ExpectBar(bar, 0, false);
    }
}

}  // namespace
