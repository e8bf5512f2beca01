#include "game/core/NiceCurrencyFormat.h"

#include <array>
#include <cmath>

#include "engine/NumberText.h"

namespace {

// Powers used by the rounding; exact for every entry.
constexpr std::array<double, 16> kRoundPower10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// From 10^16 on a double has no fraction left at any of these scales, so rounding is the
// identity there; skipping it keeps the scaled product from overflowing near the top.
constexpr double kRoundLimit = 1e16;

double RoundHalfToEven(double x) {
    double f = std::floor(x);
    double d = x - f;  // exact
    if (d < 0.5) return f;
    if (d > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// 10^(3k) for every suffix a finite double can reach (up to "dt"), each the double
// nearest to it, as the text "1eN" reads.
constexpr std::array<double, 103> kPowerOfThousand = {
    1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45,
    1e48, 1e51, 1e54, 1e57, 1e60, 1e63, 1e66, 1e69, 1e72, 1e75, 1e78, 1e81, 1e84, 1e87, 1e90, 1e93,
    1e96, 1e99, 1e102, 1e105, 1e108, 1e111, 1e114, 1e117, 1e120, 1e123, 1e126, 1e129, 1e132, 1e135,
    1e138, 1e141, 1e144, 1e147, 1e150, 1e153, 1e156, 1e159, 1e162, 1e165, 1e168, 1e171, 1e174,
    1e177, 1e180, 1e183, 1e186, 1e189, 1e192, 1e195, 1e198, 1e201, 1e204, 1e207, 1e210, 1e213,
    1e216, 1e219, 1e222, 1e225, 1e228, 1e231, 1e234, 1e237, 1e240, 1e243, 1e246, 1e249, 1e252,
    1e255, 1e258, 1e261, 1e264, 1e267, 1e270, 1e273, 1e276, 1e279, 1e282, 1e285, 1e288, 1e291,
    1e294, 1e297, 1e300, 1e303, 1e306};

}  // namespace

double NiceCurrencyFormat::RoundToEven(double value, int decimals) {
    if (!(std::fabs(value) < kRoundLimit)) return value;
    double power10 = kRoundPower10[static_cast<std::size_t>(decimals)];
    return RoundHalfToEven(value * power10) / power10;
}

void NiceCurrencyFormat::FillList() {
    if (!_suffixPairList.empty()) return;
    // Rising order of exponent from 3 on; the series starting with 'd' stops at "dt".
    std::vector<std::string> names = {"K", "M", "B", "T"};
    const std::array<std::pair<char, int>, 5> series = {{{'a', 26}, {'b', 26}, {'c', 26}, {'d', 20}, {'e', 17}}};
    for (auto [first, count] : series)
        for (int i = 0; i < count; ++i) names.push_back(std::string{first, static_cast<char>('a' + i)});
    for (int k = static_cast<int>(names.size()); k >= 1; --k)
        _suffixPairList.push_back({3 * k, names[static_cast<std::size_t>(k - 1)]});
    _suffixPairList.push_back({0, ""});
}

const std::vector<NiceCurrencyFormat::SuffixPair>& NiceCurrencyFormat::SuffixTable() {
    FillList();
    return _suffixPairList;
}

std::string NiceCurrencyFormat::ConvertToString(double valueToConvert, int round) {
    FillList();
    double v = RoundToEven(valueToConvert, round);
    // Neither arises in play; plain words keep them readable in any font.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";

    // The row is the largest multiple of 3 not above log10(v); log10 of zero or a
    // negative value matches none.
    const double exponent = std::log10(v);
    if (!(exponent >= 0)) return engine::FormatGeneral(v);
    if (v < 1000) {
        if (v >= 10) v = RoundToEven(v, 0);
        return engine::FormatGeneral(v);
    }
    int k = static_cast<int>(exponent / 3);
    if (3.0 * (k + 1) <= exponent) ++k;
    if (3.0 * k > exponent) --k;
    const SuffixPair& row = _suffixPairList[_suffixPairList.size() - 1 - static_cast<std::size_t>(k)];
    double r = v / kPowerOfThousand[static_cast<std::size_t>(k)];
    // Tested before its own rounding: 9.96 becomes "10.0", 999.5 becomes "1000".
    std::string mantissa = r < 10 ? engine::FormatF1(RoundToEven(r, 1)) : engine::FormatGeneral(RoundToEven(r, 0));
    return mantissa + row.SuffixName;
}
