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

double PowerOfTenFromText(int exponent) {
    std::string text = "1e" + std::to_string(exponent);
    return engine::ParseDouble(text);
}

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

    // log10 of zero, a negative value or NaN matches no row.
    double exponent = std::log10(v);
    for (const SuffixPair& row : _suffixPairList) {
        if (!(row.DecimalValue <= exponent)) continue;
        if (v >= 1000) {
            double r = v / PowerOfTenFromText(row.DecimalValue);
            // Tested before its own rounding: 9.96 becomes "10.0", 999.5 becomes "1000".
            std::string mantissa = r < 10 ? engine::FormatF1(RoundToEven(r, 1)) : engine::FormatGeneral(RoundToEven(r, 0));
            return mantissa + row.SuffixName;
        }
        if (v >= 10) v = RoundToEven(v, 0);
        return engine::FormatGeneral(v);
    }
    return engine::FormatGeneral(v);
}
