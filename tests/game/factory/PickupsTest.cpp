/*
 * Checks two flying pickups, a drone that comes once and a winged box that returns every minute,
 * from their timers through the flight to the reward. A spawner activates its flyer, the flyer
 * waits unseen until it has a course, then moves for six real seconds and hides itself. A tap
 * leads to the reward panel, directly for the drone and after a completed video for the box. Time
 * scales other than 1 tell game time from real time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Animation.h"
#include "engine/Store.h"
#include "game/factory/BoxWings.h"
#include "game/factory/DroneBox.h"
#include "game/factory/MoveBoxWings.h"
#include "game/factory/MoveDroneBox.h"
#include "game/progression/FloorGame.h"

namespace {

// The two pickups on a 540 x 960 canvas of a running game whose SDK answers `policy`.
struct Sky : fixture::FloorGame {
    DroneBox* drone = nullptr;
    BoxWings* wings = nullptr;

    explicit Sky(const std::string& policy = "complete", engine::Vec2 canvasSize = {540, 960}) : FloorGame(3, policy) {
        gm->canvas->sizeDelta = canvasSize;
        // The listener reads the member when pressed, not when it is made, so it may refer to a
        // pointer that is assigned only after Spawner returns.
        drone = Spawner<DroneBox, MoveDroneBox>("DroneBox", [this] { drone->PressedBox(); });
        drone->objectDroneBox = drone->gameObject()->GetChild(0);
        wings = Spawner<BoxWings, MoveBoxWings>("BoxWings", [this] { wings->PressedBox(); });
        wings->objectBoxWings = wings->gameObject()->GetChild(0);
        Boot();
        Run(0.1f);
        panel->FinishChoice();
        sm->carArrivalTime->SetEnabled(false);  // the rate stays what a test sets
    }
    // Builds a spawner with its flyer as child 0, which is where the constructor looks it up.
    // Image and button start disabled and the object inactive, so whatever a test later sees
    // switched on was switched on by the code under test.
    template <class S, class F>
    S* Spawner(const std::string& name, std::function<void()> press) {
        engine::Scene& s = rt.scene();
        engine::GameObject* root = s.Create(name, gm->canvas.get());
        auto* spawner = root->AddComponent<S>();
        engine::GameObject* flyer = s.Create("Flyer", root);
        flyer->AddComponent<engine::Image>()->SetEnabled(false);
        auto* button = flyer->AddComponent<engine::Button>();
        button->SetEnabled(false);
        button->AddListener(std::move(press));
        flyer->AddComponent<engine::Animator>();
        flyer->AddComponent<F>();
        flyer->SetActive(false);
        return spawner;
    }
    engine::GameObject* Drone() const { return drone->objectDroneBox.get(); }
    engine::GameObject* Box() const { return wings->objectBoxWings.get(); }
    // Being active is not enough: a flyer waiting for its course is active with its image and
    // button off, and counts as not shown.
    static bool Shown(engine::GameObject* o) {
        return o->activeSelf() && o->GetComponent<engine::Image>()->enabled() && o->GetComponent<engine::Button>()->IsInteractable();
    }
    bool RewardShown() const { return reward->panelReward->gameObject()->parent()->activeSelf(); }
    // Runs until the flyer starts to move; returns the frames it took.
    int UntilShown(engine::GameObject* o, int limit = 600) {
        int n = 0;
        // The limit of 600 frames is 10 s; a result equal to it means the flyer never showed,
        // which callers can assert on.
        while (!Shown(o) && n < limit) {
            Run(1.f / 60);
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST(DroneBox, FliesOnceTwoSecondsOfGameTimeAfterTheStart) {
    Sky s;
    s.rt.time().timeScale = 0.5f;
    s.Run(3.7f);  // 1.85 s of game time, with the 0.1 s of the start
    EXPECT_FALSE(s.Drone()->activeSelf());
    // Another 0.2 s of game time takes the total from 1.95 s to 2.15 s, past the two-second mark.
    s.Run(0.4f);
    EXPECT_TRUE(s.Drone()->activeSelf());
    EXPECT_EQ(s.Drone()->GetComponent<engine::Animator>()->currentState(), "Drone");
    s.rt.time().timeScale = 1;
    s.Run(7);
    EXPECT_FALSE(s.Drone()->activeSelf());
    s.Run(120);
    EXPECT_FALSE(s.Drone()->activeSelf());
    EXPECT_FALSE(s.drone->one_zapusk);
}

TEST(DroneBox, ATapPaysTenSecondsOfIncomeThroughTheRewardPanel) {
    // The zero rate shows that the panel opens even when there is nothing to pay.
    for (double rate : {0.0, 12.5}) {
        Sky s;
        s.gm->offlineEarningsOneSecond = rate;
        s.Run(2);
        ASSERT_LT(s.UntilShown(s.Drone()), 600);
        const double before = s.gm->coins;
        EXPECT_TRUE(s.Drone()->GetComponent<engine::Button>()->Click());
        EXPECT_FALSE(s.Drone()->activeSelf());
        EXPECT_FALSE(s.Shown(s.Drone()));
        EXPECT_TRUE(s.RewardShown());
        EXPECT_DOUBLE_EQ(s.reward->rewardCoins, rate * 10);
        EXPECT_EQ(s.gm->coins, before);  // paid when the panel's coin arrives
    }
}

TEST(PickupFlight, StartsNearTheTopOrBottomAndEndsAtLeast700UnitsAwayInSixSecondsOfRealTime) {
    int tops = 0, bottoms = 0;
    for (float scale : {1.f, 2.f, 0.5f}) {
        Sky s;
        s.rt.time().timeScale = scale;
        auto* flight = s.Box()->GetComponent<MoveBoxWings>();
        EXPECT_FLOAT_EQ(flight->flightArea.x, 540 / 2.1f);
        EXPECT_FLOAT_EQ(flight->flightArea.y, 960 / 2.1f - 75);
        for (int k = 0; k < 8; ++k) {
            s.Box()->SetActive(true);
            const engine::Vec3 start = s.Box()->localPosition();
            // With a 960 high canvas the area's half height is about 382, so flights start near y
            // = 307 or -307. The start x may lie outside the area, up to 400 against a half width
            // of about 257; only the end has to be inside.
            EXPECT_FLOAT_EQ(std::abs(start.y), flight->flightArea.y - 75);
            EXPECT_GE(std::abs(start.x), 200);
            EXPECT_LE(std::abs(start.x), 400);
            (start.y > 0 ? tops : bottoms)++;
            EXPECT_FALSE(s.Shown(s.Box()));  // invisible until it moves
            s.UntilShown(s.Box());
            ASSERT_TRUE(s.Shown(s.Box()));
            const engine::Vec2 end = flight->endPos;
            EXPECT_GE(std::hypot(end.x - start.x, end.y - start.y), 700);
            EXPECT_LE(std::abs(end.x), flight->flightArea.x);
            EXPECT_LE(std::abs(end.y), flight->flightArea.y);
            // 5.9 s and then 0.2 s bracket the six-second flight, at every time scale.
            s.Run(5.9f);
            EXPECT_TRUE(s.Box()->activeSelf()) << scale;
            s.Run(0.2f);
            EXPECT_FALSE(s.Box()->activeSelf()) << scale;
            EXPECT_NEAR(s.Box()->localPosition().x, end.x, 0.01f);
            EXPECT_NEAR(s.Box()->localPosition().y, end.y, 0.01f);
            EXPECT_FALSE(s.Box()->GetComponent<engine::Image>()->enabled());
            EXPECT_FALSE(s.Box()->GetComponent<engine::Button>()->enabled());
        }
    }
    // Three scales with eight flights each give 24 starts, enough that both sides should turn up.
    EXPECT_GT(tops, 0);
    EXPECT_GT(bottoms, 0);
}

TEST(PickupFlight, AnAreaTooSmallForTheFlightNeverLetsItMove) {
    // The half sizes are about 143 and 115, so starts are at most 400 across and about 40 up or
    // down. The farthest end is then some 565 units away, short of the 700 needed, and no course
    // can be found.
    Sky s("complete", {300, 400});
    s.Box()->SetActive(true);
    const engine::Vec3 start = s.Box()->localPosition();
    s.Run(10);
    EXPECT_TRUE(s.Box()->activeSelf());
    EXPECT_FALSE(s.Shown(s.Box()));
    EXPECT_FLOAT_EQ(s.Box()->localPosition().x, start.x);
    EXPECT_FLOAT_EQ(s.Box()->localPosition().y, start.y);
}

TEST(PickupFlight, ATapCutShortFlightDoesNotEndTheNextOne) {
    Sky s;
    s.Box()->SetActive(true);
    s.UntilShown(s.Box());
    s.Run(3);
    s.Box()->SetActive(false);
    s.Box()->SetActive(true);
    s.UntilShown(s.Box());
    // Seven seconds have passed since the first flight began but only four since the second, so a
    // leftover end of the first would have hidden the box by now.
    s.Run(4);  // the first flight's end has passed
    EXPECT_TRUE(s.Box()->activeSelf());
}

TEST(BoxWings, ComesEverySixtySecondsOfRealTimeAndMarksTheStore) {
    Sky s;
    s.rt.time().timeScale = 2;
    EXPECT_FALSE(s.rt.store().HasKey("11"));
    // With the 0.1 s of the start this is 59.9 s. A timer on game time, here at double speed,
    // would have fired after 30.
    s.Run(59.8f);
    EXPECT_FALSE(s.Box()->activeSelf());
    s.Run(0.2f);
    EXPECT_TRUE(s.Box()->activeSelf());
    EXPECT_EQ(s.Box()->GetComponent<engine::Animator>()->currentState(), "BoxWings");
    EXPECT_EQ(s.rt.store().GetInt("11"), 1);
    s.Run(7);
    EXPECT_FALSE(s.Box()->activeSelf());
    // The interval runs from one appearance to the next, not from the end of a flight: this
    // reaches 119.9 s and the next run 120.1 s.
    s.Run(52.8f);
    EXPECT_FALSE(s.Box()->activeSelf());
    s.Run(0.2f);
    EXPECT_TRUE(s.Box()->activeSelf());
}

TEST(BoxWings, PaysTheIncomeOfTheMomentTheVideoCompletesEvenAfterLeaving) {
    // Under this policy the video gets no answer by itself, so the test can report its completion
    // at a moment of its choosing.
    Sky s("none");
    s.Run(60);
    s.UntilShown(s.Box());
    s.gm->offlineEarningsOneSecond = 3;
    EXPECT_TRUE(s.Box()->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(s.Box()->activeSelf());  // keeps flying meanwhile
    s.Run(6.5f);
    EXPECT_FALSE(s.Box()->activeSelf());
    EXPECT_FALSE(s.RewardShown());
    s.gm->offlineEarningsOneSecond = 7;
    s.Report("onAdComplete", 101);
    EXPECT_TRUE(s.RewardShown());
    // Ten seconds at the rate of 7 in force on completion, not the 30 that the rate at the tap
    // would give.
    EXPECT_DOUBLE_EQ(s.reward->rewardCoins, 70);
}

TEST(BoxWings, AClosedOrFailedVideoPaysNothing) {
    for (const char* policy : {"close", "fail"}) {
        Sky s(policy);
        s.gm->offlineEarningsOneSecond = 5;
        s.Run(60);
        s.UntilShown(s.Box());
        s.Box()->GetComponent<engine::Button>()->Click();
        // One second is enough for the SDK's answer yet well inside the six-second flight, so the
        // box must still be there.
        s.Run(1);
        EXPECT_FALSE(s.RewardShown()) << policy;
        EXPECT_TRUE(s.Box()->activeSelf()) << policy;
    }
}
