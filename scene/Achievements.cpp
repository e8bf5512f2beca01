// The achievements: the component on the game manager, the note that one was earned and
// the panel that lists them all (opened from the note and from the settings).
#include <string>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/stats/AchievementToast.h"
#include "game/stats/Achievements.h"
#include "game/stats/AchievementsPanel.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kGold{1, 0.86f, 0.3f, 1};
// The dark plate of the booster dock and its notes.
const engine::Color kPlate{0.2f, 0.16f, 0.3f, 0.92f};
const engine::Color kRowBack{0.93f, 0.9f, 0.84f, 1};
// Seven rows 96 apart, the first centred at 300, put the last at 300 - 6 * 96 = -276. Its lower
// edge is at -320, above the page buttons, whose tops are at -362. Another row would run into
// them.
constexpr int kRowsPerPage = 7;
constexpr float kRowHeight = 96;

// The panel's own texts.
const char* Title() { return "成就"; }

// Over the road at the bottom, where no control lies and no panel reaches, above every
// panel. A tap on it opens the list.
void BuildToast(Built& b, Achievements& achievements, engine::GameObject* panel) {
    // The centre is 50 above the canvas's bottom edge, so a note 84 high leaves a gap of 8 below
    // it.
    engine::GameObject* root = Node(b.canvas, "AchievementToast", {0, -kCanvasHeight / 2 + 50}, {330, 84});
    auto* toast = root->AddComponent<AchievementToast>();
    engine::Button* body = ButtonNode(root, "Body", {0, 0}, {330, 84}, "panel");
    body->gameObject()->GetComponent<engine::Image>()->color = kPlate;
    // The star lies over the button, so it must not take the tap meant for the body.
    ImageNode(body->gameObject(), "Star", {-122, 0}, {48, 48}, "star")->raycastTarget = false;
    toast->heading = TextNode(body->gameObject(), "Heading", {26, 16}, {240, 30}, AchievementToast::Heading(), 20, kGold);
    toast->title = TextNode(body->gameObject(), "Title", {26, -14}, {240, 32}, "", 24);
    toast->title->bold = true;
    toast->body = body->gameObject();
    toast->quietWhile = panel;
    // The listener keeps a Ref and tests it on each tap, so a panel that is gone is skipped and
    // the note is still dismissed.
    engine::Ref<engine::GameObject> list(panel);
    body->AddListener(Call(toast, [list](AchievementToast& t) {
        if (auto* p = list.get()) p->SetActive(true);
        t.Dismiss();
    }));
    // Only the body is hidden. The root carrying the toast component stays active, so the
    // component can go on working while nothing shows.
    body->gameObject()->SetActive(false);
    achievements.toast = toast;
}

// A row: the medal, the title with the count beside it, the goal, the bar.
AchievementsPanel::Row BuildRow(engine::GameObject* parent, int i, float y) {
    // Title, goal and bar share a left edge at -139, clear of the medal, which ends at -148. The
    // title ends at 31 and the count starts at 41, so a change to either width has to keep that
    // gap.
    AchievementsPanel::Row row;
    engine::GameObject* root = Node(parent, "Row" + std::to_string(i), {0, y}, {416, kRowHeight - 8});
    AddImage(root, "", kRowBack)->raycastTarget = false;
    row.root = root;
    row.medal = ImageNode(root, "Medal", {-174, 0}, {52, 52}, "star");
    row.medal->preserveAspect = true;
    row.medal->raycastTarget = false;
    row.title = TextNode(root, "Title", {-54, 20}, {170, 30}, "", 24, kDark);
    row.title->bold = true;
    row.title->alignment = engine::TextAnchor::MiddleLeft;
    row.goal = TextNode(root, "Goal", {26, -7}, {330, 28}, "", 20, kDark);
    row.goal->alignment = engine::TextAnchor::MiddleLeft;
    engine::GameObject* bar = Node(root, "Bar", {26, -31}, {330, 12});
    AddImage(bar, "bar_back")->raycastTarget = false;
    row.bar = ImageNode(bar, "Fill", {0, 0}, {330, 12}, "bar_fill");
    // A filled image shows a share of its width, so progress moves the fill and the node keeps its
    // size.
    row.bar->type = engine::Image::Type::Filled;
    row.bar->fillMethod = engine::Image::FillMethod::Horizontal;
    row.bar->raycastTarget = false;
    row.progress = TextNode(root, "Progress", {116, 20}, {150, 28}, "", 20, kDark);
    row.progress->alignment = engine::TextAnchor::MiddleRight;
    return row;
}

engine::GameObject* BuildPanel(Built& b) {
    engine::GameObject* body = PanelNode(b.canvas, "PanelAchievements", {480, 900});
    // PanelNode hands back the body. Its parent is the whole window, which carries the view and is
    // what gets shown and hidden.
    engine::GameObject* panel = body->parent();
    auto* view = panel->AddComponent<AchievementsPanel>();
    engine::Text* title = TextNode(body, "Title", {0, 400}, {300, 44}, Title(), 32, kDark);
    title->bold = true;
    view->summary = TextNode(body, "Summary", {0, 362}, {360, 30}, "", 22, kDark);
    for (int i = 0; i < kRowsPerPage; ++i)
        view->rows.push_back(BuildRow(body, i, 300 - kRowHeight * static_cast<float>(i)));
    view->earnedMedal = Sprite("star");
    view->lockedMedal = Sprite("lock");

    engine::Button* previous = ButtonNode(body, "Previous", {-150, -392}, {110, 60}, "button_blue", "<", 30);
    previous->AddListener(Call(view, [](AchievementsPanel& p) { p.Turn(-1); }));
    engine::Button* next = ButtonNode(body, "Next", {150, -392}, {110, 60}, "button_blue", ">", 30);
    next->AddListener(Call(view, [](AchievementsPanel& p) { p.Turn(1); }));
    view->previous = previous;
    view->next = next;
    view->pageText = TextNode(body, "Page", {0, -392}, {160, 32}, "", 24, kDark);

    // Measured from the body's size: for 480 by 900 the centre is (214, 424), which leaves 4
    // between the button and the edges.
    engine::Button* close = ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    engine::Ref<engine::GameObject> target(panel);
    close->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(false);
    });
    // Built closed; the toast's listener is one way to open it.
    panel->SetActive(false);
    return panel;
}
}  // namespace

// Disables the component and leaves it on its object; the panel and the toast are not touched
// here.
void SwitchOffAchievements(engine::Runtime& rt) {
    rt.scene().ForEach([](engine::GameObject& obj) {
        if (auto* a = obj.GetComponent<Achievements>()) a->SetEnabled(false);
    });
}

void BuildAchievements(Built& b) {
    auto* achievements = b.gameManager->gameObject()->AddComponent<Achievements>();
    // The panel comes first because the toast needs its pointer, both to open it and for
    // quietWhile. Being built later also puts the toast over the panel. The game manager and the
    // canvas must already exist.
    engine::GameObject* panel = BuildPanel(b);
    BuildToast(b, *achievements, panel);
}

}  // namespace scene
