// What the game tells the player beside the reference's figures: the upgrade panels'
// forecast of the chosen purchase, the offline panel's report of the time away and the
// next goal under the HUD.
#include <string>

#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/persistence/OfflineReport.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/NextGoal.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpgradeForecast.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kGain{0.04f, 0.4f, 0.12f, 1};
// The goal line's plate, as the booster dock's, and its text.
const engine::Color kPlate{0.2f, 0.16f, 0.3f, 0.92f};
const engine::Color kGoalText{1, 0.86f, 0.3f, 1};

// Makes room in a panel's body: a band of `extra` opens at `split`; what lies below it
// goes down by `down` on the canvas (the tutorial's hint under the buy button has to stay
// on it), the rest up.
void OpenBand(engine::GameObject* body, float split, float extra, float down) {
    body->sizeDelta.y += extra;
    for (int i = 0; i < body->childCount(); ++i) {
        engine::GameObject* child = body->GetChild(i);
        engine::Vec3 at = child->localPosition();
        at.y += at.y > split ? extra / 2 : -extra / 2;
        child->SetLocalPosition(at);
    }
    engine::Vec3 at = body->localPosition();
    at.y += extra / 2 - down;
    body->SetLocalPosition(at);
}

engine::Text* Line(engine::GameObject* parent, const std::string& name, float y, int size, engine::Color color) {
    return TextNode(parent, name, {0, y}, {parent->sizeDelta.x, 28}, "", size, color);
}

void AddUpgradeForecast(UIUpdateBehavior* ui, bool floor) {
    engine::GameObject* panel = ui->gameObject();
    engine::GameObject* body = panel->GetChild(0);
    // Between the value rows and the multiplier buttons.
    const float split = -70;
    if (floor) OpenBand(body, split, 100, 20);
    engine::GameObject* block = Node(body, "Forecast", {0, floor ? split : -46.f}, {400, 90});
    auto* forecast = panel->AddComponent<UpgradeForecast>();
    forecast->panel = ui;
    forecast->gainText = Line(block, "Gain", 29, 22, kGain);
    forecast->gainText->bold = true;
    forecast->paybackText = Line(block, "Payback", 0, 20, kDark);
    forecast->affordText = Line(block, "Afford", -29, 20, kDark);
}

void AddOfflineReport(UIGetBonusCoins* bonus) {
    engine::GameObject* panel = bonus->gameObject();
    engine::GameObject* body = panel->GetChild(0);
    OpenBand(body, 70, 120, 60);
    engine::GameObject* block = Node(body, "Report", {0, 70}, {420, 100});
    auto* report = panel->AddComponent<OfflineReport>();
    report->awayText = Line(block, "Away", 32, 22, kDark);
    report->rateText = Line(block, "Rate", 0, 20, kDark);
    report->affordableText = Line(block, "Affordable", -32, 20, kGain);
}

// The HUD's last line, under the booster dock, on a plate like the dock's: the tower's
// view starts below it.
void BuildNextGoal(Built& b) {
    engine::GameObject* root = Node(b.canvas, "NextGoal", {0, kGoalY}, {kCanvasWidth - 8, kGoalHeight - 2});
    // Right after the dock: every panel is drawn over it.
    if (engine::GameObject* dock = b.canvas->Find("BoosterBar")) root->SetSiblingIndex(dock->GetSiblingIndex() + 1);
    AddImage(root, "", kPlate);
    auto* goal = root->AddComponent<NextGoal>();
    engine::GameObject* body = Node(root, "Body", {0, 0}, {kCanvasWidth - 24, kGoalHeight - 4});
    goal->label = TextNode(body, "Text", {0, 0}, {kCanvasWidth - 40, kGoalHeight - 8}, "", 20, kGoalText);
    goal->label->bold = true;
    goal->body = body;
    goal->yieldTo = b.canvas->Find("SaveFailed");
    body->SetActive(false);
}
}  // namespace

void BuildForecasts(Built& b) {
    AddUpgradeForecast(b.floorPanel, true);
    AddUpgradeForecast(b.deliveryPanel, false);
    AddOfflineReport(b.offlineEarnings);
    BuildNextGoal(b);
}

void DumpForecasts(nlohmann::json& state) {
    if (UIUpdateBehavior* ub = UIUpdateBehavior::UB.get())
        if (const auto* f = ub->gameObject()->GetComponent<UpgradeForecast>()) {
            const Economy::Evaluation& e = f->shown.evaluation;
            state["UpgradeForecast"] = {{"purchase", f->shown.purchase}, {"bringsNothing", f->shown.bringsNothing},
                                        {"ratePerHour", f->shown.ratePerHour}, {"price", e.price},
                                        {"coinsPerHour", e.coinsPerHour}, {"gainPerHour", e.gainPerHour},
                                        {"paybackSeconds", e.paybackSeconds}, {"affordSeconds", e.affordSeconds}};
        }
    if (GameManager* gm = GameManager::GM.get(); gm && gm->panelOfflineEarnings)
        if (const auto* r = gm->panelOfflineEarnings->GetComponent<OfflineReport>()) {
            const OfflineReport::Figures& f = r->shown;
            state["OfflineReport"] = {{"awaySeconds", f.awaySeconds}, {"countedSeconds", f.countedSeconds},
                                      {"capped", f.capped}, {"ratePerSecond", f.ratePerSecond},
                                      {"amount", f.amount}, {"floor", f.floor}, {"upgrades", f.upgrades}};
        }
    if (GameManager* gm = GameManager::GM.get(); gm && gm->canvas)
        if (engine::GameObject* line = gm->canvas->Find("NextGoal"))
            if (const auto* g = line->GetComponent<NextGoal>()) {
                const NextGoal::Plan& p = g->shown;
                const char* kinds[] = {"none", "floor", "upgrade"};
                state["NextGoal"] = {{"kind", kinds[static_cast<int>(p.kind)]}, {"floor", p.floor},
                                     {"price", p.price},  {"levelNeeded", p.levelNeeded},
                                     {"seconds", p.seconds}, {"payback", p.payback},
                                     {"ratePerHour", p.ratePerHour}};
            }
}

}  // namespace scene
