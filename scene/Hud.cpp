/*
 * Builds the bar along the canvas's top edge, with coins and income on the left and the level with
 * its progress and level-up button on the right. The labels are handed to the Income and Lvl
 * components. Income has to be in Built beforehand, because the coin panel writes through it,
 * while Lvl is created here and passed on in b.lvl, where AddMotions looks for it.
 */
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "game/core/Income.h"
#include "game/progression/Lvl.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};

void BuildCoins(engine::GameObject* hud, Built& b) {
    engine::GameObject* panel = Node(hud, "CoinsPanel", {-140, 0}, {240, 84});
    AddImage(panel, "panel");
    ImageNode(panel, "Icon", {-86, 0}, {52, 52}, "coin");
    engine::Text* coins = TextNode(panel, "Coins", {24, 10}, {150, 34}, "0", 30, {1, 0.86f, 0.25f, 1});
    coins->bold = true;
    coins->outline = kDark;
    b.income->textCoins = coins;
    engine::Text* income = TextNode(panel, "Income", {24, -20}, {150, 22}, "0", 17, {0.1f, 0.5f, 0.15f, 1});
    income->bold = true;
    b.income->textCoinsOneSecond = income;
}

// The panel spans x -15 to 205: clear of the coin panel, which ends at -20, and of the settings
// button, which starts at 214.
void BuildLevel(engine::GameObject* hud, Built& b) {
    // The right end of the bar is the settings button's (scene/Shell.cpp).
    engine::GameObject* level = Node(hud, "Level", {95, 0}, {220, 84});
    AddImage(level, "panel");
    // Announces an available level-up.
    level->AddComponent<engine::AudioSource>()->clip = Clip("RateMePanelAppear");
    Lvl& lvl = *level->AddComponent<Lvl>();
    lvl.maxLvl = kMaxLvl;
    lvl.textLvl = TextNode(level, "Text", {-28, 14}, {140, 28}, "等级 1", 22, kDark);
    lvl.textLvl->bold = true;
    engine::GameObject* bar = Node(level, "Bar", {-28, -16}, {150, 22});
    AddImage(bar, "bar_back");
    engine::Image* fill = ImageNode(bar, "Fill", {0, 0}, {150, 22}, "bar_fill");
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    fill->raycastTarget = false;
    lvl.barExp = fill;

    engine::Button* up = ButtonNode(level, "LvlUp", {75, 0}, {60, 60}, "arrow_up");
    up->interactable = false;
    // Disabled so that the arrow rests until there is a level to take. AddMotions later finds this
    // animator on the button and gives it its states.
    up->gameObject()->AddComponent<engine::Animator>()->SetEnabled(false);
    lvl.lvlUp = up;
    up->AddListener(Call(&lvl, [](Lvl& l) { l.LvlUp(); }));
    b.lvl = &lvl;
}
}  // namespace

void BuildHud(Built& b) {
    // Positions count from the canvas's centre: 960 / 2 - 50 puts the centre at 430, so the bar
    // covers 380 to 480, the top edge.
    engine::GameObject* hud = Node(b.canvas, "Hud", {0, kCanvasHeight / 2 - 50}, {kCanvasWidth, 100});
    BuildCoins(hud, b);
    BuildLevel(hud, b);
}

}  // namespace scene
