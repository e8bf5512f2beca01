#include "game/factory/MoveToCoinsTopPanel.h"

#include "game/core/Income.h"

void MoveToCoinsTopPanel::OpenRewardPanel(double amount) {
    coins = amount;
    Income::I->ChangeCoins(coins);
}
