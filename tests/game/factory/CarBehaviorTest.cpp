#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Guard.h"

#include "game/factory/BoxMoveToCar.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/CarBehavior.h"
#include "game/factory/FactoryFixture.h"

namespace {

using fixture::Factory;

// Floor 0's line stopped, so only the storage the test sets is delivered.
struct Road : Factory {
    // Both stay -1 until the event is seen; UntilPayout also uses this one to know when to stop.
    int payoutFrame = -1;
    int setOffFrame = -1;
    Road(std::vector<double> storage, float profitBoost = 1, float speedBoost = 1) {
        // One frame runs before the fields are set, so it already takes 1/60 s off the countdown.
        Frames(1);
        Machine(0)->SetEnabled(false);
        // The count is taken before the next line moves the vector away.
        gm->amountBoxesStore = static_cast<double>(storage.size());
        gm->storageBoxesProfits = std::move(storage);
        gm->profitBoost = profitBoost;
        gm->speedBoost = speedBoost;
    }
    engine::GameObject* Truck() const { return car->gameObject(); }
    // The label appears beside the truck, under the same parent, and is null until a payout
    // creates it.
    engine::GameObject* Label() const { return Truck()->parent()->Find("BoxToCar"); }
    // Runs until the payout (coins or the storage change), noting the frames.
    void UntilPayout(float dt = 1.f / 60) {
        // The limit ends the loop if no payout comes; payoutFrame then stays -1.
        for (int i = 1; i < 2000 && payoutFrame < 0; ++i) {
            // Read before the frame, so the change from counting to not counting can be pinned to
            // this frame.
            bool counting = sm->carArrivalTime->enabled();
            Frames(1, dt);
            if (counting && !sm->carArrivalTime->enabled()) setOffFrame = i;
            // Going by the label also catches the payout of an empty storage, which changes no
            // coins.
            if (Label()) payoutFrame = i;
        }
    }
};

TEST(CarBehavior, TheTruckPaysTheWholeStorageAsCoinsAndExperience) {
    Road r({10, 20, 30});
    r.UntilPayout();
    ASSERT_GT(r.payoutFrame, 0);
    EXPECT_EQ(r.gm->coins, 60);
    EXPECT_EQ(r.lvl->currentExp, 60);
    EXPECT_TRUE(r.gm->storageBoxesProfits.empty());
    EXPECT_EQ(r.gm->amountBoxesStore, 0);
    EXPECT_EQ(r.gm->offlineEarningsOneSecond, 12);  // 60 in a 5-second loop
    EXPECT_EQ(r.Label()->GetComponent<BoxMoveToCar>()->textIncome->text, "+60");
    EXPECT_FALSE(r.Label()->GetChild(1)->activeSelf());
    // Only the first eight characters are compared; the leading 60 is the new balance.
    EXPECT_EQ(r.rt.store().GetString("Save").substr(0, 8), "60=0=0=1");  // the coin change saved
    EXPECT_EQ(r.car->managerAnim->currentState(), "Manager");
    EXPECT_EQ(r.Truck()->localPosition(), r.car->pointLeft->localPosition());
}

TEST(CarBehavior, AnEmptyStorageStillMakesTheTripAndPaysNothing) {
    Road r({});
    // A rate other than zero, to show that an empty trip overwrites it.
    r.gm->offlineEarningsOneSecond = 40;
    r.UntilPayout();
    EXPECT_EQ(r.gm->coins, 0);
    EXPECT_EQ(r.gm->offlineEarningsOneSecond, 0);
    EXPECT_EQ(r.Label()->GetComponent<BoxMoveToCar>()->textIncome->text, "+0");
    // The stop and the drive back take about 99 frames and the next countdown 300, so frame 200
    // falls inside the countdown.
    r.Frames(200);
    EXPECT_TRUE(r.sm->carArrivalTime->enabled());  // back, counting again
    EXPECT_EQ(r.Truck()->localPosition(), r.car->startPoint);
}

TEST(CarBehavior, TheProfitBoostTriplesThePayoutShowsTheBadgeAndKeepsTheRate) {
    Road r({10, 20, 30}, 3);
    r.UntilPayout();
    EXPECT_EQ(r.gm->coins, 180);
    EXPECT_EQ(r.lvl->currentExp, 180);
    // The rate leaves the boost out: 60 over 5 seconds is 12, not 180 over 5.
    EXPECT_EQ(r.gm->offlineEarningsOneSecond, 12);
    EXPECT_EQ(r.Label()->GetComponent<BoxMoveToCar>()->textIncome->text, "+180");
    EXPECT_TRUE(r.Label()->GetChild(1)->activeSelf());
}

TEST(CarBehavior, TheSpeedBoostHalvesCountdownAndDriveAndDoublesTheRate) {
    Road normal({10, 20, 30});
    normal.UntilPayout();
    Road fast({10, 20, 30}, 1, 2);
    fast.UntilPayout();
    // 5 s and 460 units at 4 world units a second; half of each.
    EXPECT_NEAR(normal.setOffFrame, 299, 1);
    // 2.5 s are 150 frames, less the one spent in the constructor.
    EXPECT_NEAR(fast.setOffFrame, 149, 1);
    // The drive covers 460 units at 400 local units a second: 1.15 s, or 69 frames.
    EXPECT_NEAR(normal.payoutFrame - normal.setOffFrame, 69, 1);
    EXPECT_NEAR(fast.payoutFrame - fast.setOffFrame, 35, 1);
    EXPECT_EQ(fast.gm->coins, 60);
    // The same 60 coins in a loop of 2.5 seconds.
    EXPECT_EQ(fast.gm->offlineEarningsOneSecond, 24);
}

TEST(CarBehavior, ATruckThatWouldPassTheDockStopsOnItThenLeavesAndReturnsToItsStart) {
    Road r({5});
    const engine::Vec3 start = r.Truck()->localPosition();
    // Eleven steps reach 440 and a twelfth would reach 480, so the truck has to be put back on the
    // dock.
    r.UntilPayout(0.1f);  // 40 units a step: 460 is no multiple
    EXPECT_EQ(r.Truck()->localPosition(), r.car->pointLeft->localPosition());
    EXPECT_FALSE(r.car->carAnimation->enabled());
    r.Frames(5, 0.1f);  // the half-second stop
    EXPECT_TRUE(r.car->carAnimation->enabled());
    EXPECT_GT(r.Truck()->localPosition().x, r.car->pointLeft->localPosition().x);
    // Two seconds are enough for the 1.15 s drive back but too short for the next countdown to
    // end.
    r.Frames(20, 0.1f);
    EXPECT_EQ(r.Truck()->localPosition(), start);
    EXPECT_TRUE(r.sm->carArrivalTime->enabled());
}

TEST(CarBehavior, ATruckOffTheLineOfItsPointsCountsAsArrivedAtOnce) {
    Road r({7});
    r.Truck()->SetLocalPosition(r.Truck()->localPosition() + engine::Vec3{0, 3, 0});
    // The countdown ends at about frame 299, which leaves no time for the 69 frames of a normal
    // drive.
    r.Frames(300);
    EXPECT_EQ(r.gm->coins, 7);  // paid where it stood, in the frame it set off
    EXPECT_EQ(r.Truck()->localPosition(), r.car->pointLeft->localPosition());
}

// A fault anywhere in the trip (a reference gone, a template that throws) fails that
// trip only: the truck comes back, the countdown runs again, the fault is counted, and
// the next delivery pays what is stored then.
TEST(CarBehavior, ATripThatFailsComesBackAndTheNextDeliveryPays) {
    struct Case {
        const char* where;
        double paidByTheFailedTrip;
    };
    const Case cases[] = {{"on the way in", 0}, {"at the dock", 0}, {"after the payout", 60}, {"on the way out", 60}};
    for (const Case& c : cases) {
        Road r({10, 20, 30});
        // A reference to an object that is gone: its use throws.
        engine::GameObject* doomed = r.rt.scene().Create("Gone");
        const engine::Ref<engine::GameObject> gone = doomed;
        const engine::Ref<engine::Animator> goneAnimator = doomed->AddComponent<engine::Animator>();
        r.rt.scene().Destroy(doomed);
        r.rt.scene().FlushDestroyed();
        ASSERT_FALSE(gone || goneAnimator);
        const engine::Ref<engine::GameObject> left = r.car->pointLeft, right = r.car->pointRight;
        const engine::Ref<engine::Animator> manager = r.car->managerAnim;
        const engine::Prefab label = r.gm->prefabBoxToCar;
        const std::string where = c.where;
        if (where == "on the way in") r.car->pointLeft = gone;
        if (where == "at the dock") r.car->managerAnim = goneAnimator;
        if (where == "after the payout")
            r.gm->prefabBoxToCar = engine::Prefab{"BoxToCar", [](engine::GameObject*) -> engine::GameObject* {
                                                      throw std::runtime_error("no label");
                                                  }};
        if (where == "on the way out") r.car->pointRight = gone;

        const long faults = engine::guardedFaults;
        const engine::Vec3 start = r.Truck()->localPosition();
        int frames = 0;
        while (engine::guardedFaults == faults && frames < 600) r.Frames(1), ++frames;
        ASSERT_EQ(engine::guardedFaults, faults + 1) << c.where;
        EXPECT_EQ(r.gm->coins, c.paidByTheFailedTrip) << c.where;
        EXPECT_EQ(r.Truck()->localPosition(), start) << c.where << ": back at the start";
        EXPECT_TRUE(r.sm->carArrivalTime->enabled()) << c.where << ": counting down again";

        r.car->pointLeft = left, r.car->pointRight = right, r.car->managerAnim = manager;
        r.gm->prefabBoxToCar = label;
        r.gm->storageBoxesProfits.push_back(5);
        r.gm->amountBoxesStore += 1;
        r.Frames(60 * 8);  // the 5-second countdown and the trip
        EXPECT_EQ(engine::guardedFaults, faults + 1) << c.where;
        // Whatever the failed trip left in the storage goes with the next one: all paid once.
        EXPECT_EQ(r.gm->coins, 65) << c.where << ": the next delivery pays";
        EXPECT_TRUE(r.gm->storageBoxesProfits.empty()) << c.where;
    }
}

TEST(CarArrivalTime, TheLabelShowsTheSecondsLeftRoundedToEvenTenths) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 4.25 is 42.5 tenths and ties to 42, while 4.75 is 47.5 and ties to 48. 4.983 rounds to 50
    // tenths and is shown without the decimal.
    const Case cases[] = {{5, "5"}, {4.25, "4.2"}, {4.75, "4.8"}, {0.25, "0.2"}, {2.5, "2.5"}, {1e-9, "0"}, {4.983, "5"}};
    for (const Case& c : cases) EXPECT_EQ(CarArrivalTime::TimeText(c.seconds), c.text) << c.seconds;

    Road r({});
    EXPECT_EQ(r.sm->carArrivalTime->textInfoManager->text, "5");
    // With the constructor's frame that makes 43 frames: 5 - 43/60 is 4.283, shown as 4.3.
    r.Frames(42);  // 0.7 s more
    EXPECT_EQ(r.sm->carArrivalTime->textInfoManager->text, "4.3");
}

TEST(CarArrivalTime, ADeliveryUpgradeTakesEffectAtTheNextReset) {
    Road r({});
    r.Frames(60);
    UpdateData::updates["运货"].currentUpdate = 250;  // 4 s from now on
    r.UntilPayout();
    // The 61 frames before UntilPayout are added back, which gives the full 5 seconds.
    EXPECT_NEAR(r.setOffFrame + 61, 300, 1);  // the running countdown is not shortened
    EXPECT_EQ(r.sm->carArrivalTime->textInfoManager->text, "4");  // reset to the new length while away
    int away = 0;
    while (!r.sm->carArrivalTime->enabled()) r.Frames(1), ++away;
    int counted = 0;
    while (r.sm->carArrivalTime->enabled()) r.Frames(1), ++counted;
    EXPECT_NEAR(counted, 240, 1);
}

TEST(BoxMoveToCar, TheIncomeLabelRisesWaitsFadesItsChildrenAndIsGone) {
    Road r({});
    engine::GameObject* label = r.rt.scene().Instantiate(r.gm->prefabBoxToCar, r.Truck()->parent());
    label->GetChild(1)->SetActive(false);  // no boost: the badge is not faded
    // Reads null once the label is destroyed, which the raw pointers below cannot tell.
    engine::Ref<engine::GameObject> ref(label);
    auto* text = label->GetComponent<BoxMoveToCar>()->textIncome.get();
    auto* coin = label->GetChild(2)->GetComponent<engine::Image>();
    r.Frames(20);
    EXPECT_NEAR(label->localPosition().y, 50, 1e-3f);  // 150 units a second
    // 41 frames at this speed would reach 102.5, so the label has to stop at 100.
    r.Frames(21);
    EXPECT_EQ(label->localPosition(), (engine::Vec3{40, 100, 0}));
    // 41 frames are 0.683 s, just short of the wait.
    r.Frames(41);
    EXPECT_EQ(text->color.a, 1.f);  // 0.7 s at the top first
    float last = 1;
    int fading = 0;
    while (ref && fading < 100) {
        r.Frames(1);
        // The label can vanish during the frame, so this comes before text and coin are read.
        if (!ref) break;
        EXPECT_LT(text->color.a, last + 1e-6f);
        EXPECT_EQ(coin->color.a, text->color.a);
        last = text->color.a;
        ++fading;
    }
    EXPECT_NEAR(fading, 48, 2);   // destroyed 0.8 s after the fades began
    EXPECT_NEAR(last, 0.29f, 0.03f);  // about 0.28 at 60 frames a second
}

}  // namespace
