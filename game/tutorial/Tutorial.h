#pragma once
#include <vector>

#include "engine/RuntimeLocal.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

// The guided first steps.
// Not complete yet: the step is not restored on the first frame (a new game starts at
// Welcome without freezing time) and the choice hint texts are not switched.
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

    // Shows the hint of the active step.
    void LaunchStep();
    // Completes the active step, only while its hint is shown.
    void CheckFinishStep();
    void ActiveFinger();

private:
    bool openScroll = false;
    void CheckStateGameDependTutorial();
    engine::GameObject* Hint() const;
};
