#include <string>

#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/persistence/SaveTransfer.h"
#include "game/stats/Statistics.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kChartBack{0.16f, 0.12f, 0.25f, 0.12f};
constexpr float kChartWidth = 420;
constexpr float kChartHeight = 86;
constexpr int kFloorRows = 10;

// The texts of the pages' tabs, the floors' page and the achievements' entry.
const char* const kMainTabText = "收入";
const char* const kFloorsTabText = "楼层";
const char* const kFloorsHeading = "各楼层开放时的游戏时间";
const char* const kTimelineCaption = "开放的楼层";
const char* const kAchievementsEntry = "成就";

// A chart of `count` bars side by side, each filled from the bottom by its sample.
void BuildChart(engine::GameObject* body, const std::string& name, const std::string& caption, float y, std::size_t count,
                std::vector<engine::Ref<engine::Image>>& bars, engine::Ref<engine::Text>& top, float height = kChartHeight) {
    engine::Text* title = TextNode(body, name + "Caption", {-60, y + height / 2 + 22}, {300, 28}, caption, 22, kDark);
    title->alignment = engine::TextAnchor::MiddleLeft;
    top = TextNode(body, name + "Top", {120, y + height / 2 + 22}, {180, 26}, "0", 20, kDark);
    top->alignment = engine::TextAnchor::MiddleRight;
    engine::GameObject* chart = ImageNode(body, name, {0, y}, {kChartWidth, height}, "", kChartBack)->gameObject();
    const float step = kChartWidth / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = -kChartWidth / 2 + step * (static_cast<float>(i) + 0.5f);
        engine::Image* bar = ImageNode(chart, "Bar" + std::to_string(i), {x, 0}, {step * 0.75f, height}, "bar_fill");
        bar->type = engine::Image::Type::Filled;
        bar->fillMethod = engine::Image::FillMethod::Vertical;
        bar->fillOrigin = 0;
        bar->raycastTarget = false;
        bar->SetFillAmount(0);
        bars.emplace_back(bar);
    }
}

// Each floor and when it opened, in two columns, and a chart of the floors open over
// the play time (left: the start, right: now).
void BuildFloorsPage(engine::GameObject* body, StatisticsPanel& view) {
    engine::GameObject* page = Node(body, "Floors", {0, 0}, {440, 700});
    view.floorsPage = page;
    TextNode(page, "Heading", {0, 298}, {420, 30}, kFloorsHeading, 22, kDark);
    for (int i = 0; i < 2 * kFloorRows; ++i) {
        const float x = i < kFloorRows ? -108 : 108;
        const float y = 260.f - 34.f * static_cast<float>(i % kFloorRows);
        engine::GameObject* row = Node(page, "Floor" + std::to_string(i), {x, y}, {204, 32});
        engine::Text* name = TextNode(row, "Name", {-62, 0}, {80, 30}, "", 22, kDark);
        name->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* at = TextNode(row, "At", {38, 0}, {128, 30}, "", 20, kDark);
        at->alignment = engine::TextAnchor::MiddleRight;
        view.floorNames.emplace_back(name);
        view.floorTimes.emplace_back(at);
    }
    constexpr float kTimelineY = -182, kTimelineHeight = 130;
    BuildChart(page, "Chart", kTimelineCaption, kTimelineY, 60, view.floorBars, view.floorsTop, kTimelineHeight);
    const float axis = kTimelineY - kTimelineHeight / 2 - 18;
    engine::Text* start = TextNode(page, "Start", {-160, axis}, {100, 28}, "0", 20, kDark);
    start->alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* now = TextNode(page, "Now", {110, axis}, {200, 28}, "", 20, kDark);
    now->alignment = engine::TextAnchor::MiddleRight;
    view.floorsNow = now;
}

// The pages' buttons under the title; the page shown has the green face.
void BuildTabs(engine::GameObject* body, StatisticsPanel& view) {
    view.tabOn = Sprite("button_green");
    view.tabOff = Sprite("button_blue");
    engine::Button* main = ButtonNode(body, "MainTab", {-90, 344}, {160, 44}, "button_green", kMainTabText, 22);
    engine::Button* floors = ButtonNode(body, "FloorsTab", {90, 344}, {160, 44}, "button_blue", kFloorsTabText, 22);
    main->AddListener(Call(&view, [](StatisticsPanel& p) { p.ShowPage(false); }));
    floors->AddListener(Call(&view, [](StatisticsPanel& p) { p.ShowPage(true); }));
    view.mainTab = main;
    view.floorsTab = floors;
}
}  // namespace

void BuildStatisticsPanel(Built& b) {
    b.gameManager->gameObject()->AddComponent<Statistics>();

    engine::GameObject* body = PanelNode(b.canvas, "PanelStats", {480, 880});
    engine::GameObject* panel = body->parent();
    auto* view = panel->AddComponent<StatisticsPanel>();
    view->barMaxHeight = kChartHeight;
    TextNode(body, "Title", {0, 390}, {360, 44}, "统计", 32, kDark);

    // Two pages: the counts with the income charts, and the floors' timeline.
    const auto page = [&](const std::size_t from) {
        for (int i = static_cast<int>(from); i < body->childCount(); ++i) view->mainPage.emplace_back(body->GetChild(i));
    };
    const std::size_t firstOfPage = static_cast<std::size_t>(body->childCount());
    const Statistics empty;
    const auto rows = StatisticsPanel::Rows(empty);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = Node(body, "Row" + std::to_string(i), {0, 296.f - 34.f * static_cast<float>(i)}, {420, 34});
        engine::Text* label = TextNode(row, "Label", {-100, 0}, {220, 32}, rows[i].first, 22, kDark);
        label->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* value = TextNode(row, "Value", {110, 0}, {200, 32}, rows[i].second, 24, kDark);
        value->alignment = engine::TextAnchor::MiddleRight;
        view->values.emplace_back(value);
    }
    BuildChart(body, "Hour", "最近一小时的每秒收入", -88, Statistics::kHourSamples, view->hourBars, view->hourTop);
    BuildChart(body, "Day", "最近一天的每秒收入", -228, Statistics::kDaySamples, view->dayBars, view->dayTop);
    page(firstOfPage);
    BuildFloorsPage(body, *view);
    BuildTabs(body, *view);
    view->ShowPage(false);

    engine::Button* close = ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    engine::Ref<engine::GameObject> target(panel);
    close->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(false);
    });

    // The save as a line of text: copied out, or pasted in after a confirmation.
    auto* transfer = panel->AddComponent<SaveTransfer>();
    ButtonNode(body, "Copy", {-110, -334}, {200, 60}, "button_blue", "复制存档", 22)->AddListener(Call(transfer, [](SaveTransfer& t) { t.Copy(); }));
    ButtonNode(body, "Paste", {110, -334}, {200, 60}, "button_orange", "粘贴存档", 22)->AddListener(Call(transfer, [](SaveTransfer& t) { t.Paste(); }));
    transfer->message = TextNode(body, "Message", {0, -392}, {440, 30}, "", 20, kDark);
    panel->SetActive(false);

    engine::GameObject* confirmBody = PanelNode(b.canvas, "PanelImport", {440, 330});
    engine::GameObject* confirm = confirmBody->parent();
    TextNode(confirmBody, "Title", {0, 115}, {360, 44}, "导入存档", 30, kDark);
    TextNode(confirmBody, "Text", {0, 30}, {380, 100}, "当前的进度会被这行存档替换。\n旧存档会先备份。", 22, kDark);
    ButtonNode(confirmBody, "Confirm", {-95, -95}, {170, 70}, "button_green", "导入", 26)->AddListener(Call(transfer, [](SaveTransfer& t) { t.Confirm(); }));
    ButtonNode(confirmBody, "Cancel", {95, -95}, {170, 70}, "button_grey", "取消", 26)->AddListener(Call(transfer, [](SaveTransfer& t) { t.Cancel(); }));
    transfer->confirmPanel = confirm;
    confirm->SetActive(false);

}

void AddStatisticsEntry(Built& b) {
    engine::Ref<engine::GameObject> stats(b.canvas->Find("PanelStats"));
    engine::GameObject* settingsBody = b.canvas->Find("SettingsPanel/Body");
    if (!settingsBody) {
        // No settings panel: a button on the road below the storage, clear of the signs.
        ButtonNode(b.canvas, "StatsButton", {-150, -kCanvasHeight / 2 + 34}, {96, 44}, "button_blue", "统计", 20)
            ->AddListener([stats] {
                if (auto* p = stats.get()) p->SetActive(true);
            });
        return;
    }
    // Between the feedback button (moved up for it) and the version line, clear of the
    // hidden clear button on the version line; the statistics take the
    // settings panel's place, as the panels do not stack.
    engine::Ref<engine::GameObject> settings(settingsBody->parent());
    ButtonNode(settingsBody, "Statistics", {-70, -144}, {220, 48}, "button_orange", "统计与存档", 22)->AddListener([stats, settings] {
        if (auto* p = settings.get()) p->SetActive(false);
        if (auto* p = stats.get()) p->SetActive(true);
    });
    // The achievements beside them (their panel is built later).
    engine::Ref<engine::GameObject> canvas(b.canvas);
    ButtonNode(settingsBody, "Achievements", {120, -144}, {140, 48}, "button_orange", kAchievementsEntry, 22)->AddListener([canvas, settings] {
        engine::GameObject* list = canvas ? canvas->Find("PanelAchievements") : nullptr;
        if (!list) return;
        if (auto* p = settings.get()) p->SetActive(false);
        list->SetActive(true);
    });
}

}  // namespace scene
