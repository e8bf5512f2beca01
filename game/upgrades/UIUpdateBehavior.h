#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/upgrades/UpdateData.h"

// The upgrade panel of a floor or of the delivery service.
// Not complete yet: only the buy button's face (CheckEnoughMoney) is kept up; opening,
// the multipliers and buying come later.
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
    engine::Ref<engine::GameObject> objectUpdate;
    static inline engine::Ref<UIUpdateBehavior> UB;
    int multiplier = 1;
    double costMultiplier = 0;
    engine::Ref<engine::Image> currentUIImageMuliplier;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> productImage;
    std::array<double, 2> oldData{};
    bool animationUpdate = false;
    engine::Button::SpriteState st;

    // The buy button's face: affordable, or not (also at the maximum level).
    void CheckEnoughMoney();
    // Selects a multiplier button and refreshes the price for the balance.
    // Not complete yet: only the selection and the buy button's face.
    void UIChangeMultiplier(engine::Image* button);
};
