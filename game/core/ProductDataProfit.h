#pragma once
#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

// Percent by which each product's first box price differs from the floor's base price.
class ProductDataProfit : public engine::Component {
public:
    static inline engine::RuntimeRef<ProductDataProfit> PDP;

    // Products 0..34 lose index + 1 percent, 35..39 gain index - 34.
    static constexpr std::array<int, 40> kPercents = [] {
        std::array<int, 40> p{};
        for (int i = 0; i < 40; ++i) p[static_cast<std::size_t>(i)] = i < 35 ? -(i + 1) : i - 34;
        return p;
    }();
    std::array<int, 40> percentIndexProduct = kPercents;

    // Product names are their indices in decimal; any other name is a fault of the scene
    // and throws std::invalid_argument or std::out_of_range.
    double GetDataFirstProfit(double basicProfit, const std::string& stringIndexProduct) const;
};
