#include <string>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/progression/UIChooseProduct.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
// A wall is a wide strip: on the wall page it fills most of its card instead of a thin
// band; products and workers keep their shape.
class WallFillsCard : public engine::Component {
public:
    void Update() override {
        auto* image = gameObject()->GetComponent<engine::Image>();
        if (!image) return;
        const bool wall = image->sprite && image->sprite->name.rfind("wall", 0) == 0;
        image->preserveAspect = !wall;
        gameObject()->sizeDelta = wall ? engine::Vec2{104, 84} : engine::Vec2{90, 90};
    }
};
}  // namespace

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
constexpr int kSlots = 5;

// The tick mark on the picked item, loaded by its name.
engine::Prefab Daw() {
    return {"Daw", [](engine::GameObject* parent) {
                engine::Image* tick = ImageNode(parent, "Daw", {34, 34}, {40, 40}, "tick");
                tick->raycastTarget = false;
                return tick->gameObject();
            }};
}
}  // namespace

// Three page tabs, five item slots (picture, caption, value, icon, and a lock whose video
// button unlocks the slot) and the page buttons.
void BuildChoicePanel(Built& b) {
    b.canvas->scene().runtime().resources().Add(Daw());

    engine::GameObject* body = PanelNode(b.canvas, "PanelChooseItem", {500, 680});
    engine::GameObject* panel = body->parent();
    auto* choice = panel->AddComponent<UIChooseProduct>();
    TextNode(body, "Title", {0, 288}, {360, 44}, "选择产品", 32, kDark);

    engine::GameObject* tabs = Node(body, "Tabs", {0, 235}, {450, 60});
    const char* pages[] = {"产品", "工人", "风格"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tab = Node(tabs, "Tab" + std::to_string(i), {-150.f + 150.f * i, 0}, {140, 56});
        choice->topSelectedUI.push_back(AddImage(tab, i == 0 ? "button_green_pressed" : "button_grey"));
        TextNode(tab, "Text", {0, 0}, {120, 40}, pages[i], 24);
        // The tutorial tells the pages apart by "pressed" in the tab's sprite name.
        choice->pressedUI.push_back(Sprite("button_green_pressed"));
        choice->simpleUI.push_back(Sprite("button_grey"));
    }
    choice->imageChoiceBottom = {Sprite("coin"), Sprite("boost_speed"), Sprite("star")};

    engine::GameObject* slots = Node(body, "Slots", {0, 20}, {480, 340});
    for (int i = 0; i < kSlots; ++i) {
        engine::Vec2 pos{-144.f + 144.f * (i % 3), 85.f - 170.f * (i / 3)};
        engine::Button* slot = ButtonNode(slots, "Slot" + std::to_string(i), pos, {128, 160}, "panel");
        engine::Image* item = ImageNode(slot->gameObject(), "Item", {0, 22}, {90, 90}, "");
        item->raycastTarget = false;
        item->preserveAspect = true;
        item->gameObject()->AddComponent<WallFillsCard>();
        engine::Image* icon = ImageNode(slot->gameObject(), "Icon", {-43, -48}, {20, 20}, "coin");
        icon->raycastTarget = false;
        engine::Text* caption = TextNode(slot->gameObject(), "Caption", {-14, -48}, {38, 24}, "利润:", 16, kDark);
        engine::Text* value = TextNode(slot->gameObject(), "Value", {28, -48}, {42, 24}, "", 16, kDark);
        value->bold = true;
        // Over the slot: its dark back takes the presses meant for the locked item.
        engine::GameObject* lock = Node(slot->gameObject(), "Lock", {0, 0}, {128, 160});
        AddImage(lock, "panel", {0, 0, 0, 0.5f});
        engine::Button* video = ButtonNode(lock, "Video", {0, 0}, {64, 64}, "video");
        lock->SetActive(false);

        engine::Ref<engine::Image> picture(item);
        slot->AddListener(Call(choice, [picture](UIChooseProduct& c) {
            if (engine::Image* p = picture.get()) c.ChooseProduct(p);
        }));
        video->AddListener(Call(choice, [i](UIChooseProduct& c) { c.UnlockProduct(i); }));

        choice->product.push_back(slot);
        choice->productSelection.push_back(item);
        choice->unLockImg.push_back(lock);
        choice->nameChoiceText.push_back(caption);
        choice->textValueBottom.push_back(value);
        choice->imageBottom.push_back(icon);
    }

    engine::Button* previous = ButtonNode(body, "Previous", {-158, -262}, {110, 66}, "button_blue", "<", 30);
    engine::Button* next = ButtonNode(body, "Next", {158, -262}, {110, 66}, "button_blue", ">", 30);
    engine::Button* done = ButtonNode(body, "Done", {0, -262}, {170, 66}, "button_green", "确认", 30);
    previous->AddListener(Call(choice, [](UIChooseProduct& c) { c.SwitchChoice(-1); }));
    next->AddListener(Call(choice, [](UIChooseProduct& c) { c.SwitchChoice(1); }));
    done->AddListener(Call(choice, [](UIChooseProduct& c) { c.FinishChoice(); }));
    previous->gameObject()->SetActive(false);
    done->gameObject()->SetActive(false);
    choice->buttonPrevious = previous->gameObject();
    choice->buttonNext = next->gameObject();
    choice->buttonDone = done->gameObject();

    panel->SetActive(false);
    b.panelChooseItem = panel;
}

}  // namespace scene
