#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/progression/NextGoal.h"
#include "game/upgrades/EconomyModel.h"
#include "game/upgrades/UpdateData.h"

namespace {

using Kind = NextGoal::Plan::Kind;

// A frame of 0.05f seconds, a hair over 0.05.
const double kFrame = 0.05f;

// Three floors, `open` of them open, each at `level`, at 20 frames a second; floor 2
// costs 45000, floor 3 1.2M. With `top` that level is the tracks' last.
Economy::State Tower(int open, int level, double coins, bool top = false) {
    Economy::State s;
    s.frame = 0.05f;
    s.coins = coins;
    s.floorPrices = {45000, 1.2e6};
    const std::vector<double> time = UpdateData::BuildFloorTimeRow();
    for (int i = 0; i < 3; ++i) {
        Economy::Line line;
        line.floor = i;
        line.open = i < open;
        line.level = i < open ? level : 0;
        auto track = UpdateData::BuildFloorTrack(i == 0 ? 50 : s.floorPrices[i - 1], UpdateData::kProfitsFloors[i], time);
        if (top) track->maxUpdate = level;
        line.track = track;
        s.lines.push_back(line);
    }
    return s;
}

// The experience from level n to n + 1 at index n - 1: 400, 750, 2250, 5062.5, ...
NextGoal::Player Player(int level, double exp = 0) {
    NextGoal::Player p;
    p.level = level;
    p.exp = exp;
    p.expUpLvl = {400, 750, 2250, 5062.5, 10125};
    p.levelEach = 5;
    return p;
}

TEST(NextGoal, SecondsToALevelAddTheExperienceOfEveryLevelOnTheWay) {
    struct Row {
        int level;
        double exp;
        int to;
        double seconds;  // at 3600 experience an hour: one a second
    };
    for (const Row& r : std::vector<Row>{{1, 0, 2, 400},
                                         {1, 0, 5, 400 + 750 + 2250 + 5062.5},
                                         {2, 100, 4, 650 + 2250},
                                         {3, 5000, 4, 0},  // the bar is full: a press away
                                         {5, 0, 5, 0},
                                         {6, 0, 5, 0}})
        EXPECT_DOUBLE_EQ(NextGoal::SecondsToLevel(Player(r.level, r.exp), r.to, 3600), r.seconds) << r.level << " to " << r.to;
    // Beyond the table, or with nothing earned, never.
    EXPECT_EQ(NextGoal::SecondsToLevel(Player(1), 9, 3600), Economy::kLasting);
    EXPECT_EQ(NextGoal::SecondsToLevel(Player(1), 2, 0), Economy::kLasting);
}

TEST(NextGoal, TheNextFloorAtTheRateOrItsLevelOrTheUpgradeThatPaysBackFirst) {
    // Floor 1 at level 0: 50 a box every 30 frames; its next level (50) brings 6 a box.
    const Economy::State low = Tower(1, 0, 0);
    const double lowRate = 50 * 3600 / (30 * kFrame);
    ASSERT_DOUBLE_EQ(Economy::CoinsPerHour(low), lowRate);
    // The same with level 0 the top: no upgrade left, the floor alone.
    const Economy::State top = Tower(1, 0, 0, true);
    const double topRate = lowRate;
    const double levelPayback = 50 / 6.0 * 30 * kFrame;

    struct Row {
        const char* what;
        Economy::State state;
        int level;
        Kind kind;
        int floor;
        int levelNeeded;
        double seconds;
        std::string text;
    };
    Economy::State rich = top;
    rich.coins = 45000;
    Economy::State halfway = top;
    halfway.coins = 20000;
    Economy::State lowRich = low;
    lowRich.coins = 45000;
    Economy::State allOpen = Tower(3, 0, 0, true);
    Economy::State none = Tower(0, 0, 1e9);
    const std::vector<Row> rows = {
        {"affordable now", rich, 5, Kind::Floor, 1, 0, 0, "下一层 45K · 现在就能买"},
        {"25000 to go", halfway, 5, Kind::Floor, 1, 0, 25000 * 3600 / topRate, ""},
        {"the level takes longer", rich, 1, Kind::Floor, 1, 5, 8462.5 * 3600 / topRate, ""},
        {"the coins take longer than the level", halfway, 4, Kind::Floor, 1, 5, 25000 * 3600 / topRate, ""},
        // Buying the level and earning it back comes before 45000.
        {"the upgrade first", low, 5, Kind::Upgrade, 0, 0, 50 * 3600 / lowRate, ""},
        {"the floor when it is affordable", lowRich, 5, Kind::Floor, 1, 0, 0, "下一层 45K · 现在就能买"},
        {"every floor open, every level bought", allOpen, 20, Kind::None, -1, 0, 0, ""},
        {"nothing open: no rate", none, 5, Kind::None, -1, 0, 0, ""},
    };
    for (const Row& r : rows) {
        const NextGoal::Plan p = NextGoal::Work(r.state, Player(r.level));
        EXPECT_EQ(p.kind, r.kind) << r.what;
        EXPECT_EQ(p.floor, r.floor) << r.what;
        EXPECT_EQ(p.levelNeeded, r.levelNeeded) << r.what;
        EXPECT_NEAR(p.seconds, r.seconds, 1e-6 * (1 + r.seconds)) << r.what;
        if (!r.text.empty()) {
            EXPECT_EQ(p.text, r.text) << r.what;
        }
        if (r.kind == Kind::None) {
            EXPECT_EQ(p.text, "") << r.what;
        }
    }
    // What the line says of each.
    EXPECT_EQ(NextGoal::Work(halfway, Player(5)).text, "下一层 45K · 约 13分钟");
    EXPECT_EQ(NextGoal::Work(rich, Player(1)).text, "下一层 需等级5 · 约 4分钟");
    EXPECT_EQ(NextGoal::Work(halfway, Player(4)).text, "下一层 45K · 约 13分钟");
    const NextGoal::Plan upgrade = NextGoal::Work(low, Player(5));
    EXPECT_NEAR(upgrade.payback, levelPayback, 1e-9);
    EXPECT_EQ(upgrade.text, "先升级楼层1 · 约 13秒回本");
}

TEST(NextGoal, TheUpgradeComesFirstOnlyWhenBuyingAndEarningItBackIsSooner) {
    // Floor 1 at level 0 with nearly 45000: the level is affordable and pays back in
    // 12.5 s; the floor is a second sooner or later than that.
    const Economy::State low = Tower(1, 0, 0);
    const double rate = Economy::CoinsPerHour(low);
    const double upgrade = 50 / 6.0 * 30 * kFrame;
    for (double seconds : {upgrade - 1, upgrade + 1}) {
        Economy::State s = low;
        s.coins = 45000 - seconds * rate / 3600;
        const NextGoal::Plan p = NextGoal::Work(s, Player(5));
        EXPECT_EQ(p.kind, seconds < upgrade ? Kind::Floor : Kind::Upgrade) << seconds;
    }
    // With nothing saved the level takes 1.5 s to afford first: 14 s in all. A floor of
    // 450 (13.5 s) still comes first, one of 500 (15 s) does not.
    const double withAfford = 50 * 3600 / rate + upgrade;
    for (double price : {450.0, 500.0}) {
        Economy::State s = low;
        s.floorPrices[0] = price;
        const NextGoal::Plan p = NextGoal::Work(s, Player(5));
        EXPECT_EQ(p.kind, price * 3600 / rate < withAfford ? Kind::Floor : Kind::Upgrade) << price;
    }
}

TEST(NextGoal, TheUpgradeShownIsTheOneThatPaysBackSoonest) {
    const Economy::State s = Tower(3, 0, 1e9);
    std::vector<double> paybacks;
    for (int i = 0; i < 3; ++i) paybacks.push_back(Economy::Evaluate(s, Economy::Purchase::Level(i)).paybackSeconds);
    const int best = static_cast<int>(std::min_element(paybacks.begin(), paybacks.end()) - paybacks.begin());
    ASSERT_NE(best, 2) << "the table should not put the best last";
    Economy::State all = s;
    all.floorPrices = {};  // no floor left to buy
    const NextGoal::Plan p = NextGoal::Work(all, Player(50));
    EXPECT_EQ(p.kind, Kind::Upgrade);
    EXPECT_EQ(p.floor, best);
    EXPECT_DOUBLE_EQ(p.payback, paybacks[static_cast<std::size_t>(best)]);
}

}  // namespace
