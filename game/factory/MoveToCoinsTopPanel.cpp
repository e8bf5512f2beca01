/*
 * Carries a reward from display to payment in a chain of callbacks: the close handler launches the
 * coin, its arrival pays and starts the count, and the end of the count resets the panel. paid_
 * marks the stretch between payment and reset. Rewards that come then are collected apart and open
 * the panel again.
 */
#include "game/factory/MoveToCoinsTopPanel.h"

#include <functional>
#include <utility>

#include "engine/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/factory/GameAnims.h"

namespace {
// The panel's background and everything below it that is shown.
void ForEachActive(engine::GameObject& o, const std::function<void(engine::GameObject&)>& visit) {
    if (!o.activeInHierarchy()) return;
    visit(o);
    for (auto& child : o.children()) ForEachActive(*child, visit);
}

// Its image if it has one, else its text.
engine::Graphic* GraphicOf(engine::GameObject& o) {
    if (auto* image = o.GetComponent<engine::Image>()) return image;
    return o.GetComponent<engine::Text>();
}
}  // namespace

void MoveToCoinsTopPanel::OpenRewardPanel(double amount) {
    // The current amount is already paid here, so additions to it would be lost: 5 and then 7 wait
    // as 12.
    if (paid_) {
        waitingCoins_ = waiting_ ? waitingCoins_ + amount : amount;
        waiting_ = true;
        return;
    }
    engine::GameObject* panel = panelReward->gameObject()->parent();
    // A hidden panel still holds the last paid amount, so that one is replaced.
    rewardCoins = panel->activeSelf() ? rewardCoins + amount : amount;
    bottomText->text = NumberSystem::Output(rewardCoins);
    panel->SetActive(true);
}

void MoveToCoinsTopPanel::CallAnimationClose() {
    // A second press would launch another coin, whose arrival would pay the same amount again.
    buttonClosePanelReward->interactable = false;
    engine::Ref<MoveToCoinsTopPanel> self(this);
    GameAnims::moveLabelAnimation(coinTemplate, parentForFly.get(), imageCoinIncrease.get(),
                                  startFlyPoint->localPosition(), pointFly->localPosition(), 1, [self] {
                                      if (auto* panel = self.get()) panel->ArrivalEndPoint();
                                  });
    ForEachActive(*panelReward->gameObject(), [](engine::GameObject& o) {
        if (engine::Graphic* g = GraphicOf(o)) engine::Tweens::Fade(g, 0, 1);
    });
}

void MoveToCoinsTopPanel::ArrivalEndPoint() {
    paid_ = true;
    // Read before the payment below, or the count would start from the new balance.
    const double coins = GameManager::GM->coins;
    engine::Ref<MoveToCoinsTopPanel> self(this);
    GameAnims::lerpTextLabel(Income::I->textCoins.get(), coins, coins + rewardCoins, 1, [self] {
        if (auto* panel = self.get()) panel->StartInicState();
    });
    // Paid now; the counter then counts up to the new balance.
    Income::I->ChangeCoins(rewardCoins);
}

void MoveToCoinsTopPanel::StartInicState() {
    engine::GameObject* background = panelReward->gameObject();
    background->parent()->SetActive(false);
    // The loop below starts at the children, so the background gets its own alpha back here.
    panelReward->color = {0, 0, 0, kBackgroundAlpha};
    // Complete again for the next opening, although hidden now.
    std::function<void(engine::GameObject&)> restore = [&](engine::GameObject& o) {
        for (auto& child : o.children()) {
            if (engine::Graphic* g = GraphicOf(*child)) g->color.a = 1;
            restore(*child);
        }
    };
    restore(*background);
    buttonClosePanelReward->interactable = true;
    paid_ = false;
    // Reopening comes last: with paid_ still set the amount would only wait again.
    if (waiting_) {
        waiting_ = false;
        OpenRewardPanel(std::exchange(waitingCoins_, 0));
    }
}
