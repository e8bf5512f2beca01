#include <string>
#include <vector>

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
        gameObject()->sizeDelta = wall ? engine::Vec2{112, 90} : engine::Vec2{96, 96};
    }
};

// The page's title and icon (a coin for profit, the speed booster's mark for speed, a
// star for mood), and the card picked on it a little larger with a bright outline.
class ChoiceLooks : public engine::Component {
public:
    static constexpr float kPickedScale = 1.08f;
    engine::Ref<engine::Text> title;
    std::vector<engine::Ref<engine::GameObject>> cards;

    void Update() override {
        auto* choice = gameObject()->GetComponent<UIChooseProduct>();
        if (!choice) return;
        static const char* const kTitles[] = {"选择产品", "选择工人", "选择风格"};
        const int page = static_cast<int>(choice->choice);
        if (engine::Text* t = title.get(); t && page >= 0 && page < 3) t->text = kTitles[page];
        const engine::Ref<engine::Image>* picks[] = {&choice->selectedSpriteProduct, &choice->selectedSpriteWorker,
                                                     &choice->selectedSpriteWall};
        const engine::Image* pick = page >= 0 && page < 3 ? picks[page]->get() : nullptr;
        for (const auto& ref : cards) {
            engine::GameObject* card = ref.get();
            if (!card) continue;
            if (engine::GameObject* icon = card->Find("Icon"); icon && page >= 0 && page < static_cast<int>(choice->imageChoiceBottom.size()))
                icon->GetComponent<engine::Image>()->sprite = choice->imageChoiceBottom[static_cast<std::size_t>(page)];
            engine::GameObject* item = card->Find("Item");
            const bool picked = item && pick && item == pick->gameObject();
            const float k = picked ? kPickedScale : 1.f;
            if (card->localScale().x != k) card->SetLocalScale({k, k, 1});
            if (engine::GameObject* outline = card->Find("Outline")) outline->SetActive(picked);
        }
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

    engine::GameObject* body = PanelNode(b.canvas, "PanelChooseItem", {500, 700});
    engine::GameObject* panel = body->parent();
    auto* choice = panel->AddComponent<UIChooseProduct>();
    auto* looks = panel->AddComponent<ChoiceLooks>();
    engine::Text* title = TextNode(body, "Title", {0, 298}, {360, 44}, "选择产品", 32, kDark);
    title->bold = true;
    looks->title = title;

    engine::GameObject* tabs = Node(body, "Tabs", {0, 244}, {450, 60});
    const char* pages[] = {"产品", "工人", "风格"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tab = Node(tabs, "Tab" + std::to_string(i), {-150.f + 150.f * i, 0}, {140, 56});
        choice->topSelectedUI.push_back(AddImage(tab, i == 0 ? "button_green_pressed" : "button_grey"));
        engine::Text* text = TextNode(tab, "Text", {0, 0}, {120, 40}, pages[i], 24);
        text->outline = kDark;
        // The tutorial tells the pages apart by "pressed" in the tab's sprite name.
        choice->pressedUI.push_back(Sprite("button_green_pressed"));
        choice->simpleUI.push_back(Sprite("button_grey"));
    }
    choice->imageChoiceBottom = {Sprite("coin"), Sprite("boost_speed"), Sprite("star")};

    // Two rows of cards fill the panel down to its page buttons; a picked card grows
    // into the gap around it.
    engine::GameObject* slots = Node(body, "Slots", {0, -4}, {480, 440});
    for (int i = 0; i < kSlots; ++i) {
        // Three cards on top, the other two centred under them.
        const float x = i < 3 ? -148.f + 148.f * i : -74.f + 148.f * (i - 3);
        engine::Vec2 pos{x, 106.f - 218.f * (i / 3)};
        engine::Button* slot = ButtonNode(slots, "Slot" + std::to_string(i), pos, {132, 204}, "panel");
        engine::Image* outline = ImageNode(slot->gameObject(), "Outline", {0, 0}, {140, 212}, "hint_ring");
        outline->type = engine::Image::Type::Sliced;
        outline->raycastTarget = false;
        outline->gameObject()->SetActive(false);
        engine::Image* item = ImageNode(slot->gameObject(), "Item", {0, 38}, {96, 96}, "");
        item->raycastTarget = false;
        item->preserveAspect = true;
        item->gameObject()->AddComponent<WallFillsCard>();
        // The caption with the page's icon on one line, the value under it.
        engine::Image* icon = ImageNode(slot->gameObject(), "Icon", {-38, -40}, {24, 24}, "coin");
        icon->raycastTarget = false;
        engine::Text* caption = TextNode(slot->gameObject(), "Caption", {12, -40}, {72, 26}, "利润:", 20, kDark);
        caption->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* value = TextNode(slot->gameObject(), "Value", {0, -74}, {110, 30}, "", 24, kDark);
        value->bold = true;
        // Over the slot: its dark back takes the presses meant for the locked item.
        engine::GameObject* lock = Node(slot->gameObject(), "Lock", {0, 0}, {132, 204});
        AddImage(lock, "panel", {0, 0, 0, 0.5f});
        engine::Button* video = ButtonNode(lock, "Video", {0, 14}, {64, 64}, "video");
        lock->SetActive(false);
        looks->cards.emplace_back(slot->gameObject());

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

    engine::Button* previous = ButtonNode(body, "Previous", {-158, -290}, {110, 66}, "button_blue", "<", 30);
    engine::Button* next = ButtonNode(body, "Next", {158, -290}, {110, 66}, "button_blue", ">", 30);
    engine::Button* done = ButtonNode(body, "Done", {0, -290}, {170, 66}, "button_green", "确认", 30);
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
