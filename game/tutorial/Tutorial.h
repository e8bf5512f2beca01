#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/UI.h"

// The guided first steps: a welcome (the game stands still), the first floor's choice,
// opening an upgrade panel, buying an upgrade and the first level-up. Each step has a
// hint object; the reached step is stored, and any open floor at start-up ends it.
class Tutorial : public engine::Component {
public:
    enum class Step : int {
        Welcome = 0,
        ChoiceTypeFloor = 1,
        AvailableUpgradeFloor = 2,
        ButtonUpgradeFloor = 3,
        LvlUp = 4,
        FinishTutorial = 5,
    };

    static inline engine::RuntimeRef<Tutorial> T;
    Step currentStep = Step::Welcome;
    bool finished = false;
    engine::Ref<engine::GameObject> arrowsButtonsScroll;
    std::vector<engine::Ref<engine::GameObject>> ObjectStep;
    engine::Ref<engine::ScrollRect> scrollGame;
    engine::Ref<engine::Text> stepDescriptionText;
    engine::Ref<engine::Image> selectItemImg;
    engine::Ref<engine::Image> selectWorkerImg;
    engine::Ref<engine::Image> selectWallsImg;
    engine::Ref<engine::GameObject> fingerAnimation;
    bool openPanelEarnings = false;
    engine::Ref<engine::GameObject> panelTopLvl;

    // Restores the stored step on the first frame, after the load.
    void Start() override;
    // Shows the hint of the active step.
    void LaunchStep();
    // Completes the active step, only while its hint is shown.
    void CheckFinishStep();
    // The choice panel's next-page button: the hint text follows the page.
    void OnClick_Next_ShowStepDescriptionAndSendFBEvent();
    void ActiveFinger();
    bool scrollOpen() const { return openScroll; }

    static constexpr float kFingerDelay = 10;

private:
    bool openScroll = false;
    void CheckStateGameDependTutorial();
    engine::GameObject* Hint() const;
    void StoreStep();
};
