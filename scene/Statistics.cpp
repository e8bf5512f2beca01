#include <string>

#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/stats/Statistics.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kChartBack{0.16f, 0.12f, 0.25f, 0.12f};
constexpr float kChartWidth = 420;
constexpr float kChartHeight = 110;

// A chart of `count` bars side by side, each filled from the bottom by its sample.
void BuildChart(engine::GameObject* body, const std::string& name, const std::string& caption, float y, std::size_t count,
                std::vector<engine::Ref<engine::Image>>& bars, engine::Ref<engine::Text>& top) {
    engine::Text* title = TextNode(body, name + "Caption", {-60, y + kChartHeight / 2 + 22}, {300, 28}, caption, 22, kDark);
    title->alignment = engine::TextAnchor::MiddleLeft;
    top = TextNode(body, name + "Top", {120, y + kChartHeight / 2 + 22}, {180, 26}, "0", 18, kDark);
    top->alignment = engine::TextAnchor::MiddleRight;
    engine::GameObject* chart = ImageNode(body, name, {0, y}, {kChartWidth, kChartHeight}, "", kChartBack)->gameObject();
    const float step = kChartWidth / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = -kChartWidth / 2 + step * (static_cast<float>(i) + 0.5f);
        engine::Image* bar = ImageNode(chart, "Bar" + std::to_string(i), {x, 0}, {step * 0.75f, kChartHeight}, "bar_fill");
        bar->type = engine::Image::Type::Filled;
        bar->fillMethod = engine::Image::FillMethod::Vertical;
        bar->fillOrigin = 0;
        bar->raycastTarget = false;
        bar->SetFillAmount(0);
        bars.emplace_back(bar);
    }
}
}  // namespace

void BuildStatisticsPanel(Built& b) {
    b.gameManager->gameObject()->AddComponent<Statistics>();

    engine::GameObject* body = PanelNode(b.canvas, "PanelStats", {480, 720});
    engine::GameObject* panel = body->parent();
    auto* view = panel->AddComponent<StatisticsPanel>();
    view->barMaxHeight = kChartHeight;
    TextNode(body, "Title", {0, 315}, {360, 44}, "统计", 32, kDark);

    const Statistics empty;
    const auto rows = StatisticsPanel::Rows(empty);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::GameObject* row = Node(body, "Row" + std::to_string(i), {0, 255.f - 38.f * static_cast<float>(i)}, {420, 36});
        engine::Text* label = TextNode(row, "Label", {-100, 0}, {220, 32}, rows[i].first, 22, kDark);
        label->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* value = TextNode(row, "Value", {110, 0}, {200, 32}, rows[i].second, 24, kDark);
        value->alignment = engine::TextAnchor::MiddleRight;
        view->values.emplace_back(value);
    }
    BuildChart(body, "Hour", "最近一小时的每秒收入", -85, Statistics::kHourSamples, view->hourBars, view->hourTop);
    BuildChart(body, "Day", "最近一天的每秒收入", -265, Statistics::kDaySamples, view->dayBars, view->dayTop);

    engine::Button* close = ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    engine::Ref<engine::GameObject> target(panel);
    close->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(false);
    });
    panel->SetActive(false);

    // On the road below the storage, clear of the floors' signs at the right edge.
    engine::Button* open = ButtonNode(b.canvas, "StatsButton", {-150, -kCanvasHeight / 2 + 34}, {96, 44}, "button_blue", "统计", 20);
    open->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(true);
    });
}

}  // namespace scene
