/*
 * Builds the whole game scene headlessly and checks the object tree, the static singletons and the
 * results of button presses. A test makes its own Scene, finds objects by path and reads state
 * through statics such as GameManager::GM, Lvl::LV and UpdateData::UD, so the Scene has to come
 * first. Game time moves only when a test calls Step, which lets some tests look at the state
 * straight after Boot.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animation.h"
#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartUp.h"
#include "game/core/Income.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "scene/GameScene.h"

namespace {

// The constructor stops after Boot without running a frame, so a test that needs first-frame
// behaviour has to call Step itself.
struct Scene {
    engine::Runtime rt;
    Scene() {
        scene::BuildGameScene(rt);
        rt.Boot();
    }
    engine::GameObject* At(const std::string& path) {
        engine::GameObject* o = rt.scene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // ASSERT_NE here returns from this helper only. The calling test is marked as failed but
    // carries on with its next line.
    void Press(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(rt.Press(*o)) << path;
    }
    // The access code on the settings panel's hidden buttons.
    void OpenTestPanel() {
        Press("Canvas/Hud/Settings");
        for (const char* digit : {"Btn2", "Btn2", "Btn1", "Btn1", "Btn3", "Btn3"}) Press(std::string("Canvas/SettingsPanel/Body/") + digit);
    }
};

const char* kFloors = "Canvas/Game/Content/Tower/Floors";

TEST(GameScene, StartUpComesFirstAndTheHubCarriesItsComponents) {
    Scene s;
    engine::GameObject* hub = s.rt.scene().roots().front().get();
    EXPECT_EQ(hub->name, "GameManager");
    // Checks the position, not just the presence: GetComponent would also find a GameStartUp that
    // sits later in the list.
    EXPECT_NE(dynamic_cast<GameStartUp*>(hub->components().front().get()), nullptr);
    EXPECT_NE(hub->GetComponent<UpdateData>(), nullptr);
    EXPECT_NE(hub->GetComponent<SaveManager>(), nullptr);
    // Pointer equality proves that the static refers to the component of this scene, which for
    // Income sits on the hub's first child.
    EXPECT_EQ(Income::I.get(), hub->GetChild(0)->GetComponent<Income>());
    EXPECT_EQ(GameManager::GM.get(), hub->GetComponent<GameManager>());
}

TEST(GameScene, BuildsTheTwentyOneTracksInOrder) {
    Scene s;
    // The delivery track comes first, so floor i has track index i + 1: FLOOR0 is track 1 and
    // FLOOR19 is track 20. The vector comparison fails on a changed order as well as on a missing
    // key.
    std::vector<std::string> expected{"运货"};
    for (int i = 0; i < 20; ++i) expected.push_back("FLOOR" + std::to_string(i));
    EXPECT_EQ(UpdateData::updates.Keys(), expected);
    EXPECT_EQ(GameManager::GM->currentAmountFloors, 20);
    EXPECT_EQ(UpdateData::updates["运货"].glow->gameObject(), s.At("Canvas/Game/Content/Ground/运货"));
}

TEST(GameScene, EveryFloorHasTheLayoutTheBindingReliesOn) {
    Scene s;
    engine::GameObject* root = s.At(kFloors);
    ASSERT_EQ(root->childCount(), 20);
    // The machine and the cover are found by counting from the end, at n - 3 and n - 2. Floor 0
    // supplies n and the others must match it, so a child added to one floor alone would shift
    // these indices.
    const int n = root->GetChild(0)->childCount();
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* floor = root->GetChild(i);
        ASSERT_EQ(floor->childCount(), n) << i;
        engine::GameObject* machine = floor->GetChild(n - 3);
        EXPECT_EQ(machine->name, "FLOOR");
        ASSERT_NE(machine->GetComponent<engine::Button>(), nullptr);
        auto* wmb = machine->GetComponent<WorkerMachineryBehavior>();
        ASSERT_NE(wmb, nullptr);
        // The worker behaviour starts disabled; finishing the first choice enables the one on
        // floor 0.
        EXPECT_FALSE(wmb->enabled());
        EXPECT_NE(wmb->costProductUI->gameObject()->GetChild(0)->GetComponent<engine::Text>(), nullptr);
        EXPECT_NE(machine->GetChild(0)->GetComponent<engine::Image>(), nullptr);
        EXPECT_NE(machine->GetChild(0)->GetComponent<engine::Animator>(), nullptr);
        EXPECT_EQ(machine->GetChild(1)->GetComponent<engine::Text>()->text, "等级 1");

        engine::GameObject* cover = floor->GetChild(n - 2);
        // Children 1 and 2 of the cover are the two offers, told apart by tag. Each needs a Button
        // on itself and an Image on its own second child, so reordering these children breaks the
        // layout.
        EXPECT_EQ(cover->GetChild(1)->tag, "Simple");
        EXPECT_EQ(cover->GetChild(2)->tag, "Ads");
        for (int b = 1; b <= 2; ++b) {
            EXPECT_NE(cover->GetChild(b)->GetComponent<engine::Button>(), nullptr);
            EXPECT_NE(cover->GetChild(b)->GetChild(1)->GetComponent<engine::Image>(), nullptr);
        }
        // The level shown rises by 5 a floor, in step with openFloorEachAmountLvl: floor 1 shows
        // 5, floor 2 shows 10 and floor 19 shows 95.
        EXPECT_EQ(cover->GetChild(3)->GetChild(2)->GetComponent<engine::Text>()->text, "等级 " + std::to_string(5 * i));
        EXPECT_EQ(UpdateData::updates["FLOOR" + std::to_string(i)].glow->gameObject(), machine);
    }
    // Floor 0 has no entry, which leaves 19 of the 20 floors and shifts the index by one:
    // byFloors[0] belongs to floor 1.
    EXPECT_EQ(UpdateData::UD->byFloors.size(), 19u);
    EXPECT_EQ(UpdateData::UD->byAdsFloors.size(), 19u);
}

TEST(GameScene, SceneValuesAndReferences) {
    Scene s;
    EXPECT_EQ(UpdateData::UD->openFloorEachAmountLvl, 5);
    EXPECT_EQ(UpdateData::UD->adsFloorDivider, 3);
    EXPECT_EQ(Lvl::LV->maxLvl, 1000);
    ASSERT_EQ(UpdateData::UD->products.size(), 40u);
    // Each product's name must equal its index, so a swap of two products fails even though the
    // count stays at 40.
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(UpdateData::UD->products[static_cast<std::size_t>(i)], nullptr) << i;
        EXPECT_EQ(UpdateData::UD->products[static_cast<std::size_t>(i)]->name, std::to_string(i));
    }
    EXPECT_EQ(UpdateData::UD->localProducts.size(), 40u);

    GameManager& gm = *GameManager::GM;
    // The references are joined into one condition, so a failure tells that at least one is null
    // but not which.
    EXPECT_TRUE(gm.liftForAllBoxes && gm.panelOfflineEarnings && gm.currentAmountBoxesStore && gm.currentAmountProfit &&
                gm.uiUpdateBehavior && gm.soundManager && gm.rootFloors && gm.panelChooseItem && gm.rewardPanel &&
                gm.debugSavePanel && gm.canvas && gm.tutorial);
    EXPECT_TRUE(gm.carForInicUpdatePanel && gm.basicSpriteHudUpgrade && gm.basicPressedSpriteHudUpgrade &&
                gm.notCoinsSpriteHudUpgrade && gm.pressedNotCoinsSpriteHudUpgrade);
    EXPECT_EQ(gm.speedBoost, 1.f);
    EXPECT_EQ(gm.profitBoost, 1.f);
    EXPECT_TRUE(gm.uiUpdateBehavior->panelUpdate->CompareTag("UpdateFloor"));
    EXPECT_TRUE(s.At("Canvas/PanelUpdateDelivery")->CompareTag("UpdateDelivery"));
    EXPECT_NE(s.rt.scene().Find("SDKManager"), nullptr);
    // The reference is followed from the bonus panel to its text, to show that it points at the
    // headline under that same panel.
    EXPECT_EQ(Lvl::LV->panelBonusLvlUp->GetComponent<UIGetBonusCoins>()->upLvl->gameObject(),
              s.At("Canvas/PanelBonusLvlUp/Body/Headline"));
}

// No slot is pressed on the way, so the pages must accept what they already have selected. The
// first two checks run before any frame.
TEST(GameScene, NewGameWaitsForTheFirstChoice) {
    Scene s;
    EXPECT_TRUE(s.At("Canvas/PanelChooseItem")->activeSelf());
    EXPECT_EQ(s.At("Canvas/Hud/CoinsPanel/Coins")->GetComponent<engine::Text>()->text, "0");
    s.rt.Step(1.f / 60);
    // Through the worker and wall pages to the finish button.
    s.Press("Canvas/PanelChooseItem/Body/Next");
    s.Press("Canvas/PanelChooseItem/Body/Next");
    s.Press("Canvas/PanelChooseItem/Body/Done");
    s.rt.Step(1.f / 60);
    EXPECT_FALSE(s.At(std::string(kFloors) + "/Floor0/Cover")->activeSelf());
    EXPECT_TRUE(s.At(std::string(kFloors) + "/Floor0/FLOOR")->GetComponent<WorkerMachineryBehavior>()->enabled());
    EXPECT_EQ(GameManager::GM->openFloors, 1);
}

TEST(GameScene, DebugGrantsAndLevelJumpsReachTheGame) {
    Scene s;
    s.rt.Step(1.f / 60);  // the welcome shows on the first frame and holds game time still
    s.Press("Canvas/Tutorial/Step0/Card/Start");
    s.OpenTestPanel();
    s.Press("Canvas/TestPanel/Body/Coins0");
    // The balance is compared exactly, while the counter shows the shortened form, 50000 as 50K.
    EXPECT_EQ(GameManager::GM->coins, 5e4);
    EXPECT_EQ(s.At("Canvas/Hud/CoinsPanel/Coins")->GetComponent<engine::Text>()->text, "50K");
    s.Press("Canvas/TestPanel/Body/Lvl5");
    // The button adds five levels to the starting level 1, which gives 6 and passes the threshold
    // of 5 for floor 1.
    EXPECT_EQ(Lvl::LV->currentLvl, 6);
    EXPECT_EQ(s.At("Canvas/Hud/Level/Text")->GetComponent<engine::Text>()->text, "等级 6");
    EXPECT_TRUE(s.At("Canvas/PanelBonusLvlUp")->activeSelf());
    s.Press("Canvas/PanelBonusLvlUp/Body/Simple");
    EXPECT_FALSE(s.At("Canvas/PanelBonusLvlUp")->activeSelf());
    // The bonus comes through the reward panel: paid when its coin reaches the counter.
    EXPECT_TRUE(s.At("Canvas/RewardPanel")->activeSelf());
    s.Press("Canvas/RewardPanel/Background/Close");
    // Ninety frames are 1.5 seconds of game time, enough for the coin to arrive and the bonus to
    // be paid.
    for (int i = 0; i < 90; ++i) s.rt.Step(1.f / 60);
    // The sum is about 88416. EXPECT_DOUBLE_EQ tolerates only rounding error, so any other income
    // during those frames would fail here too.
    EXPECT_DOUBLE_EQ(GameManager::GM->coins, 5e4 + 38415.99738311774);
    // Level 6 opens floor 1's offers; floor 2 waits for level 10.
    EXPECT_TRUE(UpdateData::UD->byFloors[0]->interactable);
    EXPECT_FALSE(UpdateData::UD->byFloors[1]->interactable);
    EXPECT_FALSE(s.At(std::string(kFloors) + "/Floor1/Cover/Lock")->activeSelf());
    EXPECT_TRUE(s.At(std::string(kFloors) + "/Floor2/Cover/Lock")->activeSelf());
}

TEST(GameScene, LevelUpButtonIsWired) {
    Scene s;
    // Sets level 1 with a value of 400, which must make the button interactable. That is asserted
    // first, so a failed press cannot be confused with a button that was never ready.
    Lvl::LV->LoadDataLvl(1, 400);
    ASSERT_TRUE(Lvl::LV->lvlUp->interactable);
    s.Press("Canvas/Hud/Level/LvlUp");
    EXPECT_EQ(Lvl::LV->currentLvl, 2);
}

TEST(GameScene, DumpHoldsTheSharedState) {
    Scene s;
    // The 300 coins lie between the two costs checked below: enough for floor 0 at 50, too few for
    // floor 1 at 45000. No frame runs in between, so the dump has to show the change at once.
    Income::I->ChangeCoins(300);
    nlohmann::json state = scene::DumpGameState();
    EXPECT_EQ(state["GameManager"]["coins"], 300.0);
    EXPECT_EQ(state["Lvl"]["currentLvl"], 1);
    ASSERT_EQ(state["tracks"].size(), 21u);
    EXPECT_EQ(state["tracks"][0]["key"], "运货");
    EXPECT_EQ(state["tracks"][0]["marker"], true);
    EXPECT_EQ(state["tracks"][1]["marker"], true);   // 50 for floor 0
    EXPECT_EQ(state["tracks"][2]["marker"], false);  // 45000 for floor 1
    EXPECT_EQ(state["updates"]["FLOOR19"], 0);
    EXPECT_EQ(state["UpdateData"]["byFloors"].size(), 19u);
    EXPECT_EQ(state["Tutorial"]["currentStep"], 0);
}

}  // namespace
