#pragma once
#include <array>

#include "engine/GameObject.h"

// Test buttons that grant fixed amounts of coins.
class UIGetCoins : public engine::Component {
public:
    std::array<double, 9> coins = {5e4, 5e7, 5e10, 5e13, 5e16, 5e20, 5e23, 5e26, 5e29};

    // indexButton 0..8; anything else throws std::out_of_range.
    void GetCoins(int indexButton);
};
