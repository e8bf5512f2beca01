#include "game/core/Income.h"

#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/SaveManager.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "game/stats/Statistics.h"

void Income::ChangeCoins(double coins) {
    GameManager::GM->coins += coins;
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
