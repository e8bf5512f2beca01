#pragma once
// The pieces of the game scene, built in this order by BuildGameScene and then wired.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

namespace engine {
class Animator;
class Image;
class Runtime;
}  // namespace engine

class CarArrivalTime;
class MachineryAcceleration;
class WorkerMachineryBehavior;
class DebugSavePanel;
class GameManager;
class Income;
class Lvl;
class MoveToCoinsTopPanel;
class SaveManager;
class SoundManager;
class Tutorial;
class UIGetBonusCoins;
class UIUpdateBehavior;
class UpdateData;

namespace scene {

// Scene values.
inline constexpr int kOpenFloorEachAmountLvl = 5;
inline constexpr int kAdsFloorDivider = 3;
inline constexpr int kMaxLvl = 1000;
inline constexpr int kFloorCount = 20;
inline constexpr float kFloorHeight = 220.399f;
inline constexpr float kTowerWidth = 480;
// Content of the scroll view beyond the floors: the ground with storage and truck below,
// sky above.
inline constexpr float kContentExtra = 966.2249f;
inline constexpr float kGroundHeight = 260;
// The HUD: the coins, level and settings bar over the booster dock, on top of the
// canvas. The tower's view starts below it, so nothing of the tower is ever under it.
inline constexpr float kHudBarHeight = 88;
inline constexpr float kDockHeight = 80;
inline constexpr float kHudHeight = kHudBarHeight + kDockHeight + 2;
inline constexpr float kCanvasTop = 480;
inline constexpr float kViewTop = kCanvasTop - kHudHeight;
inline constexpr float kViewHeight = kViewTop + kCanvasTop;
inline constexpr float kHudBarY = kCanvasTop - kHudBarHeight / 2;
inline constexpr float kDockY = kCanvasTop - kHudBarHeight - kDockHeight / 2;

// What the builders hand to each other for the wiring.
struct Built {
    engine::GameObject* canvas = nullptr;
    GameManager* gameManager = nullptr;
    UpdateData* updateData = nullptr;
    SaveManager* saveManager = nullptr;
    Income* income = nullptr;
    SoundManager* soundManager = nullptr;
    Lvl* lvl = nullptr;
    Tutorial* tutorial = nullptr;
    UIUpdateBehavior* floorPanel = nullptr;
    UIUpdateBehavior* deliveryPanel = nullptr;
    UIGetBonusCoins* offlineEarnings = nullptr;
    UIGetBonusCoins* bonusLvlUp = nullptr;
    MoveToCoinsTopPanel* rewardPanel = nullptr;
    DebugSavePanel* debugSavePanel = nullptr;
    CarArrivalTime* carArrivalTime = nullptr;
    engine::GameObject* panelChooseItem = nullptr;
    engine::GameObject* rootFloors = nullptr;
    engine::GameObject* lift = nullptr;
    engine::GameObject* scrollView = nullptr;
};

// The hub object with the start-up, the tables, the save and the coin display.
void BuildGameManager(engine::Runtime& rt, Built& b);
void BuildSoundManager(engine::Runtime& rt, Built& b);
// Music, settings, reminders (scene/Shell.cpp): the objects outside the canvas, then
// the settings button, the settings, rating and test panels, once the canvas is built.
void BuildShell(engine::Runtime& rt, Built& b);
void BuildShellPanels(Built& b);
// The shell's state for the headless dump: toggles, volumes, the rating answer, the code.
void DumpShellState(nlohmann::json& state);
// The bridge to the ad and pay SDK.
void BuildSdkManager(engine::Runtime& rt);
// Coins, income and the level display.
void BuildHud(Built& b);
// The scroll view with the ground (storage, lift, truck, delivery service) and the floors.
void BuildTower(Built& b);
// Upgrade, choice, bonus, reward and debug panels, and the tutorial's hints.
void BuildPanels(Built& b);
// The tutorial with its hints and the tower's scroll arrows (scene/TutorialHints.cpp).
void BuildTutorialHints(Built& b);
// One upgrade panel (scene/UpgradePanel.cpp); rows: 2 for a floor, 1 for delivery.
UIUpdateBehavior* BuildUpgradePanel(Built& b, const std::string& name, const std::string& tag, int rows);
// The product, worker and wall choice (scene/Choice.cpp), with the tick mark "Daw".
void BuildChoicePanel(Built& b);
// The press handlers that open the upgrade panels, once both exist.
void WireUpgrades(Built& b);
// The covers' purchases, the floor video routing and the tower layout (scene/Floors.cpp).
void WireFloors(Built& b);
// The animators' states: the level-up arrow's pulse, the markers' bob, buttons held.
void AddMotions(Built& b);

// The production loop (Factory.cpp).
inline constexpr float kTowerHeight = kFloorHeight * kFloorCount;
// One floor's production line, built before the floor's machinery object is.
struct LineParts {
    engine::GameObject* line = nullptr;
    engine::GameObject* machine = nullptr;
    engine::GameObject* boxes = nullptr;
    engine::Animator* belt = nullptr;
    engine::Animator* packer = nullptr;
    engine::Image* worker = nullptr;
    MachineryAcceleration* machineBar = nullptr;
    MachineryAcceleration* conveyorBar = nullptr;
};
LineParts BuildLine(engine::GameObject* floor);
// Points the floor's behaviour at its line and binds the line's touch controls.
void WireLine(WorkerMachineryBehavior& machinery, const LineParts& parts);
// The box and income-label templates.
void BuildTemplates(Built& b);
// The shared lift with its box root (sets b.lift); needs the ground's storage and the floors.
void BuildLift(engine::GameObject* content, float towerBottom, Built& b);
// The truck, its dock and end point, the manager and the countdown.
void BuildDelivery(engine::GameObject* ground, Built& b);
void BuildClouds(engine::GameObject* view);
// Needs the HUD's coin counter.
void BuildRewardPanel(Built& b);
// The statistics with their panel and the HUD's button that opens it (scene/Statistics.cpp).
void BuildStatisticsPanel(Built& b);
// Its entry on the settings panel, once that is built.
void AddStatisticsEntry(Built& b);
void BuildEffects(Built& b);

}  // namespace scene
