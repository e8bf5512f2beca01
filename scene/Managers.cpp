/*
 * Creates the scene's manager objects, which live outside the canvas, and fills them with their
 * sprites, sounds and scene values. What later builders need is left in Built: BuildHud writes its
 * labels into b.income, and BuildShellPanels uses the game, save and sound managers. The managers
 * therefore have to be built before the HUD and the panels.
 */
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartUp.h"
#include "game/core/Income.h"
#include "game/core/ProductDataProfit.h"
#include "game/persistence/SaveManager.h"
#include "game/shell/SoundManager.h"
#include "game/upgrades/UpdateData.h"
#include "scene/Build.h"
#include "scene/Parts.h"

namespace scene {

void BuildGameManager(engine::Runtime& rt, Built& b) {
    // The first object of the scene, with the start-up as its first component: its
    // scene-start step runs before every other one.
    engine::GameObject* obj = rt.scene().Create("GameManager");
    obj->AddComponent<GameStartUp>();
    b.gameManager = obj->AddComponent<GameManager>();
    b.updateData = obj->AddComponent<UpdateData>();
    b.saveManager = obj->AddComponent<SaveManager>();
    obj->AddComponent<ProductDataProfit>();
    // Income sits on a child object of its own, not among the hub's components.
    b.income = rt.scene().Create("Income", obj)->AddComponent<Income>();

    UpdateData& ud = *b.updateData;
    ud.adsFloorDivider = kAdsFloorDivider;
    ud.openFloorEachAmountLvl = kOpenFloorEachAmountLvl;
    // Product sprites are named by their index, which the profit table is keyed by.
    for (int i = 0; i < 40; ++i) ud.products.push_back(Sprite(std::to_string(i)));
    // Workers and walls are held by position, so workers[3] is "worker3". The loops have to run in
    // number order to keep index and sprite name in step.
    for (int i = 0; i < 6; ++i) ud.workers.push_back(Sprite("worker" + std::to_string(i)));
    for (int i = 0; i < 6; ++i) ud.walls.push_back(Sprite("wall" + std::to_string(i)));

    GameManager& gm = *b.gameManager;
    gm.speedBoost = 1;
    gm.profitBoost = 1;
    gm.carForInicUpdatePanel = Sprite("truck");
    // The upgrade and HUD sets share the green art but are separate fields, so one can get other
    // art without touching the other. The grey pair exists for the HUD set only.
    gm.basicSpriteUpgrade = Sprite("button_green");
    gm.pressedSpriteUpgrade = Sprite("button_green_pressed");
    gm.basicSpriteHudUpgrade = Sprite("button_green");
    gm.basicPressedSpriteHudUpgrade = Sprite("button_green_pressed");
    gm.notCoinsSpriteHudUpgrade = Sprite("button_grey");
    gm.pressedNotCoinsSpriteHudUpgrade = Sprite("button_grey_pressed");
    gm.setAnimatorWorker = "Worker";
}

void BuildSoundManager(engine::Runtime& rt, Built& b) {
    engine::GameObject* obj = rt.scene().Create("SoundManager");
    // BuildShellPanels takes this source from the SoundManager's object as the settings' soundsAS,
    // so the two components have to stay on one object.
    obj->AddComponent<engine::AudioSource>();
    SoundManager& sm = *obj->AddComponent<SoundManager>();
    sm.OpenPanel = Clip("OpenPanel");
    sm.ClosePanel = Clip("ClosePanel");
    sm.ButtonClick = Clip("ButtonClick");
    sm.OnLevelUp = Clip("OnLevelUp");
    sm.NotEnough = Clip("NotEnough");
    sm.BoosterActivated = Clip("BoosterActivated");
    sm.OnUpgrade = Clip("OnUpgrade");
    sm.OnFloorUnlocked = Clip("OnFloorUnlocked");
    sm.OnGotMoneyFromTruck = Clip("OnGotMoneyFromTruck");
    // The level display in BuildHud has a source of its own with this same clip.
    sm.RateMePanelAppear = Clip("RateMePanelAppear");
    sm.GetCoinsReward = Clip("GetCoinsReward");
    sm.OnVideoWatched = Clip("OnVideoWatched");
    b.soundManager = &sm;
}

// Takes no Built, as no later builder is handed a pointer to this object.
void BuildSdkManager(engine::Runtime& rt) {
    // The SDK's reports are addressed to this object by name; the bridge names it so.
    rt.scene().Create("SDKManager")->AddComponent<AdsMgr>();
}

}  // namespace scene
