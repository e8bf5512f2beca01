#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/boosters/UITimeBehaviorBoost.h"
#include "hosts/headless/Bot.h"
#include "hosts/core/Session.h"
#include "sdk/SimulatedSdk.h"
#include "tests/support/SavedGame.h"
#include "tests/support/SlowBuild.h"

using namespace host;

namespace {

struct Played {
    BotReport report;
    std::string csv;
};

Played Play(BotOptions o, const fixture::SavedGame* saved = nullptr, std::function<void(engine::Runtime&)> beforeFrame = {},
            std::uint64_t seed = 1) {
    Session session({"memory", seed, "complete", false, false});
    if (saved) fixture::StoreSavedGame(session.store(), *saved);
    session.beforeFrame = std::move(beforeFrame);
    Bot bot(session, o);
    std::ostringstream csv;
    Played p;
    p.report = bot.Run(&csv);
    p.csv = csv.str();
    return p;
}

Played Play(BotStrategy strategy, double hours, std::uint64_t seed = 1) {
    BotOptions o;
    o.strategy = strategy;
    o.hours = hours;
    return Play(o, nullptr, {}, seed);
}

// The CSV as rows of named cells.
std::vector<std::map<std::string, double>> Rows(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> names;
    std::istringstream header(line);
    for (std::string name; std::getline(header, name, ',');) names.push_back(name);
    std::vector<std::map<std::string, double>> rows;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::map<std::string, double> row;
        std::size_t k = 0;
        for (std::string cell; std::getline(cells, cell, ',') && k < names.size(); ++k) row[names[k]] = std::stod(cell);
        rows.push_back(row);
    }
    return rows;
}

// Levels of every track and open floors: what purchases raise.
double Bought(const std::map<std::string, double>& row) {
    double n = row.at("floors") + row.at("delivery");
    for (int i = 1; i <= 20; ++i) n += row.at("floor" + std::to_string(i));
    return n;
}

const std::map<std::string, double>& AtMinute(const std::vector<std::map<std::string, double>>& rows, double minute) {
    for (const auto& row : rows)
        if (row.at("minute") >= minute) return row;
    return rows.back();
}

// The first game hours of each strategy, played once for every test that needs them.
const Played& Opening(BotStrategy s, double hours) {
    static std::map<std::pair<BotStrategy, double>, Played> runs;
    auto it = runs.find({s, hours});
    if (it == runs.end()) it = runs.emplace(std::make_pair(s, hours), Play(s, hours)).first;
    return it->second;
}

const Played& FirstHour(BotStrategy s) { return Opening(s, 1); }

// Every number of the CSV's coin and income columns, row by row.
void ExpectSoundColumns(const std::string& csv, const std::string& strategy, int minutes) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string minute, coins, income;
        std::getline(cells, minute, ',');
        std::getline(cells, coins, ',');
        std::getline(cells, income, ',');
        const double c = std::stod(coins), i = std::stod(income);
        EXPECT_TRUE(std::isfinite(c) && c >= 0) << strategy << " minute " << minute << ": coins " << coins;
        EXPECT_TRUE(std::isfinite(i) && i >= 0) << strategy << " minute " << minute << ": income " << income;
        ++rows;
    }
    EXPECT_GE(rows, minutes + 1) << strategy;  // a row at minute 0 and at every minute played
}

}  // namespace

TEST(Bot, SaverOpensFourFloorsInItsFirstHour) {
    const Played& p = FirstHour(BotStrategy::Saver);
    EXPECT_GE(p.report.floors, 4);
    ASSERT_GE(p.report.floorTimes.size(), 4u);
    // Entries are pairs of floor and seconds, so index 3 is floor 4, which must open within 3600
    // seconds.
    EXPECT_LE(p.report.floorTimes[3].second, 3600);
    // Every floor reached is reached once, in order.
    for (std::size_t k = 0; k < p.report.floorTimes.size(); ++k) EXPECT_EQ(p.report.floorTimes[k].first, static_cast<int>(k + 1));
}

// Every strategy for an hour natively; where a game-hour takes minutes (node, qemu,
// sanitizers), the opening quarter of the three that take the most kinds of coins (the
// video players' rewards and offers, the greedy player's many small purchases).
TEST(Bot, NoStrategyEverShowsANegativeOrNonFiniteBalance) {
    const std::vector<BotStrategy> strategies =
        fixture::kSlowBuild ? std::vector<BotStrategy>{BotStrategy::Greedy, BotStrategy::Video, BotStrategy::SmartVideo}
                            : std::vector<BotStrategy>{BotStrategy::Saver, BotStrategy::Greedy, BotStrategy::Video,
                                                       BotStrategy::Smart, BotStrategy::SmartVideo};
    const int minutes = fixture::kSlowBuild ? 15 : 60;
    for (BotStrategy s : strategies) {
        const Played& p = Opening(s, minutes / 60.0);
        EXPECT_TRUE(p.report.balanceSound) << BotStrategyName(s);
        ExpectSoundColumns(p.csv, BotStrategyName(s), minutes);
        // Each strategy really plays: it buys, and the video one watches.
        EXPECT_GT(p.report.coinsEarned, 0) << BotStrategyName(s);
        EXPECT_GE(p.report.floors, 2) << BotStrategyName(s);
        if (s == BotStrategy::Video || s == BotStrategy::SmartVideo) EXPECT_GT(p.report.videos, 0) << BotStrategyName(s);
        else EXPECT_EQ(p.report.videos, 0) << BotStrategyName(s);
    }
}

TEST(Bot, SameSeedSameCsvByteForByte) {
    for (BotStrategy s : {BotStrategy::Saver, BotStrategy::Video}) {
        // Both runs go through Play directly. FirstHour would hand back the same stored run twice,
        // and the comparison would prove nothing.
        const Played a = Play(s, 0.25, 7), b = Play(s, 0.25, 7);
        EXPECT_EQ(a.csv, b.csv) << BotStrategyName(s);
        EXPECT_EQ(a.report.ToJson(), b.report.ToJson()) << BotStrategyName(s);
    }
    // The strategies play differently.
    EXPECT_NE(Play(BotStrategy::Saver, 0.25).csv, Play(BotStrategy::Greedy, 0.25).csv);
}

TEST(Bot, CsvHasOneColumnPerTrackAndBooster) {
    // The columns are fixed: all twenty floors have one from the start, however few are open. Rows
    // are compared by their number of commas, so a missing cell or a number written with a decimal
    // comma fails.
    const std::string header = Bot::CsvHeader();
    EXPECT_EQ(header.rfind("minute,coins,income_per_s,level,exp,floors,delivery,floor1,", 0), 0u);
    EXPECT_NE(header.find(",floor20,speed_boost,profit_boost"), std::string::npos);
    const Played p = Play(BotStrategy::Greedy, 0.05);
    std::istringstream in(p.csv);
    std::string line;
    while (std::getline(in, line))
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), std::count(header.begin(), header.end(), ',')) << line;
}

TEST(Bot, BalanceTableNamesEveryStrategyAndMeasure) {
    BotReport a, b;
    // Hand-made reports with easy times: 125 seconds is 2m 05s and 3723 seconds is 1h 02m 03s. The
    // second report has no times at all, so its cells must show a dash, and level 20, which
    // neither report reached, must get no row.
    a.strategy = "saver";
    a.floorTimes = {{1, 4}, {2, 125}};
    a.levelTimes = {{10, 3723}};
    a.level = 12;
    b.strategy = "greedy";
    b.level = 3;
    const std::string table = BalanceTable({a, b});
    EXPECT_NE(table.find("| | saver | greedy |"), std::string::npos);
    EXPECT_NE(table.find("| floor 2 | 0h 02m 05s | - |"), std::string::npos);
    EXPECT_NE(table.find("| level 10 | 1h 02m 03s | - |"), std::string::npos);
    EXPECT_EQ(table.find("level 20"), std::string::npos);
    EXPECT_NE(table.find("longest wait"), std::string::npos);
    EXPECT_NE(table.find("coins per hour at the end"), std::string::npos);
}

TEST(Bot, BalanceTableHasThePurchaseAndStallRows) {
    BotReport a;
    a.strategy = "smart";
    a.longestIdle = 3723;
    a.longestIdleFrom = 60;
    a.stalled = true;
    a.stalledAt = 7200;
    a.stallReason = "no purchase";
    const std::string table = BalanceTable({a});
    EXPECT_NE(table.find("| longest time without a purchase | 1h 02m 03s (from 0h 01m 00s) |"), std::string::npos) << table;
    EXPECT_NE(table.find("| stalled | STALLED at 2h 00m 00s of play: no purchase |"), std::string::npos) << table;
    EXPECT_NE(table.find("| income label at the end, per hour |"), std::string::npos);
    EXPECT_NE(table.find("| coins per hour at the end: the model's long run |"), std::string::npos);
}

TEST(Bot, SessionsAndStrategiesParse) {
    struct Row {
        const char* text;
        bool ok;
        int perDay;
        double minutes;
    };
    for (const Row& r : std::vector<Row>{{"5x7", true, 5, 7}, {"1x30", true, 1, 30}, {"24x59.5", true, 24, 59.5},
                                         {"2x720", false, 0, 0}, {"0x7", false, 0, 0}, {"5x0", false, 0, 0},
                                         {"5x", false, 0, 0}, {"x7", false, 0, 0}, {"5*7", false, 0, 0},
                                         {"-1x7", false, 0, 0}, {"5x7x2", false, 0, 0}, {"5x1e3", false, 0, 0}}) {
        BotSessions s;
        EXPECT_EQ(ParseBotSessions(r.text, s), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(s.perDay, r.perDay) << r.text;
            EXPECT_EQ(s.minutes, r.minutes) << r.text;
        }
    }
    for (const std::string& name : BotStrategyNames()) {
        BotStrategy s;
        ASSERT_TRUE(ParseBotStrategy(name, s)) << name;
        EXPECT_EQ(BotStrategyName(s), name);
    }
    BotStrategy s;
    EXPECT_FALSE(ParseBotStrategy("Smart", s));
}

TEST(Bot, AReportReadsBackAsItWasWritten) {
    const Played& p = FirstHour(BotStrategy::Video);
    EXPECT_EQ(BotReport::FromJson(p.report.ToJson()).ToJson(), p.report.ToJson());
    EXPECT_EQ(BalanceTable({BotReport::FromJson(p.report.ToJson())}), BalanceTable({p.report}));
}

// A truck that comes sooner pays the same boxes: nobody buys delivery levels. Where a
// game-hour takes minutes, the opening quarter: the cheap levels are bought there, so a
// delivery level that looked like a gain would be among them.
TEST(Bot, NoStrategyBuysTheDeliveryTrack) {
    const int minutes = fixture::kSlowBuild ? 15 : 60;
    for (BotStrategy s : {BotStrategy::Saver, BotStrategy::Greedy, BotStrategy::Video, BotStrategy::Smart}) {
        const Played& p = Opening(s, minutes / 60.0);
        for (const auto& row : Rows(p.csv)) EXPECT_EQ(row.at("delivery"), 0) << BotStrategyName(s) << " minute " << row.at("minute");
        EXPECT_GT(p.report.purchases, minutes * 5 / 6) << BotStrategyName(s);
        EXPECT_FALSE(p.report.stalled) << BotStrategyName(s) << ": " << p.report.stallReason;
    }
}

// Once the time boost's credit falls under 20 hours (at about hour 4) the video player
// tops it up; whatever the window answers, it goes on buying. Its videos take no time
// here, so it reaches the time boost between the boosters' videos. Where a game-hour
// takes minutes, the credit runs down while the game is away instead: a first session
// tops it up, the second starts 4.8 hours later with less than 20 hours left.
TEST(Bot, TheVideoPlayerStillBuysAfterItsFourthHour) {
    BotOptions o;
    o.strategy = BotStrategy::Video;
    o.videoSeconds = 0;
    o.dt = 0.2f;  // coarse frames: the credit runs on the clock, whatever the frame
    if (fixture::kSlowBuild) {
        o.sessions = {5, 20};
        o.hours = 4.8 + 20.0 / 60;
        int openings = 0;
        bool open = false;
        const Played p = Play(o, nullptr, [&](engine::Runtime& rt) {
            const engine::GameObject* window = rt.scene().Find("Canvas/TimeBoost/Window");
            const bool now = window && window->activeInHierarchy();
            if (now && !open) ++openings;
            open = now;
        });
        const auto rows = Rows(p.csv);
        EXPECT_EQ(p.report.sessions, 2);
        // Topped up again in the second session, in a few openings of the window (a
        // player who opens and closes it at every decision opens it hundreds of times).
        EXPECT_GT(Boosters::UITimeBehaviorBoost::totalSecons, 20 * 3600);
        EXPECT_LE(openings, 8);
        const double second = 4.8 * 60;
        EXPECT_LT(Bought(AtMinute(rows, second + 1)), Bought(AtMinute(rows, second + 10)));
        EXPECT_LT(Bought(AtMinute(rows, second + 10)), Bought(rows.back()));
        EXPECT_FALSE(p.report.stalled) << p.report.stallReason;
        return;
    }
    o.hours = 8;
    const Played p = Play(o);
    const auto rows = Rows(p.csv);
    EXPECT_LT(Bought(AtMinute(rows, 240)), Bought(AtMinute(rows, 480)));
    EXPECT_LT(Bought(AtMinute(rows, 360)), Bought(AtMinute(rows, 480)));
    EXPECT_FALSE(p.report.stalled) << p.report.stallReason;
}

// A window whose button never answers (pressable or not, it does nothing): the video
// player backs off instead of looping.
TEST(Bot, ATimeBoostThatNeverAnswersDoesNotHoldTheVideoPlayer) {
    int openings = 0;
    bool open = false;
    BotOptions o;
    o.strategy = BotStrategy::Video;
    o.hours = 1;
    o.videoSeconds = 0;
    const Played p = Play(o, nullptr, [&](engine::Runtime& rt) {
        if (engine::GameObject* boost = rt.scene().Find("Canvas/TimeBoost/Window/Body/Boost"))
            boost->GetComponent<engine::Button>()->RemoveAllListeners();
        const engine::GameObject* window = rt.scene().Find("Canvas/TimeBoost/Window");
        const bool now = window && window->activeInHierarchy();
        if (now && !open) ++openings;
        open = now;
    });
    EXPECT_FALSE(p.report.stalled) << p.report.stallReason;
    // Tried after 1, 2, 4, ... minutes: a handful of times in an hour.
    EXPECT_GE(openings, 3);
    EXPECT_LE(openings, 8);
    const auto rows = Rows(p.csv);
    EXPECT_LT(Bought(AtMinute(rows, 30)), Bought(AtMinute(rows, 60)));
}

// A panel that never closes, whatever the bot presses: it is left alone for a while, and
// the bot buys behind it.
TEST(Bot, APanelThatNeverClosesDoesNotHoldAPlayer) {
    BotOptions o;
    o.strategy = BotStrategy::Greedy;
    o.hours = 24;
    o.sessions = {3, 10};
    const Played p = Play(o, nullptr, [](engine::Runtime& rt) {
        for (const char* button : {"Canvas/PanelOfflineEarnings/Body/Simple", "Canvas/PanelOfflineEarnings/Body/Ads"})
            if (engine::GameObject* b = rt.scene().Find(button)) b->GetComponent<engine::Button>()->RemoveAllListeners();
    });
    EXPECT_FALSE(p.report.stalled) << p.report.stallReason;
    EXPECT_EQ(p.report.offlineCoins, 0);
    // The third session, 16 hours in: the panel is open from its start, and levels rise.
    const auto rows = Rows(p.csv);
    EXPECT_LT(Bought(AtMinute(rows, 16 * 60 + 1)), Bought(rows.back()));
}

TEST(Bot, APlantedLiveLockIsReportedAsStalled) {
    const Played p = Play(BotStrategy::Fidget, 0.1);
    EXPECT_TRUE(p.report.stalled);
    EXPECT_NE(p.report.stallReason.find("the same presses repeat with no effect"), std::string::npos) << p.report.stallReason;
    EXPECT_NE(p.report.stallReason.find("PanelUpdateDelivery/Body/Close"), std::string::npos) << p.report.stallReason;
    // Found within its minute of futile decisions.
    EXPECT_LE(p.report.stalledAt, 120);
}

TEST(Bot, APlayerWhoStopsBuyingIsReportedAsStalled) {
    BotOptions o;
    o.strategy = BotStrategy::Idle;
    o.hours = 0.3;
    o.stallSeconds = 600;
    const Played p = Play(o);
    EXPECT_TRUE(p.report.stalled);
    EXPECT_NE(p.report.stallReason.find("no purchase for"), std::string::npos) << p.report.stallReason;
    EXPECT_GE(p.report.stalledAt, 600);
    EXPECT_LE(p.report.stalledAt, 700);
    // The same time with a player who buys: nothing to report.
    o.strategy = BotStrategy::Saver;
    EXPECT_FALSE(Play(o).report.stalled);
}

// The saver saves for the next floor only once it is within half an hour; until then it
// upgrades, and it never sits on coins it cannot use.
TEST(Bot, TheSaverUpgradesWhileTheFloorIsFarAndSavesWhenItIsNear) {
    BotOptions o;
    o.strategy = BotStrategy::Saver;
    o.hours = 10.0 / 60;
    // Eight floors at level 0 make about 4.4e12 an hour; floor 9 costs 1.79e13, hours away.
    const fixture::SavedGame far{std::vector<int>(8, 0), {}, 0, 1e12};
    const Played a = Play(o, &far);
    auto rows = Rows(a.csv);
    EXPECT_EQ(a.report.floors, 8);
    EXPECT_LT(Bought(rows.front()) + 20, Bought(rows.back()));
    EXPECT_LT(rows.back().at("coins"), 1e12);
    EXPECT_FALSE(a.report.stalled);
    // The same floors with all but a quarter of an hour of floor 9's price saved: it
    // waits for the floor.
    const fixture::SavedGame near{std::vector<int>(8, 0), {}, 0, 1.7e13};
    o.hours = 0.5;
    const Played b = Play(o, &near);
    rows = Rows(b.csv);
    EXPECT_EQ(b.report.floors, 9);
    ASSERT_FALSE(b.report.floorTimes.empty());
    const double opened = b.report.floorTimes.back().second / 60;
    EXPECT_GT(opened, 2);
    EXPECT_EQ(Bought(rows.front()), Bought(AtMinute(rows, opened - 1)));
    EXPECT_LT(Bought(AtMinute(rows, opened + 1)), Bought(rows.back()));
}

TEST(Bot, SessionsPauseTheGameMoveTheClockAndTakeTheOfflineEarnings) {
    BotOptions o;
    o.strategy = BotStrategy::Saver;
    o.hours = 24;
    o.sessions = {4, 10};
    const Played p = Play(o);
    EXPECT_EQ(p.report.sessions, 4);
    EXPECT_NEAR(p.report.playSeconds, 40 * 60, 60);
    EXPECT_NEAR(p.report.seconds, 18 * 3600 + 10 * 60, 60);  // the fourth session starts at 18:00
    EXPECT_GT(p.report.offlineCoins, 0);
    EXPECT_LT(p.report.offlineCoins, p.report.coinsEarned);
    // Rows while playing only, on the player's clock; the first before anything was paid.
    const auto rows = Rows(p.csv);
    EXPECT_EQ(rows.front().at("coins_per_hour"), 0);
    EXPECT_EQ(rows.front().at("purchases"), 0);
    EXPECT_NEAR(static_cast<double>(rows.size()), 41, 4);
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_GT(rows[k].at("minute"), rows[k - 1].at("minute"));
    EXPECT_NEAR(AtMinute(rows, 6 * 60).at("minute"), 6 * 60 + 1, 1);
}

// A video costs the player its time: at 30 s each, two a minute at most.
TEST(Bot, VideosTakeThePlayersTime) {
    BotOptions o;
    o.strategy = BotStrategy::SmartVideo;
    o.hours = 0.25;
    {
        // The SDK is given back as it was: the run's hook does not outlive it.
        Session session({"memory", 1, "complete", false, false});
        Bot(session, o).Run(nullptr);
        EXPECT_EQ(session.sdk().activity().policy, "complete");
        EXPECT_FALSE(session.sdk().activity().presentVideo);
    }
    const Played slow = Play(o);
    EXPECT_GT(slow.report.videos, 3);
    EXPECT_LE(slow.report.videos, 15 * 2);
    o.videoSeconds = 0;
    const Played fast = Play(o);
    EXPECT_GT(fast.report.videos, slow.report.videos);
    EXPECT_FALSE(slow.report.stalled);
}

// The smart player saves for a floor that pays back far sooner than any level, for
// longer than an hour of play: that is no stall, since the model said when it comes.
// Where a game-hour takes minutes, the game starts with all but 1.6 hours of it saved.
TEST(Bot, SavingForWhatTheModelPutsWithinReachIsNoStall) {
    BotOptions o;
    o.strategy = BotStrategy::Smart;
    o.hours = fixture::kSlowBuild ? 2 : 5;
    o.dt = 0.1f;
    // Eight floors at level 0: floor 9 costs 1.79e13 at about 4.4e12 an hour.
    const fixture::SavedGame g{std::vector<int>(8, 0), {}, 0, fixture::kSlowBuild ? 1.1e13 : 0};
    const Played p = Play(o, &g);
    EXPECT_FALSE(p.report.stalled) << p.report.stallReason;
    EXPECT_GE(p.report.floors, 9);
    EXPECT_GT(p.report.longestIdle, 3600);
}
