#include <string>

#include "engine/Audio.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/upgrades/AnimationHud.h"
#include "game/upgrades/CallUpdate.h"
#include "game/upgrades/UIInicializationOneUpdate.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kGreen{0, 1, 0, 1};

// The gem that flies from the buy button to the level when a purchase is made.
engine::Prefab Gem() {
    return {"Gem", [](engine::GameObject* parent) {
                engine::Image* gem = ImageNode(parent, "Gem", {0, 0}, {40, 40}, "gem");
                gem->raycastTarget = false;
                return gem->gameObject();
            }};
}
}  // namespace

// Title, level, a caption and the current and next value per row, the multiplier
// buttons (named by their level count, 0 for as many as affordable), the price and the
// buy button.
UIUpdateBehavior* BuildUpgradePanel(Built& b, const std::string& name, const std::string& tag, int rows) {
    engine::GameObject* body = PanelNode(b.canvas, name, {470, 620});
    engine::GameObject* panel = body->parent();
    panel->tag = tag;
    auto* ui = panel->AddComponent<UIUpdateBehavior>();
    ui->panelUpdate = panel;

    ui->_name = TextNode(body, "Title", {0, 250}, {300, 44}, "", 32, kDark);
    ui->_name->bold = true;
    ui->productImage = ImageNode(body, "Product", {-150, 170}, {100, 100}, "");
    ui->productImage->preserveAspect = true;
    TextNode(body, "LvlCaption", {40, 190}, {160, 30}, "等级", 22, kDark);
    ui->currentLvl = TextNode(body, "Lvl", {0, 150}, {110, 36}, "1", 30, kDark);
    ui->currentLvl->bold = true;
    // Where the chosen levels lead, so x10, x100 and MAX say how far they go.
    ui->nextLvl = TextNode(body, "LvlNext", {120, 150}, {130, 36}, "", 28, {0.1f, 0.62f, 0.18f, 1});
    ui->nextLvl->bold = true;
    for (int r = 0; r < rows; ++r) {
        engine::GameObject* row = Node(body, "Row" + std::to_string(r), {0, 60.f - 80.f * r}, {404, 66});
        // What the row is about at a glance: speed (the truck's for the delivery), or price.
        const char* icon = r == 1 ? "coin" : tag == "UpdateDelivery" ? "boost_truck" : "boost_speed";
        AddImage(row, "panel", {0.93f, 0.9f, 0.84f, 1})->raycastTarget = false;
        ImageNode(row, "Icon", {-170, 0}, {38, 38}, icon)->raycastTarget = false;
        ui->description.push_back(TextNode(row, "Description", {-100, 0}, {130, 30}, "", 22, kDark));
        ui->currentData.push_back(TextNode(row, "Current", {20, 0}, {120, 30}, "", 24, kDark));
        ui->nextData.push_back(TextNode(row, "Next", {150, 0}, {120, 30}, "", 24, kGreen));
    }

    engine::GameObject* multipliers = Node(body, "Multipliers", {0, -120}, {420, 60});
    const char* counts[] = {"1", "10", "100", "0"};
    for (int i = 0; i < 4; ++i) {
        std::string label = std::string(counts[i]) == "0" ? "MAX" : std::string("x") + counts[i];
        engine::Button* m = ButtonNode(multipliers, counts[i], {-150.f + 100.f * i, 0}, {90, 52}, "button_blue", label, 22);
        engine::Ref<engine::Image> image(m->gameObject()->GetComponent<engine::Image>());
        m->AddListener(Call(ui, [image](UIUpdateBehavior& p) {
            if (engine::Image* i = image.get()) p.UIChangeMultiplier(i);
        }));
        if (i == 0) {
            ui->currentUIImageMuliplier = image;
            image->color = kGreen;
        }
    }

    ui->cost = TextNode(body, "Cost", {0, -176}, {300, 34}, "", 28, kDark);
    ui->cost->bold = true;
    engine::Button* buy = ButtonNode(body, "Buy", {0, -232}, {220, 72}, "button_green", "升级", 30);
    buy->transition = engine::Button::Transition::SpriteSwap;
    buy->gameObject()->AddComponent<engine::AudioSource>()->clip = Clip("OnUpgrade");
    buy->AddListener(Call(ui, [](UIUpdateBehavior& p) { p.ChangeUpdate(); }));
    ui->updateButton = buy;

    engine::Button* close = ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    close->AddListener(Call(ui, [](UIUpdateBehavior& p) { p.UICancelUpdate(); }));

    auto* hud = panel->AddComponent<AnimationHud>();
    engine::GameObject* level = ui->currentLvl->gameObject();
    hud->animationsData.push_back({Gem(), body, level, buy->gameObject(), level});

    panel->SetActive(false);
    return ui;
}

void WireUpgrades(Built& b) {
    for (int i = 0; i < b.rootFloors->childCount(); ++i) {
        // The machinery object: child N-3 of the floor.
        engine::GameObject* floor = b.rootFloors->GetChild(i);
        floor->GetChild(floor->childCount() - 3)->AddComponent<CallUpdate>()->panelUpdate = b.floorPanel;
    }
    engine::GameObject* delivery = b.updateData->GlowClock->gameObject();
    delivery->AddComponent<CallUpdate>()->panelUpdate = b.deliveryPanel;
    delivery->AddComponent<UIInicializationOneUpdate>();
}

}  // namespace scene
