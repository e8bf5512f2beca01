/*
 * Rounds to two decimals before choosing the suffix, so 999.996 reads "1.0K".
 */
#include "game/core/NumberSystem.h"

#include "game/core/NiceCurrencyFormat.h"

std::string NumberSystem::Output(double number) { return NiceCurrencyFormat::ConvertToString(number, 2); }
