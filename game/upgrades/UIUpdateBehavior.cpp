/*
 * Runs the upgrade panel: it shows a track's present and next values, prices the chosen number of
 * levels and carries out the purchase. Opening, choosing a multiplier and buying all pass through
 * UIChangeMultiplier, which sets the level count and cost, then UIUpdateData, which fills the
 * labels, then CheckEnoughMoney, which sets the button's face. That face is also the gate
 * ChangeUpdate tests before it takes coins. Closing hides the panel after a short delay, and
 * opening, buying and closing also move the tutorial on.
 */
#include "game/upgrades/UIUpdateBehavior.h"

#include <algorithm>
#include <charconv>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/factory/GameAnims.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/Lvl.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/AnimationHud.h"

namespace {
std::size_t At(int i) { return static_cast<std::size_t>(i); }

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0, 1, 0, 1};

// A name that does not start with a number gives 0, which UIChangeMultiplier takes as "as many as
// possible".
int ParseCount(const std::string& name) {
    int m = 0;
    std::from_chars(name.data(), name.data() + name.size(), m);
    return m;
}
}  // namespace

void UIUpdateBehavior::OpenUpdate() {
    // Makes a hide still pending from an earlier close outdated, see Destroy.
    ++openings;
    const std::string prefix = "FLOOR";
    // Floors count from 0 inside and from 1 on screen: "FLOOR0" is shown as 楼层1.
    if (nameUpdate.rfind(prefix, 0) == 0) _name->text = "楼层" + std::to_string(ParseCount(nameUpdate.substr(prefix.size())) + 1);
    else _name->text = nameUpdate;

    updateData = &UpdateData::updates[nameUpdate];
    // The multiplier chosen last stays chosen, also across tracks.
    UIChangeMultiplier(currentUIImageMuliplier.get());

    Tutorial& tutorial = *Tutorial::T;
    if (!tutorial.finished && tutorial.currentStep == Tutorial::Step::AvailableUpgradeFloor) tutorial.CheckFinishStep();
    // Tests the step afresh, so if the line above has just moved it on to the button step, that
    // hint appears in the same opening.
    if (!tutorial.finished && tutorial.currentStep == Tutorial::Step::ButtonUpgradeFloor) tutorial.LaunchStep();
}

void UIUpdateBehavior::UIChangeMultiplier(engine::Image* button) {
    const int k = updateData->currentUpdate;
    const int M = updateData->maxUpdate;
    const std::vector<double>& prices = updateData->allCostUpdates;

    // White first, then green: when the same button is chosen again it ends up green.
    if (engine::Image* previous = currentUIImageMuliplier.get()) previous->color = kWhite;
    button->color = kGreen;
    currentUIImageMuliplier = button;

    // The sum starts with the present level's entry, also at the top, so the prices need an entry
    // at index M.
    costMultiplier = prices[At(k)];
    const int m = ParseCount(button->gameObject()->name);
    multiplier = m;
    if (m > 0) {
        // Stops at the last level that can be bought. At level 8 of 10 with a button of 5, the
        // multiplier becomes 2 and the cost is entries 8 and 9.
        const int end = std::clamp(k + m - 1, 0, M - 1);
        if (k + m > M) multiplier = M - k;
        for (int n = k + 1; n <= end; ++n) costMultiplier += prices[At(n)];
    } else {
        // As many levels as the balance allows, at least one, never beyond the top.
        for (int i = 1; k + i - 1 < M; ++i) {
            multiplier = i;
            // Adds the next price on trial and takes it back if it goes too far. With prices 10,
            // 20, 40 and 35 coins, the sum goes 10, 30, 70, then back to 30 for 2 levels. At the
            // top the loop does not run and the multiplier stays 0.
            costMultiplier += prices[At(k + i)];
            if (costMultiplier > GameManager::GM->coins || k + i == M) {
                costMultiplier -= prices[At(k + i)];
                break;
            }
        }
    }
    UIUpdateData();
}

// Turns an interval into a speed that grows as the interval shrinks, with level 0 as 100 percent.
// From a base of 10, a value of 8 gives (10 + 4) * 100 / 10 = 140.
double UIUpdateBehavior::CalculateSpeedPercentages(double value) const {
    const double b = updateData->data[0][0];
    return (b + 2 * (b - value)) * 100 / b;
}

void UIUpdateBehavior::UIUpdateData() {
    const int k = updateData->currentUpdate;
    currentCostUpdate = costMultiplier;
    const float d = animationUpdate ? 1.f : 0.f;
    // The callback may run after the panel is gone, so it holds a reference it can test instead of
    // a bare pointer.
    engine::Ref<UIUpdateBehavior> self(this);
    auto finish = [self] {
        if (UIUpdateBehavior* p = self.get()) p->FinishAnimation();
    };

    for (int r = 0; r < static_cast<int>(updateData->data.size()); ++r) {
        description[At(r)]->text = updateData->updateDescription[At(r)];
        double from = oldData[At(r)];
        double now = updateData->GetData(r, 0);
        double next = updateData->GetData(r, multiplier);
        if (r == 0) {
            from = CalculateSpeedPercentages(from);
            now = CalculateSpeedPercentages(now);
            next = CalculateSpeedPercentages(next);
        }
        GameAnims::lerpTextLabel(currentData[At(r)].get(), from, now, d, finish);
        GameAnims::lerpTextLabel(nextData[At(r)].get(), now, next, d, finish);
    }
    // Spent after one use: only a purchase counts the labels up over time, while opening or
    // choosing a multiplier sets a duration of 0.
    animationUpdate = false;

    if (k == updateData->maxUpdate) {
        cost->text = "最大";
        currentLvl->text = "最大";
        if (nextLvl) nextLvl->text.clear();
    } else {
        cost->text = NumberSystem::Output(currentCostUpdate);
        currentLvl->text = std::to_string(k + 1);
        if (nextLvl) nextLvl->text = "→ " + std::to_string(k + 1 + multiplier);
    }
    // Must follow the labels, because it recognises the top level by the text just written.
    CheckEnoughMoney();
}

// Runs when a label's count ends and puts the top-level word over the number it left.
void UIUpdateBehavior::FinishAnimation() {
    if (updateData->currentUpdate != updateData->maxUpdate) return;
    for (auto& label : nextData) label->text = "最大";
}

void UIUpdateBehavior::CheckEnoughMoney() {
    const GameManager& gm = *GameManager::GM;
    // Coins equal to the price are enough.
    bool unaffordable = gm.coins < currentCostUpdate || currentLvl->text == "最大";
    engine::Image* face = updateButton->gameObject()->GetComponent<engine::Image>();
    if (unaffordable) {
        face->sprite = gm.notCoinsSpriteHudUpgrade;
        st.pressedSprite = gm.pressedNotCoinsSpriteHudUpgrade;
    } else {
        face->sprite = gm.basicSpriteHudUpgrade;
        st.pressedSprite = gm.basicPressedSpriteHudUpgrade;
    }
    updateButton->spriteState = st;
}

void UIUpdateBehavior::ChangeUpdate() {
    const GameManager& gm = *GameManager::GM;
    if (updateButton->gameObject()->GetComponent<engine::Image>()->sprite == gm.notCoinsSpriteHudUpgrade) return;

    if (auto* sound = updateButton->gameObject()->GetComponent<engine::AudioSource>()) sound->Play();
    animationUpdate = true;
    if (auto* hud = gameObject()->GetComponent<AnimationHud>()) hud->MoveUpgrade();

    // Keeps the values from before the level rises; they are where the labels start counting.
    for (int r = 0; r < static_cast<int>(updateData->data.size()); ++r) oldData[At(r)] = updateData->GetData(r, 0);
    updateData->currentUpdate += multiplier;
    updateData->glow->gameObject()->GetChild(1)->GetComponent<engine::Text>()->text =
        "等级 " + std::to_string(updateData->currentUpdate + 1);
    // Paid before the multiplier is worked out again, since that call reads the balance for "as
    // many as possible" and then replaces currentCostUpdate.
    Income::I->ChangeCoins(-currentCostUpdate);
    UpdateData::UD->UpdateUIDataGame(objectUpdate.get());
    UIChangeMultiplier(currentUIImageMuliplier.get());

    Tutorial& tutorial = *Tutorial::T;
    if (!tutorial.finished && tutorial.currentStep == Tutorial::Step::ButtonUpgradeFloor) tutorial.CheckFinishStep();
}

void UIUpdateBehavior::UICancelUpdate() {
    Tutorial& tutorial = *Tutorial::T;
    if (!tutorial.finished) {
        // Closing without buying completes this step too. The next test reads the step again and
        // so sees any change made here.
        if (tutorial.currentStep == Tutorial::Step::ButtonUpgradeFloor) tutorial.CheckFinishStep();
        if (tutorial.currentStep == Tutorial::Step::LvlUp && Lvl::LV->lvlUp->interactable)
            Invoke([this] { DelayStartLvlStepTutorial(); }, 5);
    }
    // The marker animates again if it is shown.
    if (engine::Image* pressed = GameManager::GM->pressedUpgradeButton.get()) {
        engine::GameObject* marker = pressed->gameObject()->GetChild(0);
        auto* image = marker->GetComponent<engine::Image>();
        if (image && image->enabled())
            if (auto* animator = marker->GetComponent<engine::Animator>()) animator->SetEnabled(true);
    }
    // Carries the number of this opening, so that a later one can cancel the hide.
    Invoke([this, opening = openings] { Destroy(opening); }, 0.1f);
}

// Only hides the panel. If it was closed in opening 3 and opened again as 4, the late call
// carrying 3 does nothing.
void UIUpdateBehavior::Destroy(int opening) {
    if (opening != openings) return;  // opened again before the hide came due
    Tutorial& tutorial = *Tutorial::T;
    if (!tutorial.finished && tutorial.currentStep == Tutorial::Step::AvailableUpgradeFloor &&
        UpdateData::updates["FLOOR0"].allCostUpdates[0] <= GameManager::GM->coins)
        tutorial.LaunchStep();
    panelUpdate->SetActive(false);
}

// Checks again after the delay, as the level may have been taken meanwhile. The tutorial then ends
// and is stored as finished. If the panel is open nothing happens, and closing it schedules this
// check again.
void UIUpdateBehavior::DelayStartLvlStepTutorial() {
    Tutorial& tutorial = *Tutorial::T;
    if (tutorial.currentStep != Tutorial::Step::LvlUp || !Lvl::LV->lvlUp->interactable) {
        tutorial.currentStep = Tutorial::Step::FinishTutorial;
        tutorial.finished = true;
        engine::Runtime::Current().store().SetInt(storekeys::kTutorialStep, 5);
    } else if (!UB->panelUpdate->activeInHierarchy()) {
        tutorial.LaunchStep();
    }
}
