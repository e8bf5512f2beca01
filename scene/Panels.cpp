/*
 * Builds the canvas's panels and leaves in Built those that other builders use. The two bonus
 * panels share one layout, and the save display is a full-canvas overlay with one block of labels
 * for the saved data and one for the loaded data. The panels made here start inactive and are
 * shown by other code. The upgrade, choice, reward, statistics and tutorial pieces come from their
 * own builders, called from BuildPanels.
 */
#include <string>

#include "engine/Audio.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIFixSizeDebugSavePanel.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kWhite{1, 1, 1, 1};

// A bonus panel with its two buttons, told apart by their tags.
UIGetBonusCoins* BonusPanel(Built& b, const std::string& name, const std::string& title, bool headline,
                            const std::string& subtitle = "") {
    engine::GameObject* body = PanelNode(b.canvas, name, {440, 420});
    // PanelNode returns the inner body, and the panel is its parent. The component and the active
    // flag go on the parent, so that hiding it hides the body too.
    engine::GameObject* panel = body->parent();
    auto* bonus = panel->AddComponent<UIGetBonusCoins>();
    TextNode(body, "Title", {0, 160}, {360, 44}, title, 32, kDark);
    // Headline and subtitle sit at nearly the same height, 90 and 100, so a caller should ask for
    // one of them: the level-up panel has the headline, the offline panel the subtitle. Without a
    // headline, upLvl is left unset.
    if (headline) bonus->upLvl = TextNode(body, "Headline", {0, 90}, {360, 50}, "", 36, kDark);
    if (!subtitle.empty()) TextNode(body, "Subtitle", {0, 100}, {380, 36}, subtitle, 22, kDark);
    ImageNode(body, "Coin", {0, 20}, {80, 80}, "coin");
    engine::Button* simple = ButtonNode(body, "Simple", {-100, -100}, {180, 90}, "button_green", "0", 26);
    engine::Button* ads = ButtonNode(body, "Ads", {100, -100}, {180, 90}, "button_orange", "0", 24);
    // What each button does: take the amount, or watch a video for twice as much.
    ImageNode(ads->gameObject(), "Video", {-66, 22}, {34, 34}, "video")->raycastTarget = false;
    engine::Text* twice = TextNode(ads->gameObject(), "Twice", {56, 22}, {48, 30}, "x2", 24, {1, 0.95f, 0.4f, 1});
    twice->bold = true;
    twice->outline = {0.45f, 0.2f, 0.05f, 1};
    TextNode(body, "SimpleCaption", {-100, -162}, {180, 28}, "领取", 20, kDark);
    TextNode(body, "AdsCaption", {100, -162}, {180, 28}, "看视频，翻倍", 20, kDark);
    simple->gameObject()->tag = "Simple";
    ads->gameObject()->tag = "Ads";
    // Child 0 is the amount label that ButtonNode makes. "Video" and "Twice" were added to the ads
    // button afterwards and so come behind it; a child placed before the label would break this
    // lookup.
    bonus->freeButton = simple->gameObject()->GetChild(0)->GetComponent<engine::Text>();
    bonus->adsButton = ads->gameObject()->GetChild(0)->GetComponent<engine::Text>();
    for (engine::Button* button : {simple, ads}) {
        // Both buttons call the same method and pass themselves, so the tags set above have to be
        // in place for the choice between the plain and the doubled amount.
        engine::Ref<engine::Button> self(button);
        button->AddListener(Call(bonus, [self](UIGetBonusCoins& p) { p.GetBonusCoins(self.get()); }));
    }
    panel->SetActive(false);
    return bonus;
}

DebugSavePanel* SaveLabels(engine::GameObject* parent, const std::string& name, float y) {
    engine::GameObject* obj = Node(parent, name, {0, y}, {kCanvasWidth, 440});
    auto* panel = obj->AddComponent<DebugSavePanel>();
    // Pointers to the panel's own fields, so the loop sets save1 to save4 directly. The labels'
    // centres are at 160, 55, -50 and -155; at 100 high they leave gaps of 5 and fit the 440-high
    // block.
    engine::Ref<engine::Text>* labels[] = {&panel->save1, &panel->save2, &panel->save3, &panel->save4};
    for (int i = 0; i < 4; ++i)
        *labels[i] = TextNode(obj, "Save" + std::to_string(i + 1), {0, 160.f - 105.f * i}, {520, 100}, "", 16, kWhite);
    return panel;
}

void DebugSavePanels(Built& b) {
    engine::GameObject* root = Node(b.canvas, "DebugSave", {0, 0}, {kCanvasWidth, kCanvasHeight});
    AddImage(root, "", {0, 0, 0, 0.8f});
    root->AddComponent<UIFixSizeDebugSavePanel>();
    engine::Ref<engine::GameObject> self(root);
    ButtonNode(root, "Close", {kCanvasWidth / 2 - 30, kCanvasHeight / 2 - 30}, {44, 44}, "close")->AddListener([self] {
        if (auto* p = self.get()) p->SetActive(false);
    });
    // The blocks cover y 20 to 460 and -460 to -20, so they don't overlap. Both have to be direct
    // children of the root: the test panel opens this overlay by activating debugSavePanel's
    // parent.
    b.debugSavePanel = SaveLabels(root, "Saved", 240);
    b.debugSavePanel->loadedSave = SaveLabels(root, "Loaded", -240);
    root->SetActive(false);
}

}  // namespace

// Siblings created later lie over earlier ones, so changing the order of these calls can change
// which panel covers which.
void BuildPanels(Built& b) {
    b.floorPanel = BuildUpgradePanel(b, "PanelUpdateFloor", "UpdateFloor", 2);
    b.deliveryPanel = BuildUpgradePanel(b, "PanelUpdateDelivery", "UpdateDelivery", 1);
    BuildChoicePanel(b);
    b.offlineEarnings = BonusPanel(b, "PanelOfflineEarnings", "离线收益", false, "你不在的时候，工厂也在赚钱！");
    b.bonusLvlUp = BonusPanel(b, "PanelBonusLvlUp", "升级奖励", true);

    BuildRewardPanel(b);
    BuildEffects(b);

    BuildStatisticsPanel(b);
    DebugSavePanels(b);
    BuildTutorialHints(b);
}

}  // namespace scene
