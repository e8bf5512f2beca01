#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Store.h"
#include "game/GameFixture.h"
#include "game/core/NumberSystem.h"
#include "game/progression/FloorGame.h"

namespace {

using engine::DateTime;

// Serves as both the clock's start and the stored quit time, so the absence at start-up is zero.
const DateTime kNoon = DateTime::FromCivil(2026, 12, 23, 12);

// A saved game with floor 0 open and a finished tutorial, on a clock that moves only
// when told; the start-up's resume has run.
struct Away : fixture::FloorGame {
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(kNoon);
    explicit Away(double rate, const std::string& policy = "complete") : FloorGame(3, policy) {
        rt.SetClock(clock);
        engine::Store& s = rt.store();
        s.SetString("Save", "1000=2=60=1,运货=0,FLOOR0=0,");
        s.SetString("Products", "4,");
        s.SetString("Workers", "0,");
        s.SetString("Walls", "0,");
        s.SetInt("Lvl", 1);
        s.SetString("OfflineEarningsOneSecond", engine::FormatGeneral(rate));
        s.SetString("QuitTime", std::to_string(SaveManager::QuitTimeValue(kNoon)));
        tutorial->currentStep = Tutorial::Step::FinishTutorial;
        tutorial->finished = true;
        tutorial->openPanelEarnings = true;
        Boot();
    }
    engine::GameObject* panel() const { return gm->panelOfflineEarnings.get(); }
    // The game paused, the clock moved on, the game resumed.
    void Absence(double seconds) {
        rt.Pause(true);
        clock->Advance(seconds);
        rt.Pause(false);
    }
    // A press of the panel's button with this tag ("Simple" or "Ads").
    void Take(const std::string& tag) {
        engine::GameObject* o = rt.scene().Find(tag == "Ads" ? "Canvas/PanelOfflineEarnings/Ads" : "Canvas/PanelOfflineEarnings/Free");
        o->tag = tag;
        auto* button = o->GetComponent<engine::Button>();
        offline->GetBonusCoins(button ? button : o->AddComponent<engine::Button>());
    }
};

struct Case {
    const char* what;
    double rate;
    double awaySeconds;  // negative: the clock was set back
    const char* quitTime;  // replaces the stored quit time when not null
    bool shown;
    double free;  // the offer; when nothing is shown, the previous amounts stay
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class OfflineEarnings : public ::testing::TestWithParam<Case> {};

TEST_P(OfflineEarnings, ResumeOffersATenthOfTheRateForEverySecondAwayUpToADay) {
    const Case& c = GetParam();
    Away g(c.rate);
    ASSERT_FALSE(g.panel()->activeSelf());  // no absence at start-up
    // What an earlier offer left in the panel.
    g.offline->freeCoins = 7;
    g.offline->adsCoins = 14;
    g.offline->freeButton->text = "7";

    g.rt.Pause(true);
    g.clock->Advance(c.awaySeconds);
    if (c.quitTime) g.rt.store().SetString("QuitTime", c.quitTime);
    g.rt.Pause(false);

    EXPECT_EQ(g.panel()->activeSelf(), c.shown);
    EXPECT_DOUBLE_EQ(g.offline->freeCoins, c.free);
    EXPECT_DOUBLE_EQ(g.offline->adsCoins, 2 * c.free);
    EXPECT_EQ(g.offline->freeButton->text, NumberSystem::Output(c.free));
    if (c.shown) {
        EXPECT_EQ(g.offline->adsButton->text, NumberSystem::Output(2 * c.free) + "\n(Ads)");
    }
}

// The amount is rate * seconds / 10 with the seconds cut at 86400: ten minutes at rate 5 give 5 *
// 600 / 10 = 300, two days give 43200. Below 180 s the panel stays shut, and the 7 seeded by the
// test must survive.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineEarnings,
    ::testing::Values(Case{"rate 5, ten minutes", 5, 600, nullptr, true, 300},
                      Case{"two days: the day's cap", 5, 2 * 86400, nullptr, true, 5 * 8640.0},
                      Case{"179 s: nothing, the amounts stay", 5, 179, nullptr, false, 7},
                      Case{"exactly 180 s", 5, 180, nullptr, true, 5 * 18.0},
                      Case{"rate 0", 0, 600, nullptr, false, 7},
                      Case{"a negative rate", -5, 600, nullptr, false, 7},
                      Case{"clock set back", 5, -600, nullptr, false, 7},
                      Case{"unreadable quit time: a day", 5, 0, "yesterday", true, 5 * 8640.0},
                      Case{"no quit time: a day", 5, 0, "", true, 5 * 8640.0}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest wants generated names made of letters, digits and underscores, and each must
        // be unique: "rate 5, ten minutes" becomes rate5tenminutes.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(OfflineEarningsPanel, TheVideoButtonClosedEarlyPaysNothingAndThePanelIsGone) {
    Away g(5, "close");
    g.Run(0.1f);  // the bridge connects to the SDK on the first frames
    g.rt.Pause(true);
    g.clock->Advance(600);
    g.rt.Pause(false);
    ASSERT_TRUE(g.panel()->activeSelf());
    const double coins = g.gm->coins;
    engine::GameObject* ads = g.rt.scene().Find("Canvas/PanelOfflineEarnings/Ads");
    ads->tag = "Ads";
    auto* button = ads->AddComponent<engine::Button>();
    g.offline->GetBonusCoins(button);
    EXPECT_FALSE(g.panel()->activeSelf());
    // Time for the video to end, so the balance is compared after its result and not before it.
    g.Run(2);
    EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
    EXPECT_EQ(g.gm->coins, coins);
    EXPECT_FALSE(g.rt.scene().Find("Canvas/RewardPanel")->activeSelf());
}

TEST(OfflineEarningsPanel, AWatchedVideoCreditsTheDoubleDirectlyAndPlainGoesThroughTheRewardPanel) {
    Away g(5, "complete");
    g.Run(0.1f);
    g.rt.Pause(true);
    g.clock->Advance(600);
    g.rt.Pause(false);
    engine::GameObject* ads = g.rt.scene().Find("Canvas/PanelOfflineEarnings/Ads");
    ads->tag = "Ads";
    const double coins = g.gm->coins;
    g.offline->GetBonusCoins(ads->AddComponent<engine::Button>());
    EXPECT_FALSE(g.panel()->activeSelf());
    g.Run(2);
    EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
    // Twice the plain 5 * 600 / 10 = 300.
    EXPECT_EQ(g.gm->coins, coins + 600);
    EXPECT_FALSE(g.rt.scene().Find("Canvas/RewardPanel")->activeSelf());

    // The first collection closed the panel; it is opened again by hand, with the amounts of the
    // same resume still in it.
    g.panel()->SetActive(true);
    engine::GameObject* simple = g.rt.scene().Find("Canvas/PanelOfflineEarnings/Free");
    simple->tag = "Simple";
    g.offline->GetBonusCoins(simple->AddComponent<engine::Button>());
    EXPECT_FALSE(g.panel()->activeSelf());
    EXPECT_TRUE(g.rt.scene().Find("Canvas/RewardPanel")->activeSelf());
    EXPECT_EQ(g.reward->rewardCoins, 300);
}

// An offer left on its open panel is the player's: the next absence adds to it instead
// of replacing it. Taken (the panel closed), the next offer starts afresh.
TEST(OfflineEarningsPanel, AnOfferLeftOpenGrowsByTheNextAbsence) {
    Away g(5);
    g.Run(0.1f);
    for (double away : {600.0, 2 * 86400.0, 180.0}) g.Absence(away);
    ASSERT_TRUE(g.panel()->activeSelf());
    const double offered = 300 + 5 * 8640.0 + 90;
    EXPECT_DOUBLE_EQ(g.offline->freeCoins, offered);
    EXPECT_DOUBLE_EQ(g.offline->adsCoins, 2 * offered);
    EXPECT_EQ(g.offline->freeButton->text, NumberSystem::Output(offered));
    EXPECT_EQ(g.offline->adsButton->text, NumberSystem::Output(2 * offered) + "\n(Ads)");
    // A short break adds nothing and leaves it.
    g.Absence(100);
    EXPECT_DOUBLE_EQ(g.offline->freeCoins, offered);

    g.Take("Simple");
    EXPECT_EQ(g.reward->rewardCoins, offered);
    g.Absence(600);
    EXPECT_DOUBLE_EQ(g.offline->freeCoins, 300);
}

// The video's double is the one offered at the press: an absence while the video plays
// (a device pauses the game for it) makes a new offer on the panel, which is paid apart.
TEST(OfflineEarningsPanel, TheVideoPaysTheDoubleOfferedAtThePressAndANewOfferStaysOpen) {
    Away g(5, "none");
    g.Run(0.1f);
    g.Absence(600);
    g.Take("Ads");
    g.Run(0.5f);
    EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
    g.Absence(1200);
    ASSERT_TRUE(g.panel()->activeSelf());
    EXPECT_DOUBLE_EQ(g.offline->freeCoins, 600);
    const double coins = g.gm->coins;
    g.Report("onAdComplete", 101);
    EXPECT_EQ(g.gm->coins, coins + 600);  // the first offer's double
    EXPECT_TRUE(g.panel()->activeSelf());
    EXPECT_DOUBLE_EQ(g.offline->freeCoins, 600);
}

TEST(Pause, SavesTheWaitingBoxesAndTheMomentAtOnce) {
    Away g(5);
    g.gm->amountBoxesStore = 3;
    // The record takes their sum, 90, and not the single values.
    g.gm->storageBoxesProfits = {10, 20, 60};
    g.clock->Advance(42);
    g.rt.Pause(true);
    engine::Store& s = g.rt.store();
    EXPECT_EQ(s.GetString("Save").rfind("1000=3=90=1,", 0), 0u) << s.GetString("Save");
    EXPECT_EQ(SaveManager::QuitTimeMoment(s.GetString("QuitTime")), kNoon.AddSeconds(42));
}

TEST(Pause, ANewGameBeforeItsFirstFloorWritesNothing) {
    fixture::MiniGame g;
    g.Boot();
    g.rt.Pause(true);
    EXPECT_TRUE(g.rt.store().Entries().empty());
}

}  // namespace
