#pragma once
// What an upgrade panel of the test scene is made of besides its level and buy button:
// a caption, current and next value per row, the title, the picture, the price and the
// four multiplier buttons named by their level count.
#include <string>

#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/upgrades/UIUpdateBehavior.h"

namespace fixture {

inline void UpgradePanelParts(engine::Scene& s, UIUpdateBehavior& ui, int rows) {
    engine::GameObject* panel = ui.gameObject();
    for (int r = 0; r < rows; ++r) {
        engine::GameObject* row = s.Create("Row" + std::to_string(r), panel);
        ui.description.push_back(s.Create("Description", row)->AddComponent<engine::Text>());
        ui.currentData.push_back(s.Create("Current", row)->AddComponent<engine::Text>());
        ui.nextData.push_back(s.Create("Next", row)->AddComponent<engine::Text>());
    }
    ui._name = s.Create("Title", panel)->AddComponent<engine::Text>();
    ui.productImage = s.Create("Product", panel)->AddComponent<engine::Image>();
    ui.cost = s.Create("Cost", panel)->AddComponent<engine::Text>();
    engine::GameObject* multipliers = s.Create("Multipliers", panel);
    for (const char* count : {"1", "10", "100", "0"}) {
        engine::GameObject* m = s.Create(count, multipliers);
        auto* image = m->AddComponent<engine::Image>();
        m->AddComponent<engine::Button>();
        if (std::string(count) == "1") ui.currentUIImageMuliplier = image;
    }
}

}  // namespace fixture
