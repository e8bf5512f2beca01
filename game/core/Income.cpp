#include "game/core/Income.h"

#include <cmath>
#include <limits>

#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/SaveManager.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "game/stats/Statistics.h"

void Income::ChangeCoins(double coins) {
    double next = GameManager::GM->coins + coins;
    // A balance at the top of the range holds there (also when an overflowed payout
    // arrives): an infinite one would be saved as text that loads back as nothing.
    if (std::isinf(next)) next = std::copysign(std::numeric_limits<double>::max(), next);
    if (std::isnan(next)) next = GameManager::GM->coins;  // +inf and -inf met: no change
    GameManager::GM->coins = next;
    Statistics::Earned(coins);
    OutputProcessing();
    SaveManager::SM->Save();
}

void Income::OutputProcessing() {
    GameManager& gm = *GameManager::GM;
    textCoins->text = NumberSystem::Output(gm.coins);
    textCoinsOneSecond->text = "+" + NumberSystem::Output(gm.offlineEarningsOneSecond) + "/s";
    UpdateData::UD->CheckAvailableUpdate();
    UIUpdateBehavior::UB->CheckEnoughMoney();
}
