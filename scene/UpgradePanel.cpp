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
// On the cream panel, both dark enough for 20-unit text: a gain, and a value that stays.
const engine::Color kGain{0.04f, 0.4f, 0.12f, 1};
const engine::Color kSame{0.36f, 0.36f, 0.4f, 1};

// The gem that flies from the buy button to the level when a purchase is made.
engine::Prefab Gem() {
    return {"Gem", [](engine::GameObject* parent) {
                engine::Image* gem = ImageNode(parent, "Gem", {0, 0}, {40, 40}, "gem");
                gem->raycastTarget = false;
                return gem->gameObject();
            }};
}

// A row's next value is dark green where the purchase raises it, grey where it stays
// the same (or the track is at its top), and so is the arrow that leads to it.
class GainTint : public engine::Component {
public:
    engine::Ref<engine::Text> current, next, arrow;
    void Update() override {
        engine::Text* c = current.get();
        engine::Text* n = next.get();
        if (!c || !n) return;
        const bool gain = !n->text.empty() && n->text != c->text && n->text != "最大";
        n->color = gain ? kGain : kSame;
        if (engine::Text* a = arrow.get()) a->color = n->color;
    }
};
}  // namespace

// Title, level, a caption and the current and next value per row, the multiplier
// buttons (named by their level count, 0 for as many as affordable), the price with its
// coin beside the buy button.
UIUpdateBehavior* BuildUpgradePanel(Built& b, const std::string& name, const std::string& tag, int rows) {
    engine::GameObject* body = PanelNode(b.canvas, name, {470, 620});
    engine::GameObject* panel = body->parent();
    panel->tag = tag;
    auto* ui = panel->AddComponent<UIUpdateBehavior>();
    ui->panelUpdate = panel;

    ui->_name = TextNode(body, "Title", {0, 252}, {300, 44}, "", 32, kDark);
    ui->_name->bold = true;
    ui->productImage = ImageNode(body, "Product", {-150, 170}, {100, 100}, "");
    ui->productImage->preserveAspect = true;
    TextNode(body, "LvlCaption", {40, 200}, {160, 30}, "等级", 22, kDark);
    ui->currentLvl = TextNode(body, "Lvl", {0, 160}, {110, 36}, "1", 30, kDark);
    ui->currentLvl->bold = true;
    // Where the chosen levels lead, so x10, x100 and MAX say how far they go.
    ui->nextLvl = TextNode(body, "LvlNext", {120, 160}, {130, 36}, "", 28, kGain);
    ui->nextLvl->bold = true;
    for (int r = 0; r < rows; ++r) {
        engine::GameObject* row = Node(body, "Row" + std::to_string(r), {0, 44.f - 80.f * r}, {420, 66});
        // What the row is about at a glance: speed (the truck's for the delivery), or price.
        const char* icon = r == 1 ? "coin" : tag == "UpdateDelivery" ? "boost_truck" : "boost_speed";
        AddImage(row, "panel", {0.93f, 0.9f, 0.84f, 1})->raycastTarget = false;
        ImageNode(row, "Icon", {-176, 0}, {38, 38}, icon)->raycastTarget = false;
        engine::Text* caption = TextNode(row, "Description", {-98, 0}, {112, 30}, "", 22, kDark);
        ui->description.push_back(caption);
        engine::Text* current = TextNode(row, "Current", {22, 0}, {96, 30}, "", 24, kDark);
        current->bold = true;
        ui->currentData.push_back(current);
        engine::Text* arrow = TextNode(row, "Arrow", {86, 0}, {30, 30}, "→", 24, kSame);
        arrow->bold = true;
        engine::Text* next = TextNode(row, "Next", {148, 0}, {96, 30}, "", 24, kGain);
        next->bold = true;
        ui->nextData.push_back(next);
        auto* tint = row->AddComponent<GainTint>();
        tint->current = current;
        tint->next = next;
        tint->arrow = arrow;
    }

    engine::GameObject* multipliers = Node(body, "Multipliers", {0, -128}, {420, 60});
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

    // The price of the chosen levels, with its coin, beside the button that pays it.
    ui->cost = TextNode(body, "Cost", {-82, -226}, {136, 36}, "", 28, kDark);
    ui->cost->bold = true;
    ui->cost->alignment = engine::TextAnchor::MiddleLeft;
    ImageNode(ui->cost->gameObject(), "Coin", {-90, 0}, {36, 36}, "coin")->raycastTarget = false;
    engine::Button* buy = ButtonNode(body, "Buy", {104, -226}, {196, 72}, "button_green", "升级", 30);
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
