/*
 * Checks how the end of a rewarded video turns into the reward its type stands for. The fixture
 * starts a running game and hands the manager two coin panels and a booster. A test then names a
 * video type, reports the video as watched or merely closed, and reads the outcome from the game
 * state: reward panel, coin burst, sound, pending floor, booster and coins. The type decides where
 * the reward goes, so it has to be set before either report arrives.
 */
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "game/ads/AdsManager.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/Timer.h"
#include "game/factory/Effects.h"
#include "game/progression/FloorGame.h"

namespace {

// A running game with floor 0 open, the reward routing wired to the two bonus panels,
// a booster and the coin burst. The SDK stays silent: only the routing pays here.
struct Routing : fixture::FloorGame {
    AdsManager* manager = nullptr;
    Boosters::Timer* booster = nullptr;
    engine::ParticleSystem* burst = nullptr;

    Routing() : FloorGame(3, "none") {
        engine::Scene& s = rt.scene();
        engine::GameObject* effects = s.Create("Effects");
        auto* e = effects->AddComponent<Effects>();
        burst = s.Create("CoinEffect", effects)->AddComponent<engine::ParticleSystem>();
        e->coinEffect = burst;
        engine::GameObject* b = s.Create("BoosterProfitValue");
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
        booster = b->AddComponent<Boosters::Timer>();
        b->AddComponent<Boosters::BoosterProfitValue>();
        gm->soundManager->OnVideoWatched = std::make_shared<engine::AudioClip>(engine::AudioClip{"OnVideoWatched", 44100, {}});
        manager = s.Create("AdsManager")->AddComponent<AdsManager>();
        // The manager reaches its reward targets through these three references, so they are set
        // before Boot starts the scene.
        manager->offlineEarnings = offline;
        manager->levelUp = bonus;
        manager->selectedBooster = booster;
        Boot();
        Run(0.1f);
        panel->FinishChoice();
        Run(0.1f);
        sm->carArrivalTime->SetEnabled(false);
        lvl->currentLvl = 5;
        Income::I->ChangeCoins(20000);
        // The four amounts differ, so the coins on the reward panel tell both which panel paid and
        // whether it was the free or the video amount.
        offline->freeCoins = 100;
        offline->adsCoins = 200;
        bonus->freeCoins = 300;
        bonus->adsCoins = 600;
        // Floor 1 remembered for its video, whose answer never comes.
        CoverOf(1)->OnClick_UnlockForVideo();
        Run(0.1f);
    }
    // Visibility is read from the parent of panelReward, not from panelReward itself.
    bool RewardShown() const { return reward->panelReward->gameObject()->parent()->activeSelf(); }
    int Played(const std::string& clip) const {
        int n = 0;
        // The cast is needed because this method is const and audio() is called on a non-const
        // runtime; the list is only read. A matching clip adds 1, another adds 0.
        for (auto& p : const_cast<engine::Runtime&>(rt).audio().played) n += p.clip == clip;
        return n;
    }
};

}  // namespace

TEST(AdsManager, RegistersItselfAndStartsOnOfflineEarnings) {
    Routing r;
    EXPECT_EQ(AdsManager::In.get(), r.manager);
    EXPECT_EQ(r.manager->currentVideoType, VideoType::OfflineEarnings);
    EXPECT_FALSE(r.manager->lookedVideo);
}

// The rows share one game and depend on their order: a refused name must leave the type set by the
// last accepted row. After LEVELUP the next three rows still expect LevelUp, so "2" is not taken
// as an enum number, and a trailing blank is not trimmed away.
TEST(AdsManager, TheVideoTypeIsNamedInAnyCaseAndUnknownNamesAreRefused) {
    Routing r;
    struct Case {
        const char* name;
        VideoType after;
    };
    const Case cases[] = {
        {"reloadboosters", VideoType::ReloadBoosters}, {"LEVELUP", VideoType::LevelUp}, {"Bogus", VideoType::LevelUp},
        {"", VideoType::LevelUp}, {"2", VideoType::LevelUp}, {"UnlockFloor", VideoType::UnlockFloor},
        {"offlineearnings ", VideoType::UnlockFloor}, {"offlineEarnings", VideoType::OfflineEarnings},
    };
    for (const Case& c : cases) {
        r.manager->OnClick_ShowRewardedVideo(c.name);
        EXPECT_EQ(r.manager->currentVideoType, c.after) << '"' << c.name << '"';
    }
    r.manager->ShowRewardedVideo(VideoType::ReloadBoosters);
    EXPECT_EQ(r.manager->currentVideoType, VideoType::ReloadBoosters);
}

// Every type, watched and then closed, or closed without a watch: only the coin panels
// pay on a close alone, and a close after a watch only clears the mark.
TEST(AdsManager, WatchedThenClosedGrantsTheRewardClosedAlonePaysOnlyTheCoinPanelsFreeAmount) {
    struct Case {
        VideoType type;
        bool watched;
        double panelAmount;  // -1: the reward panel stays shut
        bool burst, floorBought, boosterOn;
    };
    const Case cases[] = {
        {VideoType::OfflineEarnings, true, 200, true, false, false},
        {VideoType::OfflineEarnings, false, 100, false, false, false},
        {VideoType::LevelUp, true, 600, true, false, false},
        {VideoType::LevelUp, false, 300, false, false, false},
        {VideoType::UnlockFloor, true, -1, false, true, false},
        {VideoType::UnlockFloor, false, -1, false, false, false},
        {VideoType::ReloadBoosters, true, -1, false, false, true},
        {VideoType::ReloadBoosters, false, -1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.watched ? " watched" : " closed"));
        // A fresh game per row, since a payout changes the coins, floor and booster that the next
        // row compares with their starting values.
        Routing r;
        r.manager->ShowRewardedVideo(c.type);
        if (c.watched) {
            r.manager->OnRewardedVideoWatched();
            EXPECT_TRUE(r.manager->lookedVideo);
        }
        // After a watch the close must not pay again: the offline panel has to stay at 200 and not
        // fall back to its free 100.
        r.manager->OnRewardedVideoClosed();
        EXPECT_FALSE(r.manager->lookedVideo);
        EXPECT_EQ(r.RewardShown(), c.panelAmount >= 0);
        if (c.panelAmount >= 0) {
            EXPECT_DOUBLE_EQ(r.reward->rewardCoins, c.panelAmount);
        }
        EXPECT_EQ(r.burst->isPlaying(), c.burst);
        EXPECT_EQ(r.Played("OnVideoWatched"), c.watched ? 1 : 0);
        // Floor 1 is the one remembered by the fixture; -1 means that no floor is pending.
        EXPECT_EQ(r.sm->pendingFloor, c.floorBought ? 1 : -1);
        EXPECT_EQ(r.booster->state == Boosters::Timer::State::Activated, c.boosterOn);
        // 20000 less 45000 / 3 leaves 5000. An opened coin panel keeps the balance at 20000,
        // because its amount is shown there but not yet added.
        EXPECT_DOUBLE_EQ(r.gm->coins, c.floorBought ? 5000 : 20000);  // a third of floor 1's 45K
    }
}
