#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

class UIUpdateBehavior;
class SoundManager;
class MoveToCoinsTopPanel;
class DebugSavePanel;
class Tutorial;

// Hub of the game scene: the shared state, the scene's shared references, and the
// start-up that publishes the static slots and builds and loads the game.
class GameManager : public engine::Component {
public:
    static inline engine::RuntimeRef<GameManager> GM;

    engine::Ref<engine::GameObject> liftForAllBoxes;
    engine::Ref<engine::GameObject> panelOfflineEarnings;
    engine::Prefab prefabBox;
    engine::Prefab prefabBoxToCar;
    std::vector<double> storageBoxesProfits;
    double amountBoxesStore = 0;
    double coins = 0;
    double offlineEarningsOneSecond = 0;
    int currentAmountFloors = 0;
    engine::Ref<engine::Text> currentAmountBoxesStore;
    engine::Ref<engine::Text> currentAmountProfit;
    int openFloors = 0;
    engine::Ref<UIUpdateBehavior> uiUpdateBehavior;
    engine::Ref<SoundManager> soundManager;
    float speedBoost = 1;
    float profitBoost = 1;
    engine::Ref<engine::GameObject> rootFloors;
    engine::Ref<engine::GameObject> panelChooseItem;
    engine::SpritePtr carForInicUpdatePanel;
    engine::Ref<MoveToCoinsTopPanel> rewardPanel;
    engine::Ref<DebugSavePanel> debugSavePanel;
    engine::Ref<engine::Image> pressedUpgradeButton;
    engine::SpritePtr basicSpriteUpgrade;
    engine::SpritePtr pressedSpriteUpgrade;
    engine::SpritePtr basicSpriteHudUpgrade;
    engine::SpritePtr basicPressedSpriteHudUpgrade;
    engine::SpritePtr notCoinsSpriteHudUpgrade;
    engine::SpritePtr pressedNotCoinsSpriteHudUpgrade;
    engine::Ref<engine::GameObject> canvas;
    std::string setAnimatorWorker;
    engine::Ref<Tutorial> tutorial;

    // Scene start, run by GameStartUp after Lvl has built its tables.
    void StartUp();
    void Update() override;
    // Bound to a control of the scene.
    void ExitGame();

private:
    // The storage count last formatted, and its text.
    std::optional<double> shownBoxesStore_;
    std::string shownBoxesStoreText_;
};
