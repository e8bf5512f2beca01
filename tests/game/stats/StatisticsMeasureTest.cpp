// What the statistics measure beside the counts: the coins per hour the trucks actually
// paid, the days played, the floors' timeline and the counters of upgrades, boosters and
// pickups, each kept across a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Store.h"
#include "game/GameFixture.h"
#include "game/stats/Statistics.h"

using fixture::MiniGame;

namespace {

const engine::DateTime kMorning = engine::DateTime::FromCivil(2026, 12, 23, 10);

struct Game : MiniGame {
    Statistics* stats = nullptr;
    std::shared_ptr<engine::FakeClock> clock;
    Game(std::shared_ptr<engine::Store> store, engine::DateTime now = kMorning, bool truck = false)
        : clock(std::make_shared<engine::FakeClock>(now)) {
        rt.SetStore(store);
        rt.SetClock(clock);
        if (!store->HasKey("Save"))
            for (auto [k, v] : {std::pair{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}})
                store->SetString(k, v);
        stats = gm->gameObject()->AddComponent<Statistics>();
        Boot();
        // No truck: what is paid is what the test pays.
        if (truck) return;
        sm->carArrivalTime->SetEnabled(false);
        car->SetEnabled(false);
    }
    // Seconds of play, the clock moving with them.
    void Play(double seconds, float dt = 5) {
        for (double t = 0; t < seconds; t += dt) {
            clock->Advance(dt);
            rt.Step(dt);
        }
    }
    // `coins` paid every `every` seconds for `seconds`.
    void Deliver(double coins, double every, double seconds) {
        for (double t = 0; t < seconds; t += every) {
            Statistics::Paid(coins);
            Play(every, static_cast<float>(every));
        }
    }
    void Save() { sm->Save(); }
};

TEST(StatisticsMeasure, CoinsPerHourOfTheLastHourAndDayFromWhatTheTrucksPaid) {
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store);
    // Under a minute measured: no figure yet.
    g.Deliver(100, 5, 55);
    EXPECT_EQ(g.stats->PaidPerHourLastHour(), -1);
    EXPECT_EQ(g.stats->PaidPerHourLastDay(), -1);
    EXPECT_EQ(g.stats->deliveryCoins, 1100);
    // 100 every 5 s is 72000 an hour.
    g.Deliver(100, 5, 2 * 3600 - 55);
    EXPECT_NEAR(g.stats->PaidPerHourLastHour(), 72000, 72000 * 0.01);
    EXPECT_NEAR(g.stats->PaidPerHourLastDay(), 72000, 72000 * 0.01);
    // Three times as much for an hour: the last hour sees it all, the last day the mean.
    g.Deliver(300, 5, 3600);
    EXPECT_NEAR(g.stats->PaidPerHourLastHour(), 216000, 216000 * 0.01);
    EXPECT_NEAR(g.stats->PaidPerHourLastDay(), (2 * 72000 + 216000) / 3.0, 216000 * 0.01);
    EXPECT_EQ(g.stats->hourPaid.size(), Statistics::kHourSamples + 1);
    // Other coins (bonuses, spending) are no delivery.
    const double paid = g.stats->deliveryCoins;
    Income::I->ChangeCoins(1e9);
    Statistics::Paid(-5);
    Statistics::Paid(std::numeric_limits<double>::infinity());
    EXPECT_EQ(g.stats->deliveryCoins, paid);

    // The marks go with the save: a restart measures on.
    g.Save();
    const double hour = g.stats->PaidPerHourLastHour(), day = g.stats->PaidPerHourLastDay();
    Game again(store, g.clock->NowUtc());
    EXPECT_DOUBLE_EQ(again.stats->PaidPerHourLastHour(), hour);
    EXPECT_DOUBLE_EQ(again.stats->PaidPerHourLastDay(), day);
    again.Deliver(300, 5, 600);
    EXPECT_NEAR(again.stats->PaidPerHourLastHour(), 216000, 216000 * 0.01);
}

TEST(StatisticsMeasure, MarksThatAreNoMeasurementAreDropped) {
    struct Case {
        const char* what;
        const char* hour;
        std::size_t kept;
    };
    // Play time 600 s, 5000 paid.
    for (const Case& c : {Case{"none: measured from now", "", 1}, Case{"in order", "0:0,60:100,120:900", 3},
                          Case{"unreadable ones", "0:0,x:1,60:,:5,-1:2,120:900", 2},
                          Case{"going back in time or in coins", "0:0,120:900,60:1000,180:800", 2},
                          Case{"ahead of the totals: from now", "0:0,900:100", 1},
                          Case{"more paid than the total: from now", "0:0,60:9000", 1}}) {
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetString("StatsPlayTime", "600");
        store->SetString("StatsDeliveryCoins", "5000");
        store->SetString("StatsHourPaid", c.hour);
        Game g(store);
        EXPECT_EQ(g.stats->hourPaid.size(), c.kept) << c.what;
        for (std::size_t i = 1; i < g.stats->hourPaid.size(); ++i) {
            EXPECT_GT(g.stats->hourPaid[i].at, g.stats->hourPaid[i - 1].at) << c.what;
            EXPECT_GE(g.stats->hourPaid[i].paid, g.stats->hourPaid[i - 1].paid) << c.what;
        }
        EXPECT_LE(g.stats->hourPaid.back().at, 600) << c.what;
        EXPECT_LE(g.stats->hourPaid.back().paid, 5000) << c.what;
    }
}

TEST(StatisticsMeasure, ADayCountsTheFirstTimeTheGameRunsInIt) {
    auto store = std::make_shared<engine::MemoryStore>();
    {
        Game g(store);
        g.Play(5);
        EXPECT_EQ(g.stats->playDays, 1);
        // Midnight while playing: the next minute's sample counts the new day.
        g.Play(14 * 3600, 60);
        EXPECT_EQ(g.stats->playDays, 2);
        g.Save();
    }
    {
        // Later the same day: nothing more.
        Game g(store, kMorning.AddSeconds(20 * 3600));
        g.Play(120);
        EXPECT_EQ(g.stats->playDays, 2);
        g.Save();
    }
    {
        // The clock set back a week: no day counts, and the day last counted stays.
        Game g(store, kMorning.AddSeconds(-7 * 86400));
        g.Play(120);
        EXPECT_EQ(g.stats->playDays, 2);
        g.Save();
    }
    {
        // Three days on: one more, whatever the days between.
        Game g(store, kMorning.AddSeconds(3 * 86400));
        g.Play(5);
        EXPECT_EQ(g.stats->playDays, 3);
    }
}

TEST(StatisticsMeasure, FloorsTimelineAndCountersGoWithTheSave) {
    auto store = std::make_shared<engine::MemoryStore>();
    {
        Game g(store);
        g.Play(100);
        Statistics::FloorOpened(3);  // a save from before the timeline: floors 1 and 2 unknown
        g.Play(50);
        Statistics::FloorOpened(4);
        Statistics::FloorOpened(0);  // no floor
        Statistics::LevelsBought(10);
        Statistics::LevelsBought(-3);
        Statistics::Boosted(Statistics::Boost::Profit);
        Statistics::Boosted(Statistics::Boost::Profit);
        Statistics::Boosted(Statistics::Boost::Time);
        Statistics::DroneCaught();
        Statistics::WingedBoxCaught();
        Statistics::WingedBoxCaught();
        EXPECT_EQ(g.stats->BoostersUsed(), 2);
        EXPECT_EQ(g.stats->BoosterKindsUsed(), 1);
        g.Save();
    }
    Game g(store);
    EXPECT_EQ(g.stats->floorOpenedAt, (std::vector<double>{-1, -1, 100, 150}));
    EXPECT_EQ(g.stats->levelsBought, 10);
    EXPECT_EQ(g.stats->boosts, (std::array<std::int64_t, 4>{0, 2, 0, 1}));
    EXPECT_EQ(g.stats->dronesCaught, 1);
    EXPECT_EQ(g.stats->wingedBoxes, 2);

    // What the game could not have written reads as nothing known.
    auto odd = std::make_shared<engine::MemoryStore>();
    for (auto [k, v] : {std::pair{"StatsFloorTimes", "5,x,-2,inf,7"}, {"StatsBoosts", "1,-4,z,2,9"},
                        {"StatsDrones", "-1"}, {"StatsWingedBoxes", "lots"}, {"StatsLevelsBought", "1e3"}})
        odd->SetString(k, v);
    Game o(odd);
    EXPECT_EQ(o.stats->floorOpenedAt, (std::vector<double>{5, -1, -1, -1, 7}));
    EXPECT_EQ(o.stats->boosts, (std::array<std::int64_t, 4>{1, 0, 0, 2}));
    EXPECT_EQ(o.stats->dronesCaught, 0);
    EXPECT_EQ(o.stats->wingedBoxes, 0);
    EXPECT_EQ(o.stats->levelsBought, 0);
}

TEST(StatisticsMeasure, EveryTrucksPayoutIsCountedWithItsBoost) {
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store, kMorning, true);
    g.gm->profitBoost = 3;
    const double coins = g.gm->coins;
    g.Play(60, 0.05f);
    ASSERT_GE(g.stats->deliveries, 3);
    // Nothing but the trucks paid.
    EXPECT_DOUBLE_EQ(g.stats->deliveryCoins, g.gm->coins - coins);
    EXPECT_DOUBLE_EQ(g.stats->deliveryCoins, g.stats->coinsEarned);
}

}  // namespace
