/*
 * Tests two pickups that cross the canvas, a drone and a winged box: when they appear, how they
 * fly and what a tap on them pays. Sky builds a running game with a spawner for each, and each
 * spawner owns an inactive flyer whose button calls back into it. Time and income make a spawner
 * activate its flyer, the flight then shows, moves and hides it, and a tap leads to the reward
 * panel, for the winged box by way of a video. Tests set the income rate first, since a pickup
 * that is due does not come while the rate is zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
        // The callback reads the drone member when it is pressed, not when it is made, so it may
        // be handed over before the assignment on this line has filled that member. The winged box
        // below relies on the same thing.
        drone = Spawner<DroneBox, MoveDroneBox>("DroneBox", [this] { drone->PressedBox(); });
        drone->objectDroneBox = drone->gameObject()->GetChild(0);
        wings = Spawner<BoxWings, MoveBoxWings>("BoxWings", [this] { wings->PressedBox(); });
        wings->objectBoxWings = wings->gameObject()->GetChild(0);
        // Both spawners and their flyers must be in the scene, with their object references set,
        // before the game boots. The 0.1 s run after it counts towards the pickups' timers, and
        // the timed tests allow for it.
        Boot();
        Run(0.1f);
        panel->FinishChoice();
        // The choice starts the trucks a frame later; stopped then, no delivery changes
        // the rate a test sets.
        for (int i = 0; i < 10 && !sm->carArrivalTime->enabled(); ++i) Run(1.f / 60);
        // Checked because the loop above also ends after ten frames without success. Switching off
        // a countdown that had not begun would not keep it from starting later and changing the
        // income rate in the middle of a test.
        EXPECT_TRUE(sm->carArrivalTime->enabled());
        sm->carArrivalTime->SetEnabled(false);
    }
    // S is the spawner component on the root and F the flight component on its child. The flyer is
    // the root's first child, which is what the constructor picks up with GetChild(0).
    template <class S, class F>
    S* Spawner(const std::string& name, std::function<void()> press) {
        engine::Scene& s = rt.scene();
        engine::GameObject* root = s.Create(name, gm->canvas.get());
        auto* spawner = root->AddComponent<S>();
        engine::GameObject* flyer = s.Create("Flyer", root);
        // Picture and button start switched off and the flyer inactive, so Shown stays false until
        // a flight has turned on all three.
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
    // Active is not enough: a flyer is already active while it waits to move, but it can be
    // neither seen nor tapped until its picture and button are on.
    static bool Shown(engine::GameObject* o) {
        return o->activeSelf() && o->GetComponent<engine::Image>()->enabled() && o->GetComponent<engine::Button>()->IsInteractable();
    }
    bool RewardShown() const { return reward->panelReward->gameObject()->parent()->activeSelf(); }
    // Runs until the flyer starts to move; returns the frames it took.
    int UntilShown(engine::GameObject* o, int limit = 600) {
        // A flyer already shown gives 0. One that never shows gives the limit, so a caller can
        // tell failure by comparing with 600, which is ten seconds of frames.
        int n = 0;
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
    s.gm->offlineEarningsOneSecond = 1;
    s.rt.time().timeScale = 0.5f;
    s.Run(3.7f);  // 1.85 s of game time, with the 0.1 s of the start
    EXPECT_FALSE(s.Drone()->activeSelf());
    // At half speed this adds 0.2 s of game time, taking the total from about 1.95 s to about 2.15
    // s, past the two-second mark.
    s.Run(0.4f);
    EXPECT_TRUE(s.Drone()->activeSelf());
    EXPECT_EQ(s.Drone()->GetComponent<engine::Animator>()->currentState(), "Drone");
    s.rt.time().timeScale = 1;
    s.Run(7);
    EXPECT_FALSE(s.Drone()->activeSelf());
    s.Run(120);
    EXPECT_FALSE(s.Drone()->activeSelf());
    // The flag is true while the drone still owes its one flight and false once it has flown,
    // which is why two more minutes bring nothing.
    EXPECT_FALSE(s.drone->one_zapusk);
}

TEST(DroneBox, ATapPaysTenSecondsOfIncomeThroughTheRewardPanel) {
    // A fractional rate is included so that rounding the rate before multiplying would show: 0.5
    // must give 5 and 12.5 must give 125.
    for (double rate : {0.5, 12.5}) {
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

// A due pickup waits while a tap could not reach it or it would pay nothing: no income
// yet, or a backdrop that takes the pointer over the whole canvas (an open panel's). It
// comes in the first frame after that clears.
TEST(PickupFlight, ADuePickupWaitsForAnIncomeAndAScreenATapCanReach) {
    struct Case {
        const char* name;
        double rate;
        engine::Vec2 backdrop;  // none when zero
        bool takesPointer;
        bool shown;            // the backdrop's picture is switched on
        bool controlInside;    // a button at the centre, a child of the backdrop
        bool otherOverCentre;  // the other pickup hangs over the canvas's centre
        bool waits;
    };
    // The last column follows from the others: a pickup waits with no income, or when a
    // switched-on picture that takes the pointer covers the whole canvas. Controls inside the
    // backdrop and the other pickup at the centre must not alter that answer, so a probe of the
    // centre point alone would not do.
    const Case cases[] = {
        {"an income, a clear screen", 3, {0, 0}, true, true, false, false, false},
        {"no income yet", 0, {0, 0}, true, true, false, false, true},
        {"a panel's backdrop over the canvas", 3, {540, 960}, true, true, false, false, true},
        {"a panel's card on its backdrop", 3, {540, 960}, true, true, true, false, true},
        {"a dim veil that takes no pointer", 3, {540, 960}, false, true, false, false, false},
        {"the game's view: a picture that takes no pointer, a control in it", 3, {540, 960}, false, true, true, false, false},
        {"a backdrop switched off, a control in it", 3, {540, 960}, true, false, true, false, false},
        {"a card that leaves the canvas free around it", 3, {440, 420}, true, true, false, false, false},
        {"the other pickup over a panel's centre", 3, {540, 960}, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        for (bool drone : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (drone ? ", drone" : ", winged box"));
            Sky s;
            s.gm->offlineEarningsOneSecond = c.rate;
            engine::GameObject* panel = nullptr;
            if (c.backdrop.x > 0) {
                panel = s.rt.scene().Create("Panel", s.gm->canvas.get());
                panel->sizeDelta = c.backdrop;
                auto* picture = panel->AddComponent<engine::Image>();
                picture->raycastTarget = c.takesPointer;
                picture->SetEnabled(c.shown);
                if (c.controlInside) {
                    engine::GameObject* control = s.rt.scene().Create("Control", panel);
                    control->sizeDelta = {200, 100};
                    control->AddComponent<engine::Image>();
                    control->AddComponent<engine::Button>();
                }
            }
            engine::GameObject* flyer = drone ? s.Drone() : s.Box();
            engine::GameObject* other = drone ? s.Box() : s.Drone();
            if (c.otherOverCentre) {
                // Drawn above the panel, as in the game; held still at the centre.
                other->SetParent(s.gm->canvas.get(), false);
                // Switched off before the pickup is activated, so that no flight of its own moves
                // it away from the centre or hides it.
                other->GetComponent<PickupFlight>()->SetEnabled(false);
                other->SetActive(true);
                other->sizeDelta = {100, 80};
                other->SetLocalPosition({0, 0, 0});
                other->GetComponent<engine::Image>()->SetEnabled(true);
                // When the drone is under test its flight stays owed. When it is the obstacle the
                // flag is cleared, or its spawner could send it off during the 60 s wait.
                s.drone->one_zapusk = drone;  // a drone held there has had its flight
            }
            // Half a second past the due time of either pickup: two seconds for the drone, sixty
            // for the winged box.
            s.Run(drone ? 2.5f : 60.5f);
            EXPECT_EQ(flyer->activeSelf(), !c.waits);
            if (!c.waits) continue;
            if (drone) { EXPECT_TRUE(s.drone->one_zapusk); }
            // For the winged box this ends near 90 s, well before a second appearance at 120 s, so
            // the one seen after clearing can only be the one held back.
            s.Run(30);
            EXPECT_FALSE(flyer->activeSelf()) << "still waiting";
            // Cleared: it comes in the next frame.
            s.gm->offlineEarningsOneSecond = 3;
            if (panel) panel->SetActive(false);
            if (c.otherOverCentre) other->SetActive(false);
            s.Run(1.f / 60);
            EXPECT_TRUE(flyer->activeSelf());
            if (drone) { EXPECT_FALSE(s.drone->one_zapusk); }
        }
    }
}

TEST(PickupFlight, StartsNearTheTopOrBottomAndEndsAtLeast700UnitsAwayInSixSecondsOfRealTime) {
    int tops = 0, bottoms = 0;
    for (float scale : {1.f, 2.f, 0.5f}) {
        Sky s;
        s.rt.time().timeScale = scale;
        auto* flight = s.Box()->GetComponent<MoveBoxWings>();
        EXPECT_FLOAT_EQ(flight->flightArea.x, 540 / 2.1f);
        // 960 / 2.1 - 75 is about 382, so flights start about 307 above or below the centre.
        // Straight across to the far edge is only about 689, so reaching 700 also takes some
        // sideways travel.
        EXPECT_FLOAT_EQ(flight->flightArea.y, 960 / 2.1f - 75);
        for (int k = 0; k < 8; ++k) {
            s.Box()->SetActive(true);
            const engine::Vec3 start = s.Box()->localPosition();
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
            // The two runs bracket the end of the flight at 5.9 s and 6.1 s. The same bounds hold
            // at all three time scales, which shows the flight ignores timeScale.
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
    EXPECT_GT(tops, 0);
    EXPECT_GT(bottoms, 0);
}

TEST(PickupFlight, AnAreaTooSmallForTheFlightNeverLetsItMove) {
    // By the sizes in the test above, the area reaches only about 143 sideways and 115 up or down.
    // Even from a start 400 out, the farthest point is about 565 away, so no end 700 away exists
    // and the flyer must stay put, unseen.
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
    // Seven seconds after the first flight began but only four into the second, so an end left
    // over from the first would hide the box here.
    s.Run(4);  // the first flight's end has passed
    EXPECT_TRUE(s.Box()->activeSelf());
}

TEST(BoxWings, ComesEverySixtySecondsOfRealTimeAndMarksTheStore) {
    Sky s;
    s.gm->offlineEarningsOneSecond = 1;
    s.rt.time().timeScale = 2;
    EXPECT_FALSE(s.rt.store().HasKey("11"));
    // With the start this is just under 60 s of real time. At double speed nearly 120 s of game
    // time have gone by, so a timer on game time would have fired long before.
    s.Run(59.8f);
    EXPECT_FALSE(s.Box()->activeSelf());
    s.Run(0.2f);
    EXPECT_TRUE(s.Box()->activeSelf());
    EXPECT_EQ(s.Box()->GetComponent<engine::Animator>()->currentState(), "BoxWings");
    EXPECT_EQ(s.rt.store().GetInt("11"), 1);
    s.Run(7);
    EXPECT_FALSE(s.Box()->activeSelf());
    s.Run(52.8f);
    EXPECT_FALSE(s.Box()->activeSelf());
    s.Run(0.2f);
    EXPECT_TRUE(s.Box()->activeSelf());
}

// An appearance due while the box still flies changes nothing, also when a panel is open
// then: the next one is a minute later, not the moment the panel closes.
TEST(BoxWings, AnAppearanceDueWhileItFliesIsNotKeptWaiting) {
    Sky s;
    s.gm->offlineEarningsOneSecond = 1;
    s.Run(56);
    // Activated by hand about four seconds early, so that the flight is still going when the
    // spawner's own appearance falls due.
    s.Box()->SetActive(true);
    s.UntilShown(s.Box());
    engine::GameObject* panel = s.rt.scene().Create("Panel", s.gm->canvas.get());
    panel->sizeDelta = {540, 960};
    panel->AddComponent<engine::Image>();
    s.Run(4.5f);  // due at 60 s, while it flies
    // A value this high just after the due moment shows that the wait has begun anew instead of
    // standing at its end until the panel closes.
    EXPECT_GT(s.wings->time, 50);
    s.Run(3);
    EXPECT_FALSE(s.Box()->activeSelf());  // its flight is over
    panel->SetActive(false);
    s.Run(2);
    EXPECT_FALSE(s.Box()->activeSelf());
}

TEST(BoxWings, PaysTheIncomeOfTheMomentTheVideoCompletesEvenAfterLeaving) {
    // With this policy the SDK gives no answer of its own, so the test decides when the video
    // completes, here after the box has left.
    Sky s("none");
    s.gm->offlineEarningsOneSecond = 3;
    s.Run(60);
    s.UntilShown(s.Box());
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
        s.Run(1);
        EXPECT_FALSE(s.RewardShown()) << policy;
        // Unlike the drone, the winged box is not hidden by a tap, and a video without a reward
        // does not cut its flight short.
        EXPECT_TRUE(s.Box()->activeSelf()) << policy;
    }
}
