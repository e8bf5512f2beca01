#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SaveText.h"
#include "game/progression/Lvl.h"
#include "game/stats/AchievementToast.h"
#include "game/stats/Achievements.h"
#include "game/stats/Statistics.h"
#include "game/upgrades/UpdateData.h"
#include "hosts/core/Session.h"
#include "tests/support/RefusingStore.h"

namespace {

using M = AchievementMetric;

// A saved game of three open floors on its first frame.
struct Game {
    host::Session session;
    explicit Game(std::shared_ptr<engine::Store> store = nullptr)
        : session({"memory", 1, "complete", false, false, store}) {
        engine::Store& s = session.store();
        if (!s.HasKey("Save")) {
            s.SetString("Save", "0=0=0=3,运货=0,FLOOR0=0,FLOOR1=0,FLOOR2=0,");
            s.SetString("Products", "1,2,3,");
            s.SetString("Workers", "0,0,0,");
            s.SetString("Walls", "0,0,0,");
            s.SetInt("Lvl", 1);
            s.SetInt("TutorialStep", 5);
        }
        session.Start();
        session.Step(1.f / 60);
    }
    Achievements& a() { return *Achievements::A; }
    Statistics& stats() { return *Statistics::S; }
};

// Puts a count where the game keeps it: the statistics, the level, the tracks.
void Set(M metric, double v) {
    Statistics& s = *Statistics::S;
    const auto n = static_cast<std::int64_t>(v);
    switch (metric) {
        case M::Floors: GameManager::GM->openFloors = static_cast<int>(v); break;
        case M::PlayerLevel: Lvl::LV->currentLvl = static_cast<int>(v); break;
        case M::TopFloorLevel:
            // Floor 2's track: two floors must be open for it to count.
            UpdateData::updates["FLOOR1"].currentUpdate = std::max(0, static_cast<int>(v) - 1);
            if (v > 1) GameManager::GM->openFloors = std::max(GameManager::GM->openFloors, 2);
            break;
        case M::DeliveryLevel: UpdateData::updates["运货"].currentUpdate = std::max(0, static_cast<int>(v) - 1); break;
        case M::LevelsBought: s.levelsBought = n; break;
        case M::Deliveries: s.deliveries = n; break;
        case M::Boxes: s.boxesMade = n; break;
        case M::CoinsEarned: s.coinsEarned = v; break;
        case M::PlayDays: s.playDays = n; break;
        case M::PlayHours: s.playSeconds = v * 3600; break;
        case M::Videos: s.videosWatched = n; break;
        case M::Boosters: s.boosts = {n, 0, 0, s.boosts[3]}; break;
        case M::BoosterKinds: s.boosts = {n >= 1, n >= 2, n >= 3, s.boosts[3]}; break;
        case M::TimeBoosts: s.boosts[3] = n; break;
        case M::Drones: s.dronesCaught = n; break;
        case M::WingedBoxes: s.wingedBoxes = n; break;
    }
}

// Everything back to a game that has earned nothing: level 1, every track at 1, no floor.
void Reset() {
    for (std::size_t m = 0; m < kAchievementMetrics; ++m) Set(static_cast<M>(m), 0);
    Set(M::PlayerLevel, 1);
    Achievements::A->earned.clear();
}

// Just below a target: one less of a count, a hair less of an amount or of time.
double Below(const Achievement& a) {
    if (a.metric == M::CoinsEarned) return a.target * (1 - 1e-9);
    if (a.metric == M::PlayHours) return a.target - 1.0 / 3600;
    return a.target - 1;
}

TEST(Achievements, FortyOrMoreEachWithItsOwnIdAndGoalAndEveryKindOfProgress) {
    const auto& table = Achievements::Table();
    EXPECT_GE(table.size(), 40u);
    std::set<std::string> ids;
    std::map<M, double> last;
    for (const Achievement& a : table) {
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
        EXPECT_FALSE(std::string(a.title).empty()) << a.id;
        EXPECT_EQ(Achievements::Find(a.id), &a);
        // The goal names its own target, as the game writes it.
        const std::string target = a.metric == M::CoinsEarned ? NumberSystem::Output(a.target)
                                                              : std::to_string(static_cast<long long>(a.target));
        EXPECT_NE(Achievements::Goal(a).find(target), std::string::npos) << a.id << ": " << Achievements::Goal(a);
        EXPECT_EQ(Achievements::Goal(a).find("{}"), std::string::npos) << a.id;
        // Within a kind, each asks more than the one before it.
        if (last.count(a.metric)) {
            EXPECT_GT(a.target, last[a.metric]) << a.id;
        }
        last[a.metric] = a.target;
        EXPECT_GT(a.target, 0) << a.id;
    }
    // Floors, levels, deliveries, boxes, coins, play days, videos, boosters, the drone and
    // the winged box, and the rest of the kinds: each has some.
    EXPECT_EQ(last.size(), kAchievementMetrics);
    EXPECT_EQ(Achievements::Find("nothing"), nullptr);
}

TEST(Achievements, EachIsEarnedWhenTheGameReachesItsTargetAndNotBefore) {
    Game g;
    for (const Achievement& a : Achievements::Table()) {
        Reset();
        Set(a.metric, Below(a));
        g.a().Check();
        EXPECT_FALSE(g.a().Has(a.id)) << a.id << " at " << Below(a);
        EXPECT_NEAR(Achievements::Progress(a, Achievements::Measure()), Below(a) / a.target, 1e-9) << a.id;
        const std::size_t before = g.a().earned.size();
        Set(a.metric, a.target);
        g.a().Check();
        EXPECT_TRUE(g.a().Has(a.id)) << a.id << " at " << a.target;
        EXPECT_EQ(Achievements::Progress(a, Achievements::Measure()), 1) << a.id;
        // Only those of its own kind, up to its target.
        for (std::size_t i = before; i < g.a().earned.size(); ++i) {
            const std::string& id = g.a().earned[i].first;
            const Achievement* e = Achievements::Find(id);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->metric, a.metric) << a.id << " brought " << id;
            EXPECT_LE(e->target, a.target) << a.id << " brought " << id;
        }
    }
}

TEST(Achievements, FloorLevelsCountOnlyOpenFloorsAndShownLevels) {
    Game g;
    Reset();
    Set(M::Floors, 3);
    // A floor that is not open has a track too.
    UpdateData::updates["FLOOR5"].currentUpdate = 500;
    g.a().Check();
    EXPECT_FALSE(g.a().Has("floorLevel10"));
    // Level index 9 shows as level 10.
    UpdateData::updates["FLOOR2"].currentUpdate = 9;
    g.a().Check();
    EXPECT_TRUE(g.a().Has("floorLevel10"));
    EXPECT_FALSE(g.a().Has("floorLevel50"));
}

TEST(Achievements, ProgressTextIsTheCountAgainstTheTargetHeldAtIt) {
    Game g;
    Reset();
    const Achievement& boxes = *Achievements::Find("boxes1000");
    const Achievement& coins = *Achievements::Find("coins1M");
    Set(M::Boxes, 250);
    Set(M::CoinsEarned, 12345);
    EXPECT_EQ(Achievements::ProgressText(boxes, Achievements::Measure()), "250 / 1000");
    EXPECT_EQ(Achievements::ProgressText(coins, Achievements::Measure()), "12K / 1.0M");
    EXPECT_DOUBLE_EQ(Achievements::Progress(boxes, Achievements::Measure()), 0.25);
    Set(M::Boxes, 5000);
    EXPECT_EQ(Achievements::ProgressText(boxes, Achievements::Measure()), "1000 / 1000");
    EXPECT_EQ(Achievements::Progress(boxes, Achievements::Measure()), 1);
}

TEST(Achievements, ToastShowsEachEarnedTitleForThreeSecondsOneAfterTheOther) {
    Game g;
    Reset();
    AchievementToast& toast = *g.a().toast;
    engine::GameObject* body = toast.body.get();
    // The game stands still (nothing else is earned meanwhile); the note's clock is real time.
    engine::Time::SetTimeScale(0);
    Set(M::Deliveries, 100);  // two at once: delivery1 and delivery100
    g.a().Check();
    ASSERT_TRUE(body->activeSelf());
    EXPECT_EQ(toast.title->text, "第一单");
    EXPECT_EQ(toast.waiting().size(), 1u);
    for (int i = 0; i < 170; ++i) g.session.Step(1.f / 60);
    EXPECT_EQ(toast.title->text, "第一单");
    for (int i = 0; i < 20; ++i) g.session.Step(1.f / 60);
    EXPECT_EQ(toast.title->text, "送货员");
    for (int i = 0; i < 190; ++i) g.session.Step(1.f / 60);
    EXPECT_FALSE(body->activeSelf()) << toast.title->text;
    EXPECT_FALSE(toast.showing());
    // Earned once: nothing more to show.
    g.a().Check();
    EXPECT_FALSE(body->activeSelf());
}

TEST(Achievements, KeptInTheSavesTransactionAndReadBackInTheOrderEarned) {
    auto store = std::make_shared<fixture::RefusingStore>();
    {
        Game g(store);
        Reset();
        Set(M::Floors, 3);  // a game that saves
        Set(M::Deliveries, 1);
        g.a().Check();
        Set(M::Drones, 1);
        g.a().Check();
        SaveManager::SM->Save();
        EXPECT_EQ(store->GetString("Achievements"), "floor1:0,floor3:0,delivery1:0,drone1:0,");
        // A refused save takes them with it.
        const std::string kept = store->GetString("Achievements");
        store->refuse = true;
        store->writesOutside = 0;
        Set(M::Videos, 1);
        Statistics::S->playSeconds = 42;
        g.a().Check();
        SaveManager::SM->Save();
        EXPECT_EQ(store->GetString("Achievements"), kept);
        EXPECT_EQ(store->writesOutside, 0);
        store->refuse = false;
        SaveManager::SM->Save();
        EXPECT_EQ(store->GetString("Achievements"), kept + "video1:42,");
    }
    // In the order stored, with a newer build's kept, beside entries the game cannot have
    // written; what the loaded game reaches beyond them (its three floors, the delivery and
    // the video its statistics hold) is earned at its first frame without a note.
    store->SetString("Achievements", "drone1:7,fromANewerBuild:12,:3,broken,video1:x,delivery1:-4,drone1:9,boxes100:20,");
    Game again(store);
    std::vector<std::string> ids;
    for (const auto& [id, at] : again.a().earned) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"drone1", "fromANewerBuild", "boxes100", "floor1", "floor3", "delivery1", "video1"}));
    EXPECT_EQ(again.a().EarnedCount(), 6);
    EXPECT_EQ(again.a().earned[0].second, 7);
    EXPECT_FALSE(again.a().toast->showing());
    SaveManager::SM->Save();
    EXPECT_EQ(store->GetString("Achievements").rfind("drone1:7,fromANewerBuild:12,boxes100:20,floor1:", 0), 0u);
}

TEST(Achievements, ASaveLineCarriesThemToAnotherGame) {
    std::string line;
    {
        Game g;
        Reset();
        Set(M::Floors, 3);
        Set(M::Boxes, 100);
        g.a().Check();
        SaveManager::SM->Save();
        line = savetext::Export(g.session.store());
    }
    auto other = std::make_shared<engine::MemoryStore>();
    std::string error;
    ASSERT_TRUE(savetext::Import(*other, line, error)) << error;
    Game g(other);
    EXPECT_TRUE(g.a().Has("boxes100"));
    // Brought in, not earned now: no note.
    EXPECT_FALSE(g.a().toast->showing());
}

TEST(Achievements, SwitchedOffNoneIsEarnedOrShown) {
    host::SessionOptions options{"memory", 1, "complete", false, false};
    options.achievements = false;
    host::Session session(options);
    session.Start();
    for (int i = 0; i < 60 * 20; ++i) session.Step(1.f / 20);
    Achievements& a = *Achievements::A;
    EXPECT_FALSE(a.enabled());
    Statistics::S->deliveries = 1000;
    for (int i = 0; i < 20; ++i) session.Step(1.f / 20);
    EXPECT_TRUE(a.earned.empty());
    EXPECT_FALSE(a.toast->showing());
}

}  // namespace
