#include <string>

#include "engine/Audio.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/core/UIGetCoins.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/factory/UIMoveScroll.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIFixSizeDebugSavePanel.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/UIChooseProduct.h"
#include "game/progression/UIGetLvl.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0.3f, 0.85f, 0.4f, 1};

engine::GameObject* Close(engine::GameObject* body, engine::GameObject* panel) {
    engine::Button* close = ButtonNode(body, "Close", {body->sizeDelta.x / 2 - 26, body->sizeDelta.y / 2 - 26}, {44, 44}, "close");
    engine::Ref<engine::GameObject> target(panel);
    close->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(false);
    });
    return close->gameObject();
}

// One upgrade panel: title, level, a caption and the current and next value per row,
// the multiplier buttons (named by their level count, 0 for as many as affordable), the
// price and the buy button.
UIUpdateBehavior* UpgradePanel(Built& b, const std::string& name, const std::string& tag, int rows) {
    engine::GameObject* body = PanelNode(b.canvas, name, {470, 620});
    engine::GameObject* panel = body->parent();
    panel->tag = tag;
    auto* ui = panel->AddComponent<UIUpdateBehavior>();
    ui->panelUpdate = panel;

    ui->_name = TextNode(body, "Title", {0, 270}, {360, 44}, "", 32, kDark);
    ui->productImage = ImageNode(body, "Product", {-150, 170}, {100, 100}, "");
    TextNode(body, "LvlCaption", {40, 190}, {160, 30}, "等级", 22, kDark);
    ui->currentLvl = TextNode(body, "Lvl", {40, 150}, {160, 36}, "1", 30, kDark);
    for (int r = 0; r < rows; ++r) {
        engine::GameObject* row = Node(body, "Row" + std::to_string(r), {0, 60.f - 80.f * r}, {420, 70});
        ui->description.push_back(TextNode(row, "Description", {-130, 0}, {160, 30}, "", 22, kDark));
        ui->currentData.push_back(TextNode(row, "Current", {20, 0}, {120, 30}, "", 24, kDark));
        ui->nextData.push_back(TextNode(row, "Next", {150, 0}, {120, 30}, "", 24, kGreen));
    }
    engine::GameObject* multipliers = Node(body, "Multipliers", {0, -120}, {420, 60});
    const char* counts[] = {"1", "10", "100", "0"};
    for (int i = 0; i < 4; ++i) {
        std::string label = std::string(counts[i]) == "0" ? "MAX" : std::string("x") + counts[i];
        engine::Button* m = ButtonNode(multipliers, counts[i], {-150.f + 100.f * i, 0}, {90, 52}, "button_blue", label, 22);
        if (i == 0) {
            ui->currentUIImageMuliplier = m->gameObject()->GetComponent<engine::Image>();
            ui->currentUIImageMuliplier->color = kGreen;
        }
    }
    ui->cost = TextNode(body, "Cost", {0, -190}, {300, 36}, "", 28, kDark);
    engine::Button* buy = ButtonNode(body, "Buy", {0, -250}, {220, 80}, "button_green", "升级", 30);
    buy->transition = engine::Button::Transition::SpriteSwap;
    buy->gameObject()->AddComponent<engine::AudioSource>()->clip = Clip("OnUpgrade");
    ui->updateButton = buy;
    Close(body, panel);
    panel->SetActive(false);
    return ui;
}

// A bonus panel with its two buttons, told apart by their tags.
UIGetBonusCoins* BonusPanel(Built& b, const std::string& name, const std::string& title, bool headline) {
    engine::GameObject* body = PanelNode(b.canvas, name, {440, 420});
    engine::GameObject* panel = body->parent();
    auto* bonus = panel->AddComponent<UIGetBonusCoins>();
    TextNode(body, "Title", {0, 160}, {360, 44}, title, 32, kDark);
    if (headline) bonus->upLvl = TextNode(body, "Headline", {0, 90}, {360, 50}, "", 36, kDark);
    ImageNode(body, "Coin", {0, 20}, {80, 80}, "coin");
    engine::Button* simple = ButtonNode(body, "Simple", {-100, -120}, {180, 90}, "button_green", "0", 26);
    engine::Button* ads = ButtonNode(body, "Ads", {100, -120}, {180, 90}, "button_orange", "0", 24);
    simple->gameObject()->tag = "Simple";
    ads->gameObject()->tag = "Ads";
    bonus->freeButton = simple->gameObject()->GetChild(0)->GetComponent<engine::Text>();
    bonus->adsButton = ads->gameObject()->GetChild(0)->GetComponent<engine::Text>();
    for (engine::Button* button : {simple, ads}) {
        engine::Ref<engine::Button> self(button);
        button->AddListener(Call(bonus, [self](UIGetBonusCoins& p) { p.GetBonusCoins(self.get()); }));
    }
    panel->SetActive(false);
    return bonus;
}

// Three page tabs, five item slots (image, caption, value, icon, a lock with its video
// button) and the page buttons. The offers themselves are not drawn yet.
void ChoicePanel(Built& b) {
    engine::GameObject* body = PanelNode(b.canvas, "PanelChooseItem", {500, 680});
    engine::GameObject* panel = body->parent();
    auto* choice = panel->AddComponent<UIChooseProduct>();
    TextNode(body, "Title", {0, 300}, {360, 44}, "选择产品", 32, kDark);
    engine::GameObject* tabs = Node(body, "Tabs", {0, 235}, {450, 60});
    const char* pages[] = {"产品", "工人", "风格"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tab = Node(tabs, "Tab" + std::to_string(i), {-150.f + 150.f * i, 0}, {140, 56});
        AddImage(tab, i == 0 ? "button_green" : "button_grey");
        TextNode(tab, "Text", {0, 0}, {120, 40}, pages[i], 24);
    }
    engine::GameObject* slots = Node(body, "Slots", {0, 20}, {480, 340});
    for (int i = 0; i < 5; ++i) {
        engine::Vec2 pos{-160.f + 160.f * (i % 3), 85.f - 170.f * (i / 3)};
        engine::Button* slot = ButtonNode(slots, "Slot" + std::to_string(i), pos, {140, 160}, "panel");
        ImageNode(slot->gameObject(), "Item", {0, 22}, {90, 90}, "")->raycastTarget = false;
        ImageNode(slot->gameObject(), "Icon", {-50, -48}, {26, 26}, "coin")->raycastTarget = false;
        TextNode(slot->gameObject(), "Caption", {-8, -48}, {56, 26}, "利润:", 18, kDark);
        TextNode(slot->gameObject(), "Value", {42, -48}, {56, 26}, "", 18, kDark);
        engine::GameObject* lock = Node(slot->gameObject(), "Lock", {0, 0}, {140, 160});
        AddImage(lock, "", {0, 0, 0, 0.5f});
        ButtonNode(lock, "Video", {0, 0}, {64, 64}, "video");
        lock->SetActive(false);
    }
    ButtonNode(body, "Previous", {-170, -270}, {120, 70}, "button_blue", "<", 30)->gameObject()->SetActive(false);
    ButtonNode(body, "Next", {170, -270}, {120, 70}, "button_blue", ">", 30);
    engine::Button* done = ButtonNode(body, "Done", {0, -270}, {180, 70}, "button_green", "确认", 30);
    done->AddListener(Call(choice, [](UIChooseProduct& c) { c.FinishChoice(); }));
    panel->SetActive(false);
    b.panelChooseItem = panel;
}

DebugSavePanel* SaveLabels(engine::GameObject* parent, const std::string& name, float y) {
    engine::GameObject* obj = Node(parent, name, {0, y}, {kCanvasWidth, 440});
    auto* panel = obj->AddComponent<DebugSavePanel>();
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
    b.debugSavePanel = SaveLabels(root, "Saved", 240);
    b.debugSavePanel->loadedSave = SaveLabels(root, "Loaded", -240);
    root->SetActive(false);
}

// Test grants, level jumps and the exit, behind a small button in the corner.
void DebugTools(Built& b) {
    engine::GameObject* body = PanelNode(b.canvas, "Debug", {500, 700});
    engine::GameObject* panel = body->parent();
    auto* grants = panel->AddComponent<UIGetCoins>();
    auto* levels = panel->AddComponent<UIGetLvl>();
    for (int i = 0; i < 9; ++i) {
        engine::Vec2 pos{-160.f + 160.f * (i % 3), 240.f - 80.f * (i / 3)};
        std::string label = NumberSystem::Output(grants->coins[static_cast<std::size_t>(i)]);
        label.insert(0, "+");
        engine::Button* grant = ButtonNode(body, "Coins" + std::to_string(i), pos, {150, 64}, "button_blue", label, 22);
        grant->AddListener(Call(grants, [i](UIGetCoins& g) { g.GetCoins(i); }));
    }
    const int jumps[] = {1, 5, 10};
    for (int i = 0; i < 3; ++i) {
        int jump = jumps[i];
        engine::Button* up = ButtonNode(body, "Lvl" + std::to_string(jump), {-160.f + 160.f * i, -40}, {150, 64}, "button_orange",
                                        "等级 +" + std::to_string(jump), 22);
        up->AddListener(Call(levels, [jump](UIGetLvl& l) { l.GetLvl(jump); }));
    }
    // The save tools: show what was saved and loaded, log the per-floor lists, reset.
    engine::Ref<engine::GameObject> saves(b.debugSavePanel->gameObject()->parent());
    ButtonNode(body, "Saves", {-160, -120}, {150, 64}, "button_blue", "存档", 22)->AddListener([saves] {
        if (auto* p = saves.get()) p->SetActive(true);
    });
    ButtonNode(body, "Check", {0, -120}, {150, 64}, "button_blue", "Check", 22)
        ->AddListener(Call(b.saveManager, [](SaveManager& sm) { sm.Check(true); }));
    ButtonNode(body, "DeleteSave", {160, -120}, {150, 64}, "button_orange", "删除存档", 22)
        ->AddListener(Call(b.saveManager, [](SaveManager& sm) { sm.DeleteSave(); }));
    engine::Button* exit = ButtonNode(body, "Exit", {0, -200}, {200, 70}, "button_grey", "退出", 26);
    exit->AddListener(Call(b.gameManager, [](GameManager& gm) { gm.ExitGame(); }));
    Close(body, panel);
    panel->SetActive(false);

    engine::Button* toggle = ButtonNode(b.canvas, "DebugToggle", {kCanvasWidth / 2 - 24, kCanvasHeight / 2 - 120}, {40, 40}, "button_round", "D", 18);
    engine::Ref<engine::GameObject> target(panel);
    toggle->AddListener([target] {
        if (auto* p = target.get()) p->SetActive(!p->activeSelf());
    });
}

void TutorialHints(Built& b) {
    engine::GameObject* obj = Node(b.canvas, "Tutorial", {0, 0}, {kCanvasWidth, kCanvasHeight});
    auto* tutorial = obj->AddComponent<Tutorial>();
    const char* hints[] = {"欢迎", "选择产品、工人和风格", "点击楼层进行升级", "按下升级按钮", "按下升级等级按钮"};
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* hint = Node(obj, "Step" + std::to_string(i), {0, -300}, {480, 120});
        AddImage(hint, "panel");
        engine::Text* text = TextNode(hint, "Text", {0, 0}, {440, 90}, hints[i], 26, kDark);
        if (i == 1) tutorial->stepDescriptionText = text;
        hint->SetActive(false);
        tutorial->ObjectStep.push_back(hint);
    }
    engine::GameObject* finger = ImageNode(obj, "Finger", {0, -200}, {64, 64}, "hand")->gameObject();
    finger->SetActive(false);
    tutorial->fingerAnimation = finger;
    engine::GameObject* arrows = Node(obj, "Arrows", {kCanvasWidth / 2 - 30, -50}, {48, 200});
    // Jump the tower's scroll to its top and its bottom.
    auto* jump = arrows->AddComponent<UIMoveScroll>();
    ButtonNode(arrows, "Up", {0, 60}, {44, 44}, "arrow_up")->AddListener(Call(jump, [](UIMoveScroll& m) { m.MoveScroll(1); }));
    engine::Button* downArrow = ButtonNode(arrows, "Down", {0, -60}, {44, 44}, "arrow_up");
    downArrow->gameObject()->localScale = {1, -1, 1};
    downArrow->AddListener(Call(jump, [](UIMoveScroll& m) { m.MoveScroll(0); }));
    arrows->SetActive(false);
    tutorial->arrowsButtonsScroll = arrows;
    tutorial->scrollGame = b.scrollView->GetComponent<engine::ScrollRect>();
    b.tutorial = tutorial;
}
}  // namespace

void BuildPanels(Built& b) {
    b.floorPanel = UpgradePanel(b, "PanelUpdateFloor", "UpdateFloor", 2);
    b.deliveryPanel = UpgradePanel(b, "PanelUpdateDelivery", "UpdateDelivery", 1);
    ChoicePanel(b);
    b.offlineEarnings = BonusPanel(b, "PanelOfflineEarnings", "离线收益", false);
    b.bonusLvlUp = BonusPanel(b, "PanelBonusLvlUp", "升级奖励", true);

    BuildRewardPanel(b);
    BuildEffects(b);

    DebugSavePanels(b);
    DebugTools(b);
    TutorialHints(b);
}

}  // namespace scene
