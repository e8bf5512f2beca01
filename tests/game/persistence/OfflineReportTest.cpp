// The offline panel's report of the time away, in the whole game: its amount is the
// panel's offer, and what it says it counts (the time, the cap, the rate) gives that offer.
#include <gtest/gtest.h>

#include <string>

#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/OfflineReport.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/upgrades/UpdateData.h"
#include "hosts/core/Session.h"

namespace {

struct Case {
    const char* what;
    double hours;
    int level;
    double rate;   // the stored income per second
    double coins;  // the balance when the player left
    // Worked out by hand: a tenth of the rate for every second away, at most a day.
    double offer;
    bool capped;
    const char* away;  // what the report says of the time away
    int floor;         // the floor the offer makes affordable, or -1
};

// Floor 2 costs 45000 and waits for level 5.
const Case kCases[] = {
    {"1 h", 1, 5, 10, 20000, 3600, false, "离开了 1小时 0分", -1},
    {"8 h", 8, 5, 10, 20000, 28800, false, "离开了 8小时 0分", 1},
    {"30 h: the day's cap", 30, 5, 10, 20000, 86400, true, "离开了 1天 6小时 · 最多计 24 小时", 1},
    {"24 h: all of it counted", 24, 5, 10, 20000, 86400, false, "离开了 1天 0小时", 1},
    {"8 h, below the floor's level", 8, 4, 10, 20000, 28800, false, "离开了 8小时 0分", -1},
    {"8 h at a rate of 12.5", 8, 5, 12.5, 0, 36000, false, "离开了 8小时 0分", -1},
};

class OfflineReportAway : public ::testing::TestWithParam<Case> {};

TEST_P(OfflineReportAway, AmountIsTheOfferAndWhatItCountsGivesIt) {
    const Case& c = GetParam();
    host::Session session({"memory", 1, "complete", false, false});
    engine::Store& store = session.store();
    // The player left now, as far as the fake clock goes: the start-up's resume offers nothing.
    const engine::DateTime left = engine::FakeClock().NowUtc();
    store.SetString("Save", engine::FormatGeneral(c.coins) + "=0=0=1,运货=0,FLOOR0=3,");
    store.SetString("Products", "4,");
    store.SetString("Workers", "0,");
    store.SetString("Walls", "0,");
    store.SetInt("Lvl", c.level);
    store.SetString("Exp", "0");
    store.SetInt("TutorialStep", 5);
    store.SetString("OfflineEarningsOneSecond", engine::FormatGeneral(c.rate));
    store.SetString("QuitTime", std::to_string(SaveManager::QuitTimeValue(left)));
    session.Start();
    session.Step(0.05f);
    session.Step(0.05f);
    // The start-up's own offer (a second's) is set aside.
    engine::GameObject* panel = GameManager::GM->panelOfflineEarnings.get();
    panel->SetActive(false);

    // Away: the pause saves (and stamps the moment), the clock moves on, the resume offers.
    session.runtime().Pause(true);
    session.fakeClock()->Advance(c.hours * 3600);
    // The pause saved the balance and rate the player left with.
    GameManager::GM->coins = c.coins;
    session.runtime().Pause(false);
    ASSERT_TRUE(panel->activeSelf()) << c.what;

    const auto& offer = *panel->GetComponent<UIGetBonusCoins>();
    const OfflineReport& report = *panel->GetComponent<OfflineReport>();
    const OfflineReport::Figures& f = report.shown;
    EXPECT_DOUBLE_EQ(offer.freeCoins, c.offer) << c.what;
    EXPECT_EQ(f.amount, offer.freeCoins) << c.what;
    EXPECT_EQ(NumberSystem::Output(f.amount), offer.freeButton->text) << c.what;
    EXPECT_DOUBLE_EQ(f.awaySeconds, c.hours * 3600) << c.what;
    EXPECT_EQ(f.capped, c.capped) << c.what;
    EXPECT_DOUBLE_EQ(f.countedSeconds, c.capped ? 86400 : c.hours * 3600) << c.what;
    EXPECT_DOUBLE_EQ(f.ratePerSecond, c.rate / 10) << c.what;
    // What the report says it counts is what the offer pays.
    EXPECT_DOUBLE_EQ(f.ratePerSecond * f.countedSeconds, f.amount) << c.what;
    EXPECT_EQ(f.away, c.away) << c.what;
    EXPECT_EQ(f.rate, "按每秒 " + NumberSystem::Output(c.rate / 10) + " 金币计算") << c.what;
    EXPECT_EQ(f.floor, c.floor) << c.what;
    // Floor 1's next level: affordable with the offer and not without it.
    const double next = UpdateData::updates["FLOOR0"].allCostUpdates[3];
    EXPECT_EQ(f.upgrades, next > c.coins && next <= c.coins + c.offer ? 1 : 0) << c.what;
    // The labels show the report.
    engine::Scene& scene = session.runtime().scene();
    EXPECT_EQ(scene.Find("Canvas/PanelOfflineEarnings/Body/Report/Away")->GetComponent<engine::Text>()->text, f.away);
    EXPECT_EQ(scene.Find("Canvas/PanelOfflineEarnings/Body/Report/Rate")->GetComponent<engine::Text>()->text, f.rate);
    EXPECT_EQ(scene.Find("Canvas/PanelOfflineEarnings/Body/Report/Affordable")->GetComponent<engine::Text>()->text,
              f.affordable);
    if (c.floor >= 0) {
        EXPECT_NE(f.affordable.find("第2层"), std::string::npos) << f.affordable;
    }
}

INSTANTIATE_TEST_SUITE_P(Absences, OfflineReportAway, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

TEST(OfflineReport, AffordableListsTheFloorAndEveryFloorsNextLevelTheOfferReaches) {
    Economy::State s;
    s.coins = 100;
    s.floorPrices = {1000, 900};
    for (int i = 0; i < 3; ++i) {
        Economy::Line line;
        line.floor = i;
        line.open = i < 2;
        line.track = UpdateData::BuildFloorTrack(i == 0 ? 50 : 1000, 50, UpdateData::BuildFloorTimeRow());
        line.level = i == 0 ? 10 : 0;  // floor 1's next level costs more than 100, floor 2's 1000
        s.lines.push_back(line);
    }
    const double level10 = s.lines[0].track->allCostUpdates[10];
    ASSERT_GT(level10, 111);
    ASSERT_LT(level10, 900);
    struct Row {
        double offer;
        int level;
        int floor, upgrades;
        const char* text;
    };
    // 100 coins, a rate of 10 a second counts 1 coin a second: the offer is the seconds.
    for (const Row& r : std::vector<Row>{{10, 10, -1, 0, ""},
                                         {level10 - 99, 10, -1, 1, "领取后买得起：1 项升级"},
                                         {900, 10, 2, 2, "领取后买得起：第3层和 2 项升级"},
                                         {900, 9, -1, 2, "领取后买得起：2 项升级"}}) {
        const auto ticks = static_cast<std::int64_t>(r.offer * engine::DateTime::TicksPerSecond);
        const OfflineReport::Figures f = OfflineReport::Work(ticks, 10, s, r.level, 5);
        EXPECT_EQ(f.floor, r.floor) << r.offer;
        EXPECT_EQ(f.upgrades, r.upgrades) << r.offer;
        EXPECT_EQ(f.affordable, r.text) << r.offer;
    }
}

TEST(OfflineReport, AnOfferLeftOpenAndTheNextAbsenceAddUpAndTheReportSaysSo) {
    host::Session session({"memory", 1, "complete", false, false});
    engine::Store& store = session.store();
    store.SetString("Save", "0=0=0=1,运货=0,FLOOR0=0,");
    for (const char* key : {"Products", "Workers", "Walls"}) store.SetString(key, "0,");
    store.SetInt("Lvl", 1);
    store.SetInt("TutorialStep", 5);
    store.SetString("OfflineEarningsOneSecond", "10");
    store.SetString("QuitTime", std::to_string(SaveManager::QuitTimeValue(engine::FakeClock().NowUtc())));
    session.Start();
    session.Step(0.05f);
    engine::GameObject* panel = GameManager::GM->panelOfflineEarnings.get();
    panel->SetActive(false);
    auto away = [&](double hours) {
        session.runtime().Pause(true);
        session.fakeClock()->Advance(hours * 3600);
        session.runtime().Pause(false);
        session.Step(0.05f);
    };
    away(1);
    const OfflineReport& report = *panel->GetComponent<OfflineReport>();
    EXPECT_DOUBLE_EQ(report.shown.amount, 3600);
    EXPECT_EQ(report.shown.earlier, 0);
    // Left open, then away two hours more.
    away(2);
    const auto& offer = *panel->GetComponent<UIGetBonusCoins>();
    EXPECT_DOUBLE_EQ(offer.freeCoins, 3600 + 7200);
    EXPECT_EQ(report.shown.amount, offer.freeCoins);
    EXPECT_DOUBLE_EQ(report.shown.earlier, 3600);
    EXPECT_DOUBLE_EQ(report.shown.awaySeconds, 7200);
    EXPECT_EQ(report.shown.away, "又离开了 2小时 0分");
    EXPECT_EQ(report.shown.rate, "按每秒 1 金币计算 · 另加上次的 " + NumberSystem::Output(3600));
}

}  // namespace
