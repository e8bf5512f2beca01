/*
 * Checks a booster panel where a press buys four hours of doubled speed that run down in
 * wall-clock time. The Credit fixture builds the scene, boots it, hands the first frame a time
 * away and then moves a fake clock between frames. The static closedSeconds holds the credit less
 * the time away and may be negative. A frame takes the elapsed seconds off it, publishes the rest
 * as totalSecons, held between 0 and 86400, and updates the text, bar and button to match, so a
 * test that writes closedSeconds needs After() before it reads totalSecons.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/boosters/UITimeBehaviorBoost.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"

namespace {

using Boosters::UITimeBehaviorBoost;

constexpr std::int64_t kTicks = engine::DateTime::TicksPerSecond;

// The credit panel over a fake wall clock, after a measured time away.
struct Credit {
    engine::Runtime rt;
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10));
    GameManager* gm = nullptr;
    UITimeBehaviorBoost* boost = nullptr;

    explicit Credit(double awaySeconds = 0) {
        rt.SetClock(clock);
        engine::GameObject* hub = rt.scene().Create("GameManager");
        gm = hub->AddComponent<GameManager>();
        GameManager::GM = gm;
        auto* sm = hub->AddComponent<SaveManager>();
        SaveManager::SM = sm;
        engine::GameObject* panel = rt.scene().Create("TimeBoost");
        boost = panel->AddComponent<UITimeBehaviorBoost>();
        boost->timeText = rt.scene().Create("Time", panel)->AddComponent<engine::Text>();
        boost->barTime = rt.scene().Create("Bar", panel)->AddComponent<engine::Image>();
        boost->buttonBoost = rt.scene().Create("Boost", panel)->AddComponent<engine::Button>();
        // Static, so the value outlives a Credit and could leak from test to test. Starting from a
        // nonzero one makes the launch's own reset visible: with no time away it must read 0 after
        // the constructor.
        UITimeBehaviorBoost::closedSeconds = 12345;  // a previous launch's credit
        rt.Boot();
        // What the start-up's resume notice measured (no game here to measure it).
        sm->timeDifference = static_cast<std::int64_t>(awaySeconds * kTicks);
        // This frame turns timeDifference into closedSeconds, so the measurement has to be in
        // place before it: 7200 seconds away give -7200.
        rt.Step(1.f / 60);
    }
    // Wall-clock seconds pass, then one frame.
    void After(double seconds) {
        // The clock moves first so that the frame already sees the new time. The 1/60 step does
        // not count against the credit: After(0) just refreshes the panel, and After(3) costs
        // exactly 3 seconds.
        clock->Advance(seconds);
        rt.Step(1.f / 60);
    }
    bool Pressable() const { return boost->buttonBoost->interactable; }
    std::string Text() const { return boost->timeText->text; }
};

}  // namespace

TEST(UITimeBehaviorBoost, ALaunchStartsWithoutCredit) {
    Credit c;
    EXPECT_EQ(UITimeBehaviorBoost::closedSeconds, 0);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 0);
    EXPECT_EQ(c.Text(), "0h:0m:0s");
    EXPECT_FLOAT_EQ(c.boost->barTime->fillAmount(), 0);
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 1);
}

TEST(UITimeBehaviorBoost, TwoHoursAwayCostTwoHoursOfTheFirstPress) {
    Credit c(7200);
    EXPECT_EQ(UITimeBehaviorBoost::closedSeconds, -7200);
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 1);
    c.After(3);
    // The debt and the seconds since the launch both come off: -7200 + 14400 = 7200 is stored, and
    // the next frame shows 7200 - 3 = 7197.
    c.boost->UpSpeedBoost();
    EXPECT_EQ(UITimeBehaviorBoost::closedSeconds, 7200);
    c.After(0);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 7197);
    EXPECT_EQ(c.Text(), "1h:59m:57s");
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 2);
    EXPECT_FLOAT_EQ(c.boost->barTime->fillAmount(), 7197.f / 86400);
}

TEST(UITimeBehaviorBoost, APressIsRefusedOnceTheCreditWouldPassTwentyFourHours) {
    struct Case {
        int hoursBefore;
        bool pressableAfter;
        bool pressableASecondLater;
    };
    // 16 + 4 hours is exactly the 20-hour limit: refused, until a second has run down.
    for (const Case& k : {Case{19, false, false}, Case{15, true, true}, Case{16, false, true}}) {
        Credit c;
        UITimeBehaviorBoost::closedSeconds = k.hoursBefore * 3600;
        // The press has to update the button by itself, since Pressable() is read before another
        // frame runs. 19 hours become 23, which one second cannot bring under the limit.
        c.boost->UpSpeedBoost();
        EXPECT_EQ(UITimeBehaviorBoost::closedSeconds, (k.hoursBefore + 4) * 3600) << k.hoursBefore;
        EXPECT_EQ(c.Pressable(), k.pressableAfter) << k.hoursBefore;
        c.After(1);
        EXPECT_EQ(c.Pressable(), k.pressableASecondLater) << k.hoursBefore;
    }
}

// The button follows the credit as it runs down, not only a press: it takes presses again
// once less than 20 hours are left, also when the credit came from before.
TEST(UITimeBehaviorBoost, TheButtonTakesPressesAgainOnceTheCreditRunsUnderTwentyHours) {
    Credit c;
    for (int press = 0; press < 5; ++press) c.boost->UpSpeedBoost();
    c.After(0);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 72000);
    EXPECT_FALSE(c.Pressable());
    struct Step {
        double seconds;     // wall-clock time that passes
        int left;           // credit left after it
        bool pressable;
    };
    // The steps add up on one clock: 14519 seconds after the first one leave 71999 - 14519 =
    // 57480, which the last step uses up exactly.
    for (const Step& k : {Step{0, 72000, false}, Step{1, 71999, true}, Step{4 * 3600 + 120 - 1, 57480, true},
                          Step{57480, 0, true}}) {
        c.After(k.seconds);
        EXPECT_EQ(UITimeBehaviorBoost::totalSecons, k.left);
        EXPECT_EQ(c.Pressable(), k.pressable) << k.left;
    }
    // Whatever else switched the button, the next frame puts it right.
    c.boost->buttonBoost->interactable = false;
    c.After(0);
    EXPECT_TRUE(c.Pressable());
}

TEST(UITimeBehaviorBoost, TheCreditIsCappedAtADayAndRunsOutInWallClockTime) {
    Credit c;
    UITimeBehaviorBoost::closedSeconds = 30 * 3600;
    c.After(0);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 86400);
    EXPECT_EQ(c.Text(), "24h:0m:0s");
    EXPECT_FLOAT_EQ(c.boost->barTime->fillAmount(), 1);
    // The cap bounds what is shown, not what is stored: 108000 - 107999 leaves 1. Had the earlier
    // frame cut closedSeconds to 86400, the credit would have ended six hours sooner.
    c.After(30 * 3600 - 1);
    EXPECT_EQ(c.Text(), "0h:0m:1s");
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 2);
    c.After(1);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 0);
    EXPECT_FLOAT_EQ(c.boost->barTime->fillAmount(), 0);
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 1);
}

TEST(UITimeBehaviorBoost, AClockSetBackGrantsNoCredit) {
    // Negating a difference of -3600 would hand out an hour of credit, so a negative time away
    // counts as zero.
    Credit c(-3600);
    EXPECT_EQ(UITimeBehaviorBoost::closedSeconds, 0);
    c.After(1);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 0);
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 1);
}

// The speed returns to 1 when a credit ends, not on each frame without one; otherwise this panel
// would cancel the other booster's doubling.
TEST(UITimeBehaviorBoost, WithoutCreditItLeavesTheTruckSpeedBoosterAlone) {
    Credit c;
    c.gm->speedBoost = 2;  // the truck-speed booster runs
    c.After(1);
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 2);
}

TEST(UITimeBehaviorBoost, AnUnreadableQuitTimeSaturatesInsteadOfWrappingToAFullCredit) {
    // "QuitTime" unreadable: the year 1, about 6.4e10 seconds ago.
    const engine::DateTime now = engine::DateTime::FromCivil(2026, 12, 23, 10);
    Credit c(static_cast<double>(now.ticks) / kTicks);
    EXPECT_EQ(UITimeBehaviorBoost::closedSeconds, std::numeric_limits<int>::min());
    c.After(5);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 0);
    EXPECT_EQ(c.Text(), "0h:0m:0s");
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 1);
    EXPECT_TRUE(c.Pressable());
    // Unlike the two-hour debt, the saturated one is not charged to the press: the full 14400
    // seconds are there on the next frame, and the five seconds already passed do not come off
    // either.
    c.boost->UpSpeedBoost();
    c.After(0);
    EXPECT_EQ(UITimeBehaviorBoost::totalSecons, 14400);
    EXPECT_EQ(c.Text(), "4h:0m:0s");
    EXPECT_FLOAT_EQ(c.gm->speedBoost, 2);
}

TEST(UITimeBehaviorBoost, SubtractionHoldsAtTheEndsOfTheRange) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        std::int64_t a, b;
        int result;
    };
    // The operands are 64-bit because kMin - 5 would overflow in int arithmetic. The fourth row is
    // a press after two hours away: -7200 - (-14400) = 7200.
    const Case cases[] = {
        {0, 64'000'000'000, kMin}, {kMin, 5, kMin}, {kMax, -5, kMax}, {-7200, -14400, 7200}, {100, 30, 70},
    };
    for (const Case& c : cases) EXPECT_EQ(UITimeBehaviorBoost::SaturatingSubtract(c.a, c.b), c.result) << c.a << " - " << c.b;
}

// Fields are not padded and hours do not turn into days: 3725 = 1 * 3600 + 2 * 60 + 5, and a full
// day reads 24h.
TEST(UITimeBehaviorBoost, FormatsTheCreditAsHoursMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case& c : {Case{3725, "1h:2m:5s"}, Case{0, "0h:0m:0s"}, Case{59, "0h:0m:59s"}, Case{86400, "24h:0m:0s"},
                          Case{3600, "1h:0m:0s"}})
        EXPECT_EQ(UITimeBehaviorBoost::FormatCredit(c.seconds), c.text);
}
