/*
 * Grants go through ChangeCoins, so they are counted and saved like income.
 */
#include "game/core/UIGetCoins.h"

#include "game/core/Income.h"

void UIGetCoins::GetCoins(int indexButton) { Income::I->ChangeCoins(coins.at(static_cast<std::size_t>(indexButton))); }
