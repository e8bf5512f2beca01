// The HUD's bar across the top of the canvas: the coin balance with the income and the
// factors of the boosters running, the level with its bar and level-up arrow, and the
// settings button (scene/Shell.cpp). The booster dock under it is scene/Boosters.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/progression/Lvl.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Hud.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
// Dark enough on the cream panel for 20-unit text.
const engine::Color kGain{0.04f, 0.4f, 0.12f, 1};
constexpr float kChipWidth = 50;
// The edges of the income row in the panel's own units. The coin icon ends at -83, so the row
// starts 5 units after it, and it stops 9 units short of the panel's right edge at 145. The full
// row is 214 wide, centred on 29.
constexpr float kIncomeLeft = -78;
constexpr float kIncomeRight = 136;

// Needs b.income to be set already, since the labels made here are handed to it.
void BuildCoins(engine::GameObject* hud, Built& b) {
    engine::GameObject* panel = Node(hud, "CoinsPanel", {-119, 0}, {290, 84});
    AddImage(panel, "panel");
    ImageNode(panel, "Icon", {-108, 0}, {50, 50}, "coin");
    engine::Text* coins = TextNode(panel, "Coins", {(kIncomeLeft + kIncomeRight) / 2, 13},
                                   {kIncomeRight - kIncomeLeft, 36}, "0", 30, {1, 0.86f, 0.25f, 1});
    coins->bold = true;
    coins->outline = kDark;
    coins->alignment = engine::TextAnchor::MiddleLeft;
    // The counter has to be on the label's own object, because Show looks for the Text there.
    coins->gameObject()->AddComponent<CoinCounter>();
    b.income->textCoins = coins;
    engine::Text* income = TextNode(panel, "Income", {(kIncomeLeft + kIncomeRight) / 2, -19},
                                    {kIncomeRight - kIncomeLeft, 26}, "0", 20, kGain);
    income->bold = true;
    income->alignment = engine::TextAnchor::MiddleLeft;
    b.income->textCoinsOneSecond = income;

    // One chip per running boost, right-aligned after the income.
    engine::GameObject* chips = Node(panel, "Boosts", {0, -19}, {0, 26});
    // The holder sits at x 0 in the panel, so the same left and right edges are valid both for the
    // chips inside it and for the income label beside it.
    auto* factors = chips->AddComponent<BoostFactors>();
    factors->income = income;
    factors->right = kIncomeRight;
    factors->left = kIncomeLeft;
    // The order must match the factors array in BoostFactors::Update, which pairs chip and factor
    // by index alone.
    for (const char* icon : {"boost_speed", "boost_profit", "boost_truck"}) {
        engine::GameObject* chip = Node(chips, icon, {0, 0}, {kChipWidth, 26});
        ImageNode(chip, "Icon", {-13, 0}, {24, 24}, icon)->raycastTarget = false;
        engine::Text* factor = TextNode(chip, "Factor", {13, 0}, {28, 26}, "", 20, kGain);
        factor->bold = true;
        factor->alignment = engine::TextAnchor::MiddleLeft;
        chip->SetActive(false);
        factors->chips.emplace_back(chip);
    }
}

void BuildLevel(engine::GameObject* hud, Built& b) {
    engine::GameObject* level = Node(hud, "Level", {118, 0}, {176, 84});
    AddImage(level, "panel");
    // Announces an available level-up.
    level->AddComponent<engine::AudioSource>()->clip = Clip("RateMePanelAppear");
    Lvl& lvl = *level->AddComponent<Lvl>();
    lvl.maxLvl = kMaxLvl;
    lvl.textLvl = TextNode(level, "Text", {-26, 14}, {112, 28}, "等级 1", 22, kDark);
    lvl.textLvl->bold = true;
    engine::GameObject* bar = Node(level, "Bar", {-26, -16}, {108, 20});
    AddImage(bar, "bar_back");
    engine::Image* fill = ImageNode(bar, "Fill", {0, 0}, {108, 20}, "bar_fill");
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    fill->raycastTarget = false;
    lvl.barExp = fill;

    engine::Button* up = ButtonNode(level, "LvlUp", {56, 0}, {52, 56}, "arrow_up");
    // The arrow starts unavailable, with its animation off. The state dump reads this same flag as
    // "lvlUpAvailable".
    up->interactable = false;
    up->gameObject()->AddComponent<engine::Animator>()->SetEnabled(false);
    lvl.lvlUp = up;
    up->AddListener(Call(&lvl, [](Lvl& l) { l.LvlUp(); }));
    b.lvl = &lvl;
}
}  // namespace

// Lays the running chips out from the right edge leftwards, with x as the left end of the space
// taken so far. With the first and last chips on, the last spans 86 to 136 and the first 36 to 86;
// the income keeps -78 to 36, a width of 114.
void BoostFactors::Update() {
    const GameManager* gm = GameManager::GM.get();
    // The first factor is the engine's time scale, not a GameManager field. Without a manager the
    // other two read 1, which hides their chips.
    const float factors[] = {engine::Time::timeScale(), gm ? gm->profitBoost : 1.f, gm ? gm->speedBoost : 1.f};
    float x = right;
    // The index is tested before it is lowered, so the unsigned counter runs from size - 1 down to
    // 0 and an empty list skips the loop.
    for (std::size_t i = chips.size(); i-- > 0;) {
        engine::GameObject* chip = chips[i].get();
        if (!chip) continue;
        // A factor of exactly 1 means no boost. A chip beyond the end of the table is hidden and
        // never reads past it.
        const bool on = i < std::size(factors) && factors[i] > 1;
        chip->SetActive(on);
        if (!on) continue;
        x -= chip->sizeDelta.x;
        chip->SetLocalPosition({x + chip->sizeDelta.x / 2, 0, 0});
        if (auto* label = chip->Find("Factor")) label->GetComponent<engine::Text>()->text = "x" + engine::FormatGeneral(factors[i]);
    }
    // The income gives way to the chips.
    if (engine::Text* t = income.get()) {
        engine::GameObject* o = t->gameObject();
        // Done every frame, so with no chip on, x is still the right edge and the label gets its
        // full width back. Its left edge stays put in either case.
        o->sizeDelta.x = x - left;
        o->SetLocalPosition({(x + left) / 2, o->localPosition().y, 0});
    }
}

// Freezes the label at the balance from before a payment. Call it after the coins are credited but
// before the next Update, which overwrites seen_ with the new balance and would make this look
// like no payment.
void CoinCounter::Hold() {
    const GameManager* gm = GameManager::GM.get();
    if (!gm || seen_ < 0 || gm->coins <= seen_) return;  // nothing was paid
    // A second delivery while the first counts holds what the label shows now.
    from_ = phase_ == Phase::Idle ? seen_ : shown_;
    phase_ = Phase::Holding;
    time_ = 0;
    Show(from_);
}

// Starts the count, but only from a hold. A call while idle or already counting changes nothing,
// so it cannot restart a count.
void CoinCounter::Arrive() {
    if (phase_ != Phase::Holding) return;
    phase_ = Phase::Counting;
    time_ = 0;
}

// Remembers the value as well as printing it, because a Hold during a count continues from what
// the label shows.
void CoinCounter::Show(double value) {
    shown_ = value;
    if (auto* t = gameObject()->GetComponent<engine::Text>()) t->text = NumberSystem::Output(value);
}

void CoinCounter::Update() {
    const GameManager* gm = GameManager::GM.get();
    if (!gm) return;
    const double coins = gm->coins;
    // Recorded even while idle, since Hold compares the balance with the one from the last frame.
    seen_ = coins;
    if (phase_ == Phase::Idle) return;
    time_ += engine::Time::deltaTime();
    // Two cases end the animation early: coins were spent below the starting value, or the hold
    // lasted kLongestHold without an Arrive. Setting the time to the full count makes k 1 below,
    // so the label jumps to the real balance in this same frame.
    if (coins < from_ || (phase_ == Phase::Holding && time_ >= kLongestHold)) phase_ = Phase::Counting, time_ = kCountSeconds;
    if (phase_ == Phase::Holding) {
        Show(from_);
        return;
    }
    const float k = std::min(1.f, time_ / kCountSeconds);
    if (k >= 1) {
        phase_ = Phase::Idle;
        Show(coins);
        return;
    }
    // Fast at first, then slowing: halfway through, k 0.5 gives 0.75, so a count from 100 to 200
    // shows 175. The target is the live balance, so coins earned meanwhile are included and the
    // end needs no correction.
    const double eased = 1 - (1 - k) * (1 - k);
    Show(from_ + (coins - from_) * eased);
}

// Leaves b.lvl set for Wire, so it has to run before it.
void BuildHud(Built& b) {
    engine::GameObject* hud = Node(b.canvas, "Hud", {0, kHudBarY}, {kCanvasWidth, kHudBarHeight});
    BuildCoins(hud, b);
    BuildLevel(hud, b);
}

}  // namespace scene
