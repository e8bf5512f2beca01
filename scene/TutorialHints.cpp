// The tutorial's hint objects: a welcome card that waits for the player, and for every
// later step a frame around the control it asks for, an arrow pointing at it and a line
// of text beside it. The hints never take a press: what they point at stays pressable.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/factory/UIMoveScroll.h"
#include "game/progression/Lvl.h"
#include "game/progression/UIChooseProduct.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
constexpr float kArrowW = 58, kArrowH = 72;
constexpr float kBubbleH = 76;

// Keeps a hint's frame, arrow and text on its target, wherever the target is drawn;
// the arrow bobs along its axis in real time (the welcome stops game time).
class HintPointer : public engine::Component {
public:
    std::function<engine::GameObject*()> target;
    bool below = false;  // arrow and text under the target, pointing up
    engine::Ref<engine::GameObject> ring, arrow, bubble;

    void OnEnable() override { Place(); }
    void Update() override { Place(); }

private:
    void Place() {
        engine::GameObject* t = target ? target() : nullptr;
        if (!t) return;
        const engine::Vec2 origin = gameObject()->CanvasCentre();
        const engine::Vec2 c{t->CanvasCentre().x - origin.x, t->CanvasCentre().y - origin.y};
        const engine::Vec2 s{std::abs(t->CanvasSize().x), std::abs(t->CanvasSize().y)};
        const float t01 = static_cast<float>(engine::Time::unscaledTime());
        const float bob = 7 * std::sin(t01 * 6);
        const float dir = below ? -1.f : 1.f;
        if (auto* r = ring.get()) {
            r->SetLocalPosition({c.x, c.y, 0});
            r->sizeDelta = {s.x + 18, s.y + 18};
            if (auto* image = r->GetComponent<engine::Image>()) image->color.a = 0.75f + 0.25f * std::sin(t01 * 6);
        }
        const float arrowY = c.y + dir * (s.y / 2 + 12 + kArrowH / 2 + bob);
        if (auto* a = arrow.get()) {
            a->SetLocalPosition({c.x, arrowY, 0});
            a->SetLocalScale({1, below ? -1.f : 1.f, 1});
        }
        if (auto* b = bubble.get()) {
            // Inside the canvas, beyond the arrow's reach.
            const float half = b->sizeDelta.x / 2;
            const float x = std::clamp(c.x, -kCanvasWidth / 2 + half + 6, kCanvasWidth / 2 - half - 6);
            const float y = c.y + dir * (s.y / 2 + 12 + kArrowH + 14 + 8 + kBubbleH / 2);
            b->SetLocalPosition({x, y, 0});
        }
    }
};

// Shows the choice step's hint whenever the choice panel is open at that step, also when
// a restart resumes the tutorial there (nothing else would show it, and the choice can
// only complete the step while its hint is shown).
class ChoiceHintWatch : public engine::Component {
public:
    void Update() override {
        Tutorial* t = Tutorial::T.get();
        if (!t || t->finished || t->currentStep != Tutorial::Step::ChoiceTypeFloor || t->ObjectStep.size() < 2) return;
        engine::GameObject* hint = t->ObjectStep[1].get();
        if (hint && !hint->activeSelf()) t->LaunchStep();
    }
};

engine::GameObject* Bubble(engine::GameObject* parent, const std::string& text, float width, engine::Text** label = nullptr) {
    engine::Image* back = ImageNode(parent, "Bubble", {0, 0}, {width, kBubbleH}, "panel");
    back->raycastTarget = false;
    engine::Text* t = TextNode(back->gameObject(), "Text", {0, 0}, {width - 36, kBubbleH - 26}, text, 22, kDark);
    t->bold = true;
    if (label) *label = t;
    return back->gameObject();
}

engine::GameObject* PointingHint(engine::GameObject* root, int step, const std::string& text, float width,
                                 std::function<engine::GameObject*()> target, bool below) {
    engine::GameObject* hint = Node(root, "Step" + std::to_string(step), {0, 0}, {kCanvasWidth, kCanvasHeight});
    auto* pointer = hint->AddComponent<HintPointer>();
    engine::Image* ring = ImageNode(hint, "Ring", {0, 0}, {100, 100}, "hint_ring");
    ring->type = engine::Image::Type::Sliced;
    ring->raycastTarget = false;
    engine::Image* arrow = ImageNode(hint, "Arrow", {0, 0}, {kArrowW, kArrowH}, "hint_arrow");
    arrow->raycastTarget = false;
    pointer->ring = ring->gameObject();
    pointer->arrow = arrow->gameObject();
    pointer->bubble = Bubble(hint, text, width);
    pointer->target = std::move(target);
    pointer->below = below;
    hint->SetActive(false);
    return hint;
}

// Over the choice panel, which waits below it: nothing can be picked while time stands still.
engine::GameObject* Welcome(engine::GameObject* root, Tutorial* tutorial) {
    engine::GameObject* hint = Node(root, "Step0", {0, 0}, {kCanvasWidth, kCanvasHeight});
    AddImage(hint, "", {0, 0, 0, 0.6f});
    engine::GameObject* card = ImageNode(hint, "Card", {0, 10}, {460, 470}, "panel")->gameObject();
    TextNode(card, "Title", {0, 180}, {400, 48}, "欢迎，新老板！", 34, kDark)->bold = true;
    ImageNode(card, "Manager", {-140, 30}, {100, 150}, "manager")->raycastTarget = false;
    TextNode(card, "Text", {50, 30}, {290, 200},
             "这座工厂大楼归你了！\n先为第一层选好产品、\n工人和风格。\n工人把产品装箱，\n卡车运走就换成金币。",
             22, kDark);
    engine::Button* go = ButtonNode(card, "Start", {0, -160}, {220, 80}, "button_green", "开始吧", 30);
    // Completes the welcome and shows the choice's hint over the choice panel.
    go->AddListener(Call(tutorial, [](Tutorial& t) {
        t.CheckFinishStep();
        if (!t.finished && t.currentStep == Tutorial::Step::ChoiceTypeFloor) t.LaunchStep();
    }));
    hint->SetActive(false);
    return hint;
}

// A line of text under the choice panel, and the finger that shows up later over its
// page buttons: first "next" on the right, then "confirm" in the middle (x = 0).
engine::GameObject* ChoiceHint(engine::GameObject* root, Tutorial* tutorial) {
    engine::GameObject* hint = Node(root, "Step1", {0, 0}, {kCanvasWidth, kCanvasHeight});
    engine::Text* label = nullptr;
    engine::GameObject* bubble = Bubble(hint, "选一个产品，然后按 > 继续", 440, &label);
    bubble->SetLocalPosition({0, -428, 0});
    tutorial->stepDescriptionText = label;
    // The finger's tip sits at about (-12, 36) of its centre: just under the button.
    engine::GameObject* finger = Node(hint, "Finger", {182, -346}, {72, 84});
    engine::Image* hand = ImageNode(finger, "Hand", {0, 0}, {72, 84}, "hand");
    hand->raycastTarget = false;
    finger->SetActive(false);
    tutorial->fingerAnimation = finger;
    hint->SetActive(false);
    return hint;
}

// The finger's own bob, in real time.
class FingerBob : public engine::Component {
public:
    void Update() override {
        engine::Vec3 pos = gameObject()->localPosition();
        pos.y = 6 * std::sin(static_cast<float>(engine::Time::unscaledTime()) * 6);
        gameObject()->SetLocalPosition(pos);
    }
};

engine::GameObject* FloorSign(engine::GameObject* floors) {
    engine::GameObject* floor = floors->GetChild(0);
    return floor->GetChild(floor->childCount() - 3);
}
}  // namespace

void BuildTutorialHints(Built& b) {
    engine::GameObject* root = Node(b.canvas, "Tutorial", {0, 0}, {kCanvasWidth, kCanvasHeight});
    auto* tutorial = root->AddComponent<Tutorial>();
    // A finished tutorial greets a returning player with the offline earnings.
    tutorial->openPanelEarnings = true;

    tutorial->ObjectStep.push_back(Welcome(root, tutorial));
    tutorial->ObjectStep.push_back(ChoiceHint(root, tutorial));
    tutorial->fingerAnimation->GetChild(0)->AddComponent<FingerBob>();

    engine::Ref<engine::GameObject> floors(b.rootFloors);
    tutorial->ObjectStep.push_back(PointingHint(root, 2, "金币够了！点这块招牌，升级楼层", 380, [floors]() -> engine::GameObject* {
        return floors ? FloorSign(floors.get()) : nullptr;
    }, false));
    // The buy button of the panel opened last (either panel).
    tutorial->ObjectStep.push_back(PointingHint(root, 3, "按下升级按钮，工厂就赚得更多", 380, []() -> engine::GameObject* {
        UIUpdateBehavior* ub = UIUpdateBehavior::UB.get();
        return ub && ub->updateButton ? ub->updateButton->gameObject() : nullptr;
    }, true));
    engine::Ref<engine::Button> lvlUp(b.lvl->lvlUp);
    tutorial->ObjectStep.push_back(PointingHint(root, 4, "经验满了！点这里升级，领取奖励", 380, [lvlUp]() -> engine::GameObject* {
        return lvlUp ? lvlUp->gameObject() : nullptr;
    }, true));

    // The choice's hint text follows its pages; the tabs already show the new page.
    auto* choice = b.panelChooseItem->GetComponent<UIChooseProduct>();
    choice->buttonNext->GetComponent<engine::Button>()->AddListener(
        Call(tutorial, [](Tutorial& t) { t.OnClick_Next_ShowStepDescriptionAndSendFBEvent(); }));
    b.panelChooseItem->AddComponent<ChoiceHintWatch>();

    // Jump the tower's scroll to its top and its bottom; shown from the level-up step on.
    // At the booster dock's right end, off the tower, so they never cover a sign or its
    // marker, and under the panels like the rest of the dock.
    engine::GameObject* dock = b.canvas->Find("BoosterBar");
    engine::GameObject* arrows = Node(dock, "Arrows", {kCanvasWidth / 2 - 50, 0}, {88, 44});
    auto* jump = arrows->AddComponent<UIMoveScroll>();
    ButtonNode(arrows, "Up", {-21, 0}, {42, 42}, "scroll_up")->AddListener(Call(jump, [](UIMoveScroll& m) { m.MoveScroll(1); }));
    engine::Button* downArrow = ButtonNode(arrows, "Down", {23, 0}, {42, 42}, "scroll_up");
    downArrow->gameObject()->SetLocalScale({1, -1, 1});
    downArrow->AddListener(Call(jump, [](UIMoveScroll& m) { m.MoveScroll(0); }));
    arrows->SetActive(false);
    tutorial->arrowsButtonsScroll = arrows;
    tutorial->scrollGame = b.scrollView->GetComponent<engine::ScrollRect>();
    b.tutorial = tutorial;
}

}  // namespace scene
