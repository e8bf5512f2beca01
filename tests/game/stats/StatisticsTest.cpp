/*
 * Runs a small booted game with the statistics component attached and checks its counters, its
 * income samples and the chart drawn from them. Game events reach the counters through static
 * calls or through changes of coins; a change of coins also saves, and the tests then read the
 * stored text back or boot a second game on the same store. The store and clock go in before the
 * component is added, and the component before the boot. The static calls count into the
 * statistics of the current runtime, so the order in which games are made matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Store.h"
#include "game/GameFixture.h"
#include "game/stats/Statistics.h"
#include "tests/support/RefusingStore.h"

using fixture::MiniGame;

namespace {

using WatchedStore = fixture::RefusingStore;

struct Game : MiniGame {
    Statistics* stats = nullptr;
    explicit Game(std::shared_ptr<engine::Store> store) {
        rt.SetStore(store);
        rt.SetClock(std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10)));
        // Written on each construction, even over an earlier save. Only these four records are
        // reset: statistics already in the store stay, which lets a test preset them or carry them
        // into a second game.
        for (auto [k, v] : {std::pair{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}})
            store->SetString(k, v);
        stats = gm->gameObject()->AddComponent<Statistics>();
        Boot();
    }
    // Unscaled seconds of play, a frame at a time.
    void Play(double seconds, float dt = 0.5f) {
        // Only frame time passes here; the fake clock stands still.
        for (double t = 0; t < seconds; t += dt) rt.Step(dt);
    }
};

}  // namespace

TEST(Statistics, WrittenByTheSaveInItsTransactionAndRefusedWithIt) {
    auto store = std::make_shared<WatchedStore>();
    Game g(store);
    Income::I->ChangeCoins(100);
    EXPECT_EQ(store->GetString("StatsCoinsEarned"), "100");
    // The store after one accepted save, to compare with what is left after a refused one.
    const auto saved = store->Entries();

    store->refuse = true;
    // Counted from here, since the constructor above writes its records straight to the store.
    store->writesOutside = 0;
    Statistics::BoxMade();
    Statistics::Delivered(12.5);
    Income::I->ChangeCoins(50);
    EXPECT_EQ(g.stats->coinsEarned, 150);
    EXPECT_EQ(store->Entries(), saved);  // the refused save took its statistics with it
    EXPECT_EQ(store->writesOutside, 0);

    store->refuse = false;
    // This save is accepted and also carries what was counted during the refusal: 100 + 50 coins,
    // one box and one delivery.
    Income::I->ChangeCoins(-30);  // spending earns nothing
    EXPECT_EQ(store->GetString("StatsCoinsEarned"), "150");
    EXPECT_EQ(store->GetString("StatsBoxes"), "1");
    EXPECT_EQ(store->GetString("StatsDeliveries"), "1");
    EXPECT_EQ(store->GetString("StatsBestIncome"), "12.5");
    EXPECT_EQ(store->writesOutside, 0);
}

TEST(Statistics, ReadBackAtStartAndZeroForOldSavesAndUnreadableValues) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> stored;
        double play, coins, best;
        std::int64_t deliveries, videos;
        std::vector<double> hour;
    };
    // A bad single value reads as zero, while a bad entry in a list is dropped alone: "1,x,-2,4"
    // keeps 1 and 4.
    const Case cases[] = {
        {"an old save", {}, 0, 0, 0, 0, 0, {}},
        {"a save with statistics",
         {{"StatsPlayTime", "3725.5"}, {"StatsCoinsEarned", "1e+20"}, {"StatsDeliveries", "42"}, {"StatsVideos", "3"},
          {"StatsBestIncome", "7.25"}, {"StatsHour", "1,2,3"}},
         3725.5, 1e20, 7.25, 42, 3, {1, 2, 3}},
        {"unreadable values",
         {{"StatsPlayTime", "-5"}, {"StatsCoinsEarned", "nan"}, {"StatsDeliveries", "many"}, {"StatsVideos", "-1"},
          {"StatsBestIncome", "inf"}, {"StatsHour", "1,x,-2,4"}},
         0, 0, 0, 0, 0, {1, 4}},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<engine::MemoryStore>();
        for (auto& [k, v] : c.stored) store->SetString(k, v);
        Game g(store);
        EXPECT_EQ(g.stats->playSeconds, c.play) << c.name;
        EXPECT_EQ(g.stats->coinsEarned, c.coins) << c.name;
        EXPECT_EQ(g.stats->bestIncome, c.best) << c.name;
        EXPECT_EQ(g.stats->deliveries, c.deliveries) << c.name;
        EXPECT_EQ(g.stats->videosWatched, c.videos) << c.name;
        EXPECT_EQ(std::vector<double>(g.stats->hour.begin(), g.stats->hour.end()), c.hour) << c.name;
        EXPECT_EQ(g.gm->openFloors, 1) << c.name;  // the game itself loads as before
    }
}

TEST(Statistics, SamplesTheIncomeOnceAMinuteForAnHourAndEveryQuarterForADay) {
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store);
    // No truck: the income stays what the test sets.
    g.sm->carArrivalTime->SetEnabled(false);
    g.car->SetEnabled(false);
    g.gm->offlineEarningsOneSecond = 5;
    g.Play(59);
    EXPECT_TRUE(g.stats->hour.empty());
    g.Play(2);
    ASSERT_EQ(g.stats->hour.size(), 1u);
    EXPECT_EQ(g.stats->hour.back(), 5);
    g.gm->offlineEarningsOneSecond = 9;
    // 7261 seconds played in all: 121 whole minutes push the early sample of 5 out of the hour,
    // and eight whole quarters of 900 seconds have passed.
    g.Play(2 * 3600, 5);
    EXPECT_EQ(g.stats->hour.size(), Statistics::kHourSamples);  // the last hour only
    EXPECT_EQ(g.stats->hour.front(), 9);
    EXPECT_EQ(g.stats->day.size(), 8u);
    // A restart goes on with the stored samples, on the same grid.
    Income::I->ChangeCoins(1);
    // The change of one coin has just saved the samples.
    Game again(store);
    EXPECT_EQ(again.stats->hour.size(), Statistics::kHourSamples);
    EXPECT_EQ(again.stats->day.size(), 8u);
}

TEST(StatisticsPanel, BarsShowTheSamplesAgainstTheirLargestNewestRightmost) {
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store);
    g.stats->hour = {1, 2, 4};
    engine::GameObject* panelObj = g.rt.scene().Create("Stats");
    // Inactive while its bars and label are attached; the test calls Refresh itself.
    panelObj->SetActive(false);
    auto* panel = panelObj->AddComponent<StatisticsPanel>();
    for (int i = 0; i < 5; ++i)
        panel->hourBars.emplace_back(g.rt.scene().Create("Bar", panelObj)->AddComponent<engine::Image>());
    panel->hourTop = g.rt.scene().Create("Top", panelObj)->AddComponent<engine::Text>();
    panel->Refresh();
    // Three samples on five bars leave the two leftmost empty; the rest are 1/4, 2/4 and 4/4.
    const float expected[] = {0, 0, 0.25f, 0.5f, 1};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(panel->hourBars[i]->fillAmount(), expected[i]) << i;
    EXPECT_EQ(panel->hourTop->text, "4/秒");
    // More samples than bars: the newest fill the chart.
    g.stats->hour = {8, 1, 2, 4, 8, 2};
    panel->Refresh();
    // The oldest sample, the first 8, has no bar. The other five are divided by 8, so 1 fills
    // 0.125.
    const float newest[] = {0.125f, 0.25f, 0.5f, 1, 0.25f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(panel->hourBars[i]->fillAmount(), newest[i]) << i;
}

// The statistics belong to the runtime whose game made them: a second game in the same
// process (a restart, another test) neither sees nor counts into the first one's.
TEST(Statistics, EachRuntimeCountsIntoItsOwn) {
    Game first(std::make_shared<engine::MemoryStore>());
    Statistics::BoxMade();
    EXPECT_EQ(first.stats->boxesMade, 1);
    {
        // A plain game without the statistics component, so the current runtime has none while it
        // lives.
        MiniGame second;
        second.Boot();
        EXPECT_EQ(Statistics::S.get(), nullptr);
        Statistics::BoxMade();  // nothing lives here to count it
        Income::I->ChangeCoins(40);
    }
    // The second game took over as the current runtime; the first must be made current again
    // before S finds its statistics.
    first.rt.MakeCurrent();
    EXPECT_EQ(Statistics::S.get(), first.stats);
    EXPECT_EQ(first.stats->boxesMade, 1);
    EXPECT_EQ(first.stats->coinsEarned, 0);
}
