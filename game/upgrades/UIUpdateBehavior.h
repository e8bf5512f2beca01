#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/UI.h"
#include "game/upgrades/UpdateData.h"

// The upgrade panel of a floor or of the delivery service: the track's level and values,
// the multiplier buttons (named by their level count, 0 for as many as affordable), the
// price of the chosen levels and the buy button, whose face shows whether it is affordable.
class UIUpdateBehavior : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> description;
    std::vector<engine::Ref<engine::Text>> currentData;
    std::vector<engine::Ref<engine::Text>> nextData;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::Button> updateButton;
    std::string nameUpdate;
    double currentCostUpdate = 0;
    UpdateData::Update* updateData = nullptr;
    engine::Ref<engine::GameObject> panelUpdate;
    engine::Ref<engine::Text> currentLvl;
    // The level the chosen count of levels reaches ("→ 48"), empty at the top level.
    engine::Ref<engine::Text> nextLvl;
    engine::Ref<engine::GameObject> objectUpdate;
    static inline engine::RuntimeRef<UIUpdateBehavior> UB;
    int multiplier = 1;
    double costMultiplier = 0;
    engine::Ref<engine::Image> currentUIImageMuliplier;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> productImage;
    std::array<double, 2> oldData{};
    bool animationUpdate = false;
    engine::Button::SpriteState st;
    // Counts the openings, so a hide still pending from an earlier close spares a panel
    // opened again since.
    int openings = 0;

    // Prepares the panel for the track nameUpdate.
    void OpenUpdate();
    // A multiplier button's handler, with that button's image.
    void UIChangeMultiplier(engine::Image* button);
    // The buy button's handler.
    void ChangeUpdate();
    // The close button's handler.
    void UICancelUpdate();
    // The buy button's face: affordable, or not (also at the maximum level).
    void CheckEnoughMoney();

    // Row 0 (a time) as a percentage of the speed at level index 0.
    double CalculateSpeedPercentages(double value) const;

private:
    void UIUpdateData();
    void FinishAnimation();
    void Destroy(int opening);
    void DelayStartLvlStepTutorial();
};
