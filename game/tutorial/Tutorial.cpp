#include "game/tutorial/Tutorial.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/boosters/BoosterBase.h"
#include "game/core/GameManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/upgrades/UIUpdateBehavior.h"

namespace {
bool Shows(const engine::Image* tab) { return tab && tab->spriteName().find("pressed") != std::string::npos; }
}  // namespace

engine::GameObject* Tutorial::Hint() const {
    auto index = static_cast<std::size_t>(currentStep);
    return index < ObjectStep.size() ? ObjectStep[index].get() : nullptr;
}

void Tutorial::StoreStep() { engine::Runtime::Current().store().SetInt(storekeys::kTutorialStep, static_cast<int>(currentStep)); }

void Tutorial::Start() {
    GameManager& gm = *GameManager::GM;
    engine::Store& store = engine::Runtime::Current().store();
    // Whoever has an open floor has played: the tutorial never comes back.
    if (gm.openFloors > 0) store.SetInt(storekeys::kTutorialStep, static_cast<int>(Step::FinishTutorial));
    engine::Time::SetTimeScale(0);
    // A stored step outside the steps (a foreign or damaged store) restarts the tutorial.
    int stored = store.GetInt(storekeys::kTutorialStep);
    if (stored < 0 || stored > static_cast<int>(Step::FinishTutorial)) stored = 0;
    currentStep = static_cast<Step>(stored);
    CheckStateGameDependTutorial();
    finished = currentStep == Step::FinishTutorial;
    if (finished && openPanelEarnings) {
        // The load and the start-up's resume notice have prepared the offer; an offer of
        // nothing (no delivery yet) is not worth a panel.
        engine::GameObject* panel = gm.panelOfflineEarnings.get();
        if (panel->GetComponent<UIGetBonusCoins>()->freeCoins > 0) panel->SetActive(true);
    }
}

void Tutorial::LaunchStep() {
    while (true) {
        if (engine::GameObject* hint = Hint()) hint->SetActive(true);
        if (currentStep != Step::AvailableUpgradeFloor) return;
        engine::GameObject* panel = UIUpdateBehavior::UB->panelUpdate.get();
        if (!panel->activeInHierarchy() || !panel->CompareTag("UpdateFloor")) return;
        // The floor panel is already open: this step is done, show the next at once.
        CheckFinishStep();
        if (currentStep == Step::AvailableUpgradeFloor) return;  // hint hidden by its parent
    }
}

void Tutorial::CheckFinishStep() {
    engine::GameObject* hint = Hint();
    if (!hint || !hint->activeInHierarchy()) return;
    hint->SetActive(false);
    if (currentStep == Step::Welcome) Invoke([this] { ActiveFinger(); }, kFingerDelay);
    currentStep = static_cast<Step>(static_cast<int>(currentStep) + 1);
    finished = currentStep == Step::FinishTutorial;
    StoreStep();
    CheckStateGameDependTutorial();
}

void Tutorial::CheckStateGameDependTutorial() {
    // Past the welcome the game runs at the speed the boosters ask for: a step finished
    // during the production boost keeps it.
    if (currentStep != Step::Welcome) engine::Time::SetTimeScale(Boosters::RunningTimeScale());
    if (currentStep == Step::Welcome) LaunchStep();
    openScroll = currentStep > Step::ButtonUpgradeFloor;
    if (auto* scroll = scrollGame.get()) scroll->SetEnabled(openScroll);
    if (auto* arrows = arrowsButtonsScroll.get()) arrows->SetActive(openScroll);
}

void Tutorial::OnClick_Next_ShowStepDescriptionAndSendFBEvent() {
    engine::GameObject* finger = fingerAnimation.get();
    if (currentStep == Step::ChoiceTypeFloor && Shows(selectWorkerImg.get())) {
        if (finger) finger->SetActive(false);
        stepDescriptionText->text = "接下来，选择一个工人";
        Invoke([this] { ActiveFinger(); }, kFingerDelay);
    }
    if (currentStep == Step::ChoiceTypeFloor && Shows(selectWallsImg.get())) {
        if (finger) {
            finger->SetActive(false);
            // Over the finish button, which sits in the middle.
            finger->SetLocalPosition({0, finger->localPosition().y, 0});
        }
        stepDescriptionText->text = "选择一个风格，按下确认按钮完成选择";
        Invoke([this] { ActiveFinger(); }, kFingerDelay);
    }
}

void Tutorial::ActiveFinger() {
    if (auto* finger = fingerAnimation.get()) finger->SetActive(true);
}
