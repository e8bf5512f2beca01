#include "game/tutorial/Tutorial.h"

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/upgrades/UIUpdateBehavior.h"

engine::GameObject* Tutorial::Hint() const {
    auto index = static_cast<std::size_t>(currentStep);
    return index < ObjectStep.size() ? ObjectStep[index].get() : nullptr;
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
    if (currentStep == Step::Welcome) Invoke([this] { ActiveFinger(); }, 10);
    currentStep = static_cast<Step>(static_cast<int>(currentStep) + 1);
    finished = currentStep == Step::FinishTutorial;
    engine::Runtime::Current().store().SetInt("TutorialStep", static_cast<int>(currentStep));
    CheckStateGameDependTutorial();
}

void Tutorial::CheckStateGameDependTutorial() {
    if (currentStep != Step::Welcome) engine::Time::SetTimeScale(1);
    if (currentStep == Step::Welcome) LaunchStep();
    openScroll = currentStep > Step::ButtonUpgradeFloor;
    if (auto* scroll = scrollGame.get()) scroll->SetEnabled(openScroll);
    if (auto* arrows = arrowsButtonsScroll.get()) arrows->SetActive(openScroll);
}

void Tutorial::ActiveFinger() {
    if (auto* finger = fingerAnimation.get()) finger->SetActive(true);
}
