/*
 * Adjusts a base price by a percentage looked up by product index.
 */
#include "game/core/ProductDataProfit.h"

#include <charconv>
#include <stdexcept>

double ProductDataProfit::GetDataFirstProfit(double basicProfit, const std::string& stringIndexProduct) const {
    int index = 0;
    const char* end = stringIndexProduct.data() + stringIndexProduct.size();
    auto [ptr, ec] = std::from_chars(stringIndexProduct.data(), end, index);
    // The end check also refuses text with a tail, such as "12a".
    if (ec != std::errc() || ptr != end) throw std::invalid_argument("product name is not an index: " + stringIndexProduct);
    double p = percentIndexProduct.at(static_cast<std::size_t>(index));
    // Product "5" has -6 percent, so a base of 200 gives -12 + 200 = 188.
    return p * basicProfit / 100 + basicProfit;
}
