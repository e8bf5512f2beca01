/*
 * Builds the statistics panel, with its rows of figures, two bar charts and save buttons, a
 * confirmation panel for importing a save, and the button that opens the statistics. Live numbers
 * are not filled in here: labels and bars are created once, and references to them go to the
 * StatisticsPanel and SaveTransfer components. Both panels are left inactive. AddStatisticsEntry
 * looks its panels up by name on the canvas, so it has to run after BuildStatisticsPanel and after
 * the settings panel, where there is one.
 */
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
constexpr float kChartHeight = 110;

// A chart of `count` bars side by side, each filled from the bottom by its sample.
void BuildChart(engine::GameObject* body, const std::string& name, const std::string& caption, float y, std::size_t count,
                std::vector<engine::Ref<engine::Image>>& bars, engine::Ref<engine::Text>& top) {
    // The caption spans x -210 to 90 and the top label 30 to 210, so the boxes overlap; aligning
    // one left and the other right keeps short texts apart and flush with the chart's edges.
    engine::Text* title = TextNode(body, name + "Caption", {-60, y + kChartHeight / 2 + 22}, {300, 28}, caption, 22, kDark);
    title->alignment = engine::TextAnchor::MiddleLeft;
    top = TextNode(body, name + "Top", {120, y + kChartHeight / 2 + 22}, {180, 26}, "0", 20, kDark);
    top->alignment = engine::TextAnchor::MiddleRight;
    engine::GameObject* chart = ImageNode(body, name, {0, y}, {kChartWidth, kChartHeight}, "", kChartBack)->gameObject();
    const float step = kChartWidth / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Centre of slot i, measured from the chart's middle. With 60 bars, say, the step is 7,
        // the centres run from -206.5 to 206.5, and each bar is 5.25 wide with a gap of 1.75.
        const float x = -kChartWidth / 2 + step * (static_cast<float>(i) + 0.5f);
        engine::Image* bar = ImageNode(chart, "Bar" + std::to_string(i), {x, 0}, {step * 0.75f, kChartHeight}, "bar_fill");
        bar->type = engine::Image::Type::Filled;
        bar->fillMethod = engine::Image::FillMethod::Vertical;
        bar->fillOrigin = 0;
        bar->raycastTarget = false;
        bar->SetFillAmount(0);
        // Appended left to right, so the list index is also the bar's place in the chart.
        bars.emplace_back(bar);
    }
}
}  // namespace

void BuildStatisticsPanel(Built& b) {
    // Sits on the game manager's object rather than on the panel, which is inactive until opened.
    b.gameManager->gameObject()->AddComponent<Statistics>();

    engine::GameObject* body = PanelNode(b.canvas, "PanelStats", {480, 820});
    engine::GameObject* panel = body->parent();
    auto* view = panel->AddComponent<StatisticsPanel>();
    view->barMaxHeight = kChartHeight;
    TextNode(body, "Title", {0, 365}, {360, 44}, "统计", 32, kDark);

    // A default instance, attached to no object, supplies the row labels and their count; its
    // values are only the initial texts. The labels in view->values keep the order of Rows, so
    // index i means the same row in both.
    const Statistics empty;
    const auto rows = StatisticsPanel::Rows(empty);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are 38 apart from 305 down. The seventh is centred at 77 and ends at 59, just above
        // the hour chart's caption, whose top edge is at 56; an eighth would run into it.
        engine::GameObject* row = Node(body, "Row" + std::to_string(i), {0, 305.f - 38.f * static_cast<float>(i)}, {420, 36});
        engine::Text* label = TextNode(row, "Label", {-100, 0}, {220, 32}, rows[i].first, 22, kDark);
        label->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* value = TextNode(row, "Value", {110, 0}, {200, 32}, rows[i].second, 24, kDark);
        value->alignment = engine::TextAnchor::MiddleRight;
        view->values.emplace_back(value);
    }
    BuildChart(body, "Hour", "最近一小时的每秒收入", -35, Statistics::kHourSamples, view->hourBars, view->hourTop);
    BuildChart(body, "Day", "最近一天的每秒收入", -215, Statistics::kDaySamples, view->dayBars, view->dayTop);

    engine::Button* close = ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    // The listener goes through a Ref and checks it on each press, so a panel that is gone makes
    // the press do nothing.
    engine::Ref<engine::GameObject> target(panel);
    close->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(false);
    });

    // The save as a line of text: copied out, or pasted in after a confirmation.
    auto* transfer = panel->AddComponent<SaveTransfer>();
    ButtonNode(body, "Copy", {-110, -318}, {200, 60}, "button_blue", "复制存档", 22)->AddListener(Call(transfer, [](SaveTransfer& t) { t.Copy(); }));
    ButtonNode(body, "Paste", {110, -318}, {200, 60}, "button_orange", "粘贴存档", 22)->AddListener(Call(transfer, [](SaveTransfer& t) { t.Paste(); }));
    transfer->message = TextNode(body, "Message", {0, -374}, {440, 30}, "", 20, kDark);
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
    // Looked up once, here; if the panel is not on the canvas yet, the button will open nothing.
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
    ButtonNode(settingsBody, "Statistics", {0, -144}, {300, 48}, "button_orange", "统计与存档", 22)->AddListener([stats, settings] {
        if (auto* p = settings.get()) p->SetActive(false);
        if (auto* p = stats.get()) p->SetActive(true);
    });
}

}  // namespace scene
