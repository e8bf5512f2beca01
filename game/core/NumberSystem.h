#pragma once
#include <string>

// The one formatter for every amount the player sees.
class NumberSystem {
public:
    static std::string Output(double number);
};
