/*
 * Checks how a floor is paid for, with coins or with a video, and how the tower grows as floors
 * open. A purchase runs in two stages: payment takes the coins, sets pendingFloor and opens the
 * choice, and FinishChoice then clears pendingFloor, raises openFloors and lets the machine start.
 * The tests drive this through the simulated SDK, whose policy decides how a requested video ends.
 * Boot must come first, and frames must run before effects that arrive later can be checked.
 */
#include <gtest/gtest.h>

#include "game/progression/FloorGame.h"
#include "game/core/NumberSystem.h"
#include "game/progression/UISetFloors.h"

namespace {

using fixture::FloorGame;

// Floor 0 open, level 5 (floor 1's offers follow the balance), the given coins.
struct Playing : FloorGame {
    // A new game opens floor 0's choice by the end of its first frame, so it has to be finished
    // here before another floor can be bought. The coins are added last, which lets the tests
    // compare exact balances.
    explicit Playing(double coins, const std::string& policy = "complete", int floorCount = 3) : FloorGame(floorCount, policy) {
        Boot();
        Run(1.f / 60);
        panel->FinishChoice();
        Run(0.1f);
        sm->carArrivalTime->SetEnabled(false);  // no truck adds coins while these tests count them
        lvl->currentLvl = 5;
        Income::I->ChangeCoins(coins);
    }
    double Coins() const { return gm->coins; }
};

// Twenty floors are built so that floor 19 exists. Prices are compared exactly, and the video
// price is the same division by 3: 45000 / 3 = 15000, shown as 15K.
TEST(FloorPrices, EachCoverShowsItsPriceAndTheVideoPrice) {
    FloorGame g(20);
    g.Boot();
    g.Run(1.f / 60);
    struct Row {
        int floor;
        double price;
    };
    const Row rows[] = {{1, 45000}, {2, 675000}, {19, 6.62095562255859e29}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.floor);
        InicCostEmptyFloor& cover = *g.CoverOf(r.floor);
        // Floors above the next one are hidden; their prices are set when they first show.
        if (!cover.gameObject()->activeInHierarchy()) {
            g.Floor(r.floor)->SetActive(true);
            g.Run(1.f / 60);
        }
        EXPECT_EQ(cover.costFloor, r.price);
        EXPECT_EQ(cover.costFloorAds, r.price / 3);
        EXPECT_EQ(cover.textCostFloor->text, NumberSystem::Output(r.price));
        EXPECT_EQ(cover.textCostAdsFloor->text, NumberSystem::Output(r.price / 3));
    }
    EXPECT_EQ(g.CoverOf(1)->textCostFloor->text, "45K");
    EXPECT_EQ(g.CoverOf(1)->textCostAdsFloor->text, "15K");
    // Floor 0 has no price.
    EXPECT_EQ(g.CoverOf(0)->costFloor, 0);
    EXPECT_EQ(g.CoverOf(0)->textCostFloor->text, "");
}

TEST(FloorPurchase, CoinsPayThePriceShowAnInterstitialAndOpenTheChoice) {
    Playing g(50000);
    ASSERT_TRUE(g.Buy(1, "Simple")->interactable);
    // No frame runs between this call and the checks up to the sound, so payment, interstitial and
    // opened panel must all happen inside the call. 50000 - 45000 leaves 5000.
    g.CoverOf(1)->ByFloor(g.Buy(1, "Simple"));
    EXPECT_EQ(g.Calls("showWaterFallInterstitialAd"), 1);
    EXPECT_EQ(g.Coins(), 5000);
    EXPECT_EQ(g.sm->pendingFloor, 1);
    EXPECT_TRUE(g.choice->activeSelf());
    EXPECT_EQ(g.panel->workerMachineryBehavior.get(), g.Machine(1));
    EXPECT_EQ(g.panel->nameUpdate, "FLOOR1");
    EXPECT_EQ(g.rt.audio().played.back().clip, "OpenPanel");

    // Waiting alone must not open the floor: until FinishChoice the machine stays off and the
    // cover stays up.
    g.Run(0.5f);
    EXPECT_FALSE(g.Machine(1)->enabled());
    EXPECT_TRUE(g.Cover(1)->activeSelf());
    g.panel->FinishChoice();
    EXPECT_EQ(g.sm->pendingFloor, -1);
    EXPECT_EQ(g.gm->openFloors, 2);
    // The counters change at once, but the cover and machine are checked only after three frames
    // (0.05 * 60).
    g.Run(0.05f);
    EXPECT_TRUE(g.Machine(1)->enabled());
    EXPECT_FALSE(g.Cover(1)->activeSelf());
    EXPECT_TRUE(g.Floor(2)->activeSelf());
    EXPECT_EQ(g.Coins(), 5000);
}

TEST(FloorPurchase, AVideoPaysAThirdOnlyWhenItCompletes) {
    struct Case {
        std::string policy;
        bool bought;
    };
    for (const Case& c : {Case{"complete", true}, Case{"close", false}, Case{"fail", false}, Case{"none", false}}) {
        SCOPED_TRACE(c.policy);
        // 20000 is too little for the 45000 price but covers the video price, so a completed video
        // leaves 20000 - 15000 = 5000. The other policies must leave the balance and pendingFloor
        // untouched.
        Playing g(20000, c.policy);
        g.CoverOf(1)->OnClick_UnlockForVideo();
        EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
        EXPECT_EQ(g.Calls("showWaterFallInterstitialAd"), 0);
        g.Run(0.5f);
        EXPECT_EQ(g.Coins(), c.bought ? 5000 : 20000);
        EXPECT_EQ(g.choice->activeSelf(), c.bought);
        EXPECT_EQ(g.sm->pendingFloor, c.bought ? 1 : -1);
        EXPECT_EQ(g.Calls("showWaterFallInterstitialAd"), 0);
        if (c.policy == "fail") {
            EXPECT_EQ(g.sdk.toasts, std::vector<std::string>{"暂无广告资源"});
        }
    }
}

TEST(FloorPurchase, AnOutstandingVideoDropsFurtherRequestsForTenSeconds) {
    Playing g(20000, "close");
    g.CoverOf(1)->OnClick_UnlockForVideo();
    g.Run(1);
    g.CoverOf(1)->OnClick_UnlockForVideo();
    EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
    // Run counts whole frames: 60 + 534 = 594, or 9.9 seconds since the first request, so this one
    // is still dropped even though that video was closed. The 12 frames that follow make 10.1
    // seconds, and the next request goes through.
    g.Run(8.9f);
    g.CoverOf(1)->OnClick_UnlockForVideo();
    EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 1);
    g.Run(0.2f);
    g.sdk.policy = "complete";
    g.CoverOf(1)->OnClick_UnlockForVideo();
    EXPECT_EQ(g.Calls("showWaterFallRewardAd"), 2);
    g.Run(0.5f);
    EXPECT_EQ(g.Coins(), 5000);
    EXPECT_TRUE(g.choice->activeSelf());
}

TEST(FloorPurchase, AVideoThatEndsAfterItsFloorWasBoughtWithCoinsBuysNothing) {
    Playing g(50000, "none");
    g.CoverOf(1)->OnClick_UnlockForVideo();
    g.Run(10.5f);  // no answer; the lock reopens
    g.CoverOf(1)->ByFloor(g.Buy(1, "Simple"));
    g.panel->FinishChoice();
    g.Run(0.1f);
    ASSERT_FALSE(g.Cover(1)->activeSelf());
    // Taken after the coin purchase, so any change below can only come from the late report.
    const double coins = g.Coins();
    // Policy "none" never answers, so the completion is queued by hand.
    g.rt.QueueMessage("SDKManager", "onAdComplete", R"({"type":"","param":"101","msg":""})");
    g.Run(0.1f);
    EXPECT_EQ(g.Coins(), coins);
    EXPECT_FALSE(g.choice->activeSelf());
    EXPECT_EQ(g.gm->openFloors, 2);
    EXPECT_EQ(g.sm->pendingFloor, -1);
}

TEST(FloorPurchase, APaidFloorWhoseChoiceWasNotFinishedOpensItsChoiceAtStart) {
    struct Case {
        int pending;
        bool reopens;
    };
    // As after a load with floor 0 open: only the next floor can have been bought.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{-1, false}, Case{0, false}, Case{3, false}}) {
        SCOPED_TRACE(c.pending);
        FloorGame g(3);
        g.Boot();
        g.choice->SetActive(false);  // the load opened floor 0
        g.gm->openFloors = 1;
        g.gm->coins = 7;
        // Set after Boot and before the first frame, where the reopening is decided. With
        // openFloors at 1 only floor 1 qualifies: 0 is already open, 2 skips a floor, and 3 is
        // past the last of three.
        g.sm->pendingFloor = c.pending;
        g.Run(1.f / 60);
        EXPECT_EQ(g.choice->activeSelf(), c.reopens);
        EXPECT_EQ(g.gm->coins, 7);  // paid before the game ended
        if (!c.reopens) continue;
        EXPECT_EQ(g.panel->workerMachineryBehavior.get(), g.Machine(c.pending));
        EXPECT_EQ(g.panel->nameUpdate, "FLOOR" + std::to_string(c.pending));
        g.panel->FinishChoice();
        g.Run(0.1f);
        EXPECT_EQ(g.sm->pendingFloor, -1);
        EXPECT_TRUE(g.Machine(c.pending)->enabled());
        EXPECT_FALSE(g.Cover(c.pending)->activeSelf());
    }
}

TEST(TowerLayout, TheOpenedFloorsPlusTheNextFromTheBottomUp) {
    struct Case {
        int floors, open, shown;
    };
    // The shown count is open + 1, capped at the number of floors: 3 open shows 4, while 7 open in
    // a tower of 3 shows 3.
    const Case cases[] = {{20, 0, 1}, {20, 3, 4}, {20, 19, 20}, {20, 20, 20}, {3, 7, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.floors << " floors, " << c.open << " open");
        FloorGame g(c.floors);
        g.Boot();
        g.gm->openFloors = c.open;
        g.Run(1.f / 60);
        for (int i = 0; i < c.floors; ++i) {
            EXPECT_EQ(g.Floor(i)->activeSelf(), i < c.shown) << i;
            if (i < c.shown) {
                EXPECT_EQ(g.Floor(i)->localPosition().x, 0);
                EXPECT_FLOAT_EQ(g.Floor(i)->localPosition().y, 220.399f * i) << i;
            }
        }
        EXPECT_FLOAT_EQ(g.floors->parent()->sizeDelta.x, 480);
        EXPECT_FLOAT_EQ(g.floors->parent()->sizeDelta.y, 220.399f * c.shown);
        engine::GameObject* content = g.floors->parent()->parent();
        // The content is the tower plus a fixed 966.2249: four floors give 881.596 + 966.2249 =
        // 1847.8209.
        EXPECT_FLOAT_EQ(content->sizeDelta.y, 220.399f * c.shown + 966.2249f);
        EXPECT_EQ(UISetFloors::UIF->contentScroll.get(), content);
    }
}

TEST(TowerLayout, ANewGameIsOneFloorHighInAContentOf1186) {
    FloorGame g(20);
    g.Boot();
    g.Run(1.f / 60);
    EXPECT_NEAR(g.floors->parent()->sizeDelta.y, 220.399, 1e-4);
    EXPECT_NEAR(g.floors->parent()->parent()->sizeDelta.y, 1186.6239, 1e-3);
    g.panel->FinishChoice();
    // No frame runs after FinishChoice, so the content must grow by one floor within that call, to
    // 1407.0229. The tolerance absorbs float rounding against the double literals.
    EXPECT_NEAR(g.floors->parent()->parent()->sizeDelta.y, 1186.6239 + 220.399, 1e-3);
    EXPECT_TRUE(g.Floor(1)->activeSelf());
}

}  // namespace
