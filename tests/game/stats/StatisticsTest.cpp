#include <gtest/gtest.h>

#include <limits>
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
        for (auto [k, v] : {std::pair{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}})
            store->SetString(k, v);
        stats = gm->gameObject()->AddComponent<Statistics>();
        Boot();
    }
    // Unscaled seconds of play, a frame at a time.
    void Play(double seconds, float dt = 0.5f) {
        for (double t = 0; t < seconds; t += dt) rt.Step(dt);
    }
};

}  // namespace

TEST(Statistics, WrittenByTheSaveInItsTransactionAndRefusedWithIt) {
    auto store = std::make_shared<WatchedStore>();
    Game g(store);
    Income::I->ChangeCoins(100);
    EXPECT_EQ(store->GetString("StatsCoinsEarned"), "100");
    const auto saved = store->Entries();

    store->refuse = true;
    store->writesOutside = 0;
    Statistics::BoxMade();
    Statistics::Delivered(12.5);
    Income::I->ChangeCoins(50);
    EXPECT_EQ(g.stats->coinsEarned, 150);
    EXPECT_EQ(store->Entries(), saved);  // the refused save took its statistics with it
    EXPECT_EQ(store->writesOutside, 0);

    store->refuse = false;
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
    g.Play(2 * 3600, 5);
    EXPECT_EQ(g.stats->hour.size(), Statistics::kHourSamples);  // the last hour only
    EXPECT_EQ(g.stats->hour.front(), 9);
    EXPECT_EQ(g.stats->day.size(), 8u);
    // A restart goes on with the stored samples, on the same grid.
    Income::I->ChangeCoins(1);
    Game again(store);
    EXPECT_EQ(again.stats->hour.size(), Statistics::kHourSamples);
    EXPECT_EQ(again.stats->day.size(), 8u);
}

TEST(StatisticsPanel, BarsShowTheSamplesAgainstTheirLargestNewestRightmost) {
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store);
    g.stats->hour = {1, 2, 4};
    engine::GameObject* panelObj = g.rt.scene().Create("Stats");
    panelObj->SetActive(false);
    auto* panel = panelObj->AddComponent<StatisticsPanel>();
    for (int i = 0; i < 5; ++i)
        panel->hourBars.emplace_back(g.rt.scene().Create("Bar", panelObj)->AddComponent<engine::Image>());
    panel->hourTop = g.rt.scene().Create("Top", panelObj)->AddComponent<engine::Text>();
    panel->Refresh();
    const float expected[] = {0, 0, 0.25f, 0.5f, 1};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(panel->hourBars[i]->fillAmount(), expected[i]) << i;
    EXPECT_EQ(panel->hourTop->text, "4/秒");
    // More samples than bars: the newest fill the chart.
    g.stats->hour = {8, 1, 2, 4, 8, 2};
    panel->Refresh();
    const float newest[] = {0.125f, 0.25f, 0.5f, 1, 0.25f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(panel->hourBars[i]->fillAmount(), newest[i]) << i;
}

// Counters at their limit stay there: no wrap into negative counts on the panel.
TEST(Statistics, CountersStopAtTheirLimitAndTheCoinsEarnedStayFinite) {
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store);
    g.stats->boxesMade = Statistics::kMaxCount - 1;
    g.stats->deliveries = Statistics::kMaxCount;
    g.stats->videosWatched = Statistics::kMaxCount;
    g.stats->coinsEarned = std::numeric_limits<double>::max();
    for (int i = 0; i < 3; ++i) {
        Statistics::BoxMade();
        Statistics::Delivered(1);
        Statistics::VideoWatched();
        Statistics::Earned(std::numeric_limits<double>::max());
    }
    EXPECT_EQ(g.stats->boxesMade, Statistics::kMaxCount);
    EXPECT_EQ(g.stats->deliveries, Statistics::kMaxCount);
    EXPECT_EQ(g.stats->videosWatched, Statistics::kMaxCount);
    EXPECT_EQ(g.stats->coinsEarned, std::numeric_limits<double>::max());
    const auto rows = StatisticsPanel::Rows(*g.stats);
    EXPECT_EQ(rows[2].second, "1000000000000000");
    EXPECT_EQ(rows[3].second, "1000000000000000");
    // What the save writes reads back as the same counts.
    Income::I->ChangeCoins(1);
    Game again(store);
    EXPECT_EQ(again.stats->boxesMade, Statistics::kMaxCount);
    EXPECT_EQ(again.stats->coinsEarned, std::numeric_limits<double>::max());
}

// Whatever the stored play time and however long a frame, the sampling ends in the frame
// and keeps at most its hour and its day.
TEST(Statistics, SamplingEndsForAnyPlayTimeAndAnyFrame) {
    struct Case {
        const char* name;
        const char* stored;  // StatsPlayTime
        float dt;
        double play;  // after the frame
        std::size_t hour, day;
    };
    const Case cases[] = {
        {"1e18 s stored (beyond any game): read as 0", "1E+18", 0.5f, 0.5, 0, 0},
        {"the limit stored: it stays there", "10000000000", 0.5f, Statistics::kMaxPlaySeconds, 0, 0},
        {"a day in one frame", "0", 86400, 86400, Statistics::kHourSamples, Statistics::kDaySamples},
        {"just before the limit, a long frame", "9999999000", 2000, Statistics::kMaxPlaySeconds, 16, 1},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<engine::MemoryStore>();
        store->SetString("StatsPlayTime", c.stored);
        Game g(store);
        g.rt.Step(c.dt);
        EXPECT_EQ(g.stats->playSeconds, c.play) << c.name;
        EXPECT_EQ(g.stats->hour.size(), c.hour) << c.name;
        EXPECT_EQ(g.stats->day.size(), c.day) << c.name;
    }
    // Even a time where a minute would no longer move the clock (set past the loading
    // checks): play time stops at its limit, the samples due fill the hour once, and no
    // later one falls due.
    auto store = std::make_shared<engine::MemoryStore>();
    Game g(store);
    g.sm->carArrivalTime->SetEnabled(false);
    g.car->SetEnabled(false);
    g.stats->playSeconds = 1e300;
    g.gm->offlineEarningsOneSecond = 5;
    g.rt.Step(0.5f);
    EXPECT_EQ(g.stats->playSeconds, Statistics::kMaxPlaySeconds);
    EXPECT_EQ(g.stats->hour.size(), Statistics::kHourSamples);
    g.gm->offlineEarningsOneSecond = 9;
    g.rt.Step(0.5f);
    EXPECT_EQ(g.stats->hour.size(), Statistics::kHourSamples);
    EXPECT_EQ(g.stats->hour.back(), 5);
}

// The statistics belong to the runtime whose game made them: a second game in the same
// process (a restart, another test) neither sees nor counts into the first one's.
TEST(Statistics, EachRuntimeCountsIntoItsOwn) {
    Game first(std::make_shared<engine::MemoryStore>());
    Statistics::BoxMade();
    EXPECT_EQ(first.stats->boxesMade, 1);
    {
        MiniGame second;
        second.Boot();
        EXPECT_EQ(Statistics::S.get(), nullptr);
        Statistics::BoxMade();  // nothing lives here to count it
        Income::I->ChangeCoins(40);
    }
    first.rt.MakeCurrent();
    EXPECT_EQ(Statistics::S.get(), first.stats);
    EXPECT_EQ(first.stats->boxesMade, 1);
    EXPECT_EQ(first.stats->coinsEarned, 0);
}
