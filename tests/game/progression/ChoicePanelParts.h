#pragma once
// What the choice panel of the test scene is made of: five slots, three tabs, the page
// buttons and the tick mark template, and the product, worker and wall pictures.
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "game/progression/UIChooseProduct.h"
#include "game/upgrades/UpdateData.h"

namespace fixture {

inline engine::SpritePtr Picture(const std::string& name) {
    return std::make_shared<engine::Sprite>(engine::Sprite{name, 1, 1, {0, 0, 0, 0}});
}

// The panel's pictures, made once per process: a sprite never changes after it is made,
// so every game may share them (tests and fuzz targets start games by the thousand).
struct ChoicePictures {
    std::vector<engine::SpritePtr> products, workers, walls, pressed, simple, icons;
    ChoicePictures() {
        for (int i = 0; i < 40; ++i) products.push_back(Picture(std::to_string(i)));
        for (int i = 0; i < 6; ++i) workers.push_back(Picture("worker" + std::to_string(i)));
        for (int i = 0; i < 6; ++i) walls.push_back(Picture("wall" + std::to_string(i)));
        for (int i = 0; i < 3; ++i) {
            pressed.push_back(Picture("tab_pressed"));
            simple.push_back(Picture("tab"));
            icons.push_back(Picture("icon" + std::to_string(i)));
        }
    }
};

inline UIChooseProduct* ChoicePanel(engine::Runtime& rt, engine::GameObject* panel, UpdateData& ud) {
    static const ChoicePictures pictures;
    engine::Scene& s = rt.scene();
    ud.products.insert(ud.products.end(), pictures.products.begin(), pictures.products.end());
    ud.workers.insert(ud.workers.end(), pictures.workers.begin(), pictures.workers.end());
    ud.walls.insert(ud.walls.end(), pictures.walls.begin(), pictures.walls.end());
    rt.resources().Add({"Daw", [](engine::GameObject* parent) {
                            engine::GameObject* tick = parent->scene().Create("Daw", parent);
                            tick->AddComponent<engine::Image>();
                            return tick;
                        }});

    auto* c = panel->AddComponent<UIChooseProduct>();
    for (int i = 0; i < 3; ++i) {
        c->topSelectedUI.push_back(s.Create("Tab" + std::to_string(i), panel)->AddComponent<engine::Image>());
        c->pressedUI.push_back(pictures.pressed[static_cast<std::size_t>(i)]);
        c->simpleUI.push_back(pictures.simple[static_cast<std::size_t>(i)]);
        c->imageChoiceBottom.push_back(pictures.icons[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* slot = s.Create("Slot" + std::to_string(i), panel);
        c->product.push_back(slot->AddComponent<engine::Button>());
        c->productSelection.push_back(s.Create("Item", slot)->AddComponent<engine::Image>());
        c->imageBottom.push_back(s.Create("Icon", slot)->AddComponent<engine::Image>());
        c->nameChoiceText.push_back(s.Create("Caption", slot)->AddComponent<engine::Text>());
        c->textValueBottom.push_back(s.Create("Value", slot)->AddComponent<engine::Text>());
        engine::GameObject* lock = s.Create("Lock", slot);
        lock->SetActive(false);
        c->unLockImg.push_back(lock);
    }
    // As the scene has them: only "next" on the first page.
    c->buttonPrevious = s.Create("Previous", panel);
    c->buttonNext = s.Create("Next", panel);
    c->buttonDone = s.Create("Done", panel);
    c->buttonPrevious->SetActive(false);
    c->buttonDone->SetActive(false);
    return c;
}

}  // namespace fixture
