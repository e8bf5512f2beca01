/*
 * Plays whole games with the bot and checks its report and its minute-by-minute CSV. Play makes a
 * session in memory, runs one strategy for a number of game hours and returns both results;
 * FirstHour keeps one such run per strategy so that several tests can share it. The tests look at
 * progress, sound balances, repeatability and the layout of the CSV and the comparison table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "hosts/headless/Bot.h"
#include "hosts/core/Session.h"

using namespace host;

namespace {

struct Played {
    BotReport report;
    std::string csv;
};

Played Play(BotStrategy strategy, double hours, std::uint64_t seed = 1) {
    Session session({"memory", seed, "complete", false, false});
    BotOptions o;
    o.strategy = strategy;
    o.hours = hours;
    Bot bot(session, o);
    std::ostringstream csv;
    Played p;
    p.report = bot.Run(&csv);
    p.csv = csv.str();
    return p;
}

// The first game hour of each strategy, played once for every test that needs it.
const Played& FirstHour(BotStrategy s) {
    // Filled on first use, so the tests can run in any order or alone. References into a std::map
    // stay valid when other entries are added, so the returned reference is good for the rest of
    // the process.
    static std::map<BotStrategy, Played> runs;
    auto it = runs.find(s);
    if (it == runs.end()) it = runs.emplace(s, Play(s, 1)).first;
    return it->second;
}

// Every number of the CSV's coin and income columns, row by row.
void ExpectSoundColumns(const std::string& csv, const std::string& strategy) {
    std::istringstream in(csv);
    std::string line;
    // Drops the header, which std::stod could not parse.
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string minute, coins, income;
        std::getline(cells, minute, ',');
        std::getline(cells, coins, ',');
        std::getline(cells, income, ',');
        // std::stod accepts "inf" and "nan" without complaint, so the finite check below is what
        // catches them.
        const double c = std::stod(coins), i = std::stod(income);
        EXPECT_TRUE(std::isfinite(c) && c >= 0) << strategy << " minute " << minute << ": coins " << coins;
        EXPECT_TRUE(std::isfinite(i) && i >= 0) << strategy << " minute " << minute << ": income " << income;
        ++rows;
    }
    EXPECT_GE(rows, 61) << strategy;  // minute 0 to 60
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

TEST(Bot, NoStrategyEverShowsANegativeOrNonFiniteBalance) {
    for (BotStrategy s : {BotStrategy::Saver, BotStrategy::Greedy, BotStrategy::Video}) {
        const Played& p = FirstHour(s);
        EXPECT_TRUE(p.report.balanceSound) << BotStrategyName(s);
        ExpectSoundColumns(p.csv, BotStrategyName(s));
        // Each strategy really plays: it buys, and the video one watches.
        EXPECT_GT(p.report.coinsEarned, 0) << BotStrategyName(s);
        EXPECT_GE(p.report.floors, 2) << BotStrategyName(s);
        // The other strategies must report exactly zero videos, or the comparison between
        // strategies would mean little.
        if (s == BotStrategy::Video) EXPECT_GT(p.report.videos, 0);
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
