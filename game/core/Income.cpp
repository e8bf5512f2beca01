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
    // A balance at the top of the range holds there, also when an overflowed payout arrives.
    const double next = HeldAtTop(GameManager::GM->coins + coins);
    if (!std::isnan(next)) GameManager::GM->coins = next;  // +inf and -inf met: no change
    Statistics::Earned(coins);
    OutputProcessing();
    SaveManager::SM->Save();
}

double Income::HeldAtTop(double amount) {
    return std::isinf(amount) ? std::copysign(std::numeric_limits<double>::max(), amount) : amount;
}

void Income::OutputProcessing() {
    GameManager& gm = *GameManager::GM;
    textCoins->text = NumberSystem::Output(gm.coins);
    textCoinsOneSecond->text = "+" + NumberSystem::Output(gm.offlineEarningsOneSecond) + "/秒";
    UpdateData::UD->CheckAvailableUpdate();
    UIUpdateBehavior::UB->CheckEnoughMoney();
}
