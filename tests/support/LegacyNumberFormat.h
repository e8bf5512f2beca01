// The number formatter as it was before it moved to std::to_chars (printf with extra
// digits, a scan of the suffix table from the top, powers of ten parsed from text): the
// oracle the new one is checked against, and the reference its benchmark runs beside.
#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/NiceCurrencyFormat.h"

namespace legacy {

namespace detail {
// Adds one to a string of decimal digits; true when it grew a digit ("99" -> "100").
inline bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

inline bool AllZeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

// Decimals of the exact expansion of a > 0 (finite): a = odd * 2^-k has exactly k
// of them (0 when it is a whole number), since 2^-k = 5^k / 10^k.
inline int ExactDecimals(double a) {
    int exponent = 0;
    const double fraction = std::frexp(a, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    return std::max(0, 53 - exponent - std::countr_zero(mantissa));
}

// printf rounds correctly, but our rounding must see the exact digits cut off.
// Printing a few digits more and cutting settles it, unless printf's rounding
// carried into the kept digits, which leaves only zeros behind: then, or when
// the exact expansion is short anyway, the exact expansion is printed.
constexpr int kExtraDigits = 3;

// First n significant digits of a > 0 (finite), truncated, and the decimal
// exponent of the first one.
inline std::string SignificantDigits(double a, int n, int& exponent) {
    // Significant digits of the exact expansion, over-estimated by at most one.
    const int exact = static_cast<int>(std::floor(std::log10(a))) + 2 + ExactDecimals(a);
    const int quick = n + kExtraDigits;
    std::string buf(static_cast<std::size_t>(std::max(exact, quick)) + 16, '\0');
    for (int digits : {std::min(exact, quick), exact}) {
        const int len = std::snprintf(buf.data(), buf.size(), "%.*e", std::max(digits, n) - 1, a);
        const std::string_view text(buf.data(), static_cast<std::size_t>(len));
        const std::size_t e = text.find('e');
        std::string out;
        out.reserve(e);
        for (char c : text.substr(0, e))
            if (c != '.') out += c;
        if (digits == exact || !AllZeros(std::string_view(out).substr(static_cast<std::size_t>(n)))) {
            std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + len, exponent);
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
    }
    return {};  // not reached: the second pass is exact
}

// Integer part and the first two decimals of a >= 0 (finite), truncated.
inline std::string TwoDecimals(double a) {
    const int exact = a == 0 ? 0 : ExactDecimals(a);
    const int quick = 2 + kExtraDigits;
    std::string buf(320 + static_cast<std::size_t>(std::max(exact, quick)), '\0');
    for (int decimals : {std::min(exact, quick), exact}) {
        const int len = std::snprintf(buf.data(), buf.size(), "%.*f", std::max(decimals, 2), a);
        const std::string_view text(buf.data(), static_cast<std::size_t>(len));
        const std::size_t dot = text.find('.');
        if (decimals == exact || !AllZeros(text.substr(dot + 3))) {
            std::string out(text.substr(0, dot));
            out += text.substr(dot + 1, 2);
            return out;
        }
    }
    return {};  // not reached: the second pass is exact
}

inline const char* Special(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return nullptr;
}

// Powers used by the rounding; exact for every entry.
constexpr std::array<double, 16> kRoundPower10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// From 10^16 on a double has no fraction left at any of these scales, so rounding is the
// identity there; skipping it keeps the scaled product from overflowing near the top.
constexpr double kRoundLimit = 1e16;

inline double RoundHalfToEven(double x) {
    double f = std::floor(x);
    double d = x - f;  // exact
    if (d < 0.5) return f;
    if (d > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

inline double RoundToEven(double value, int decimals) {
    if (!(std::fabs(value) < kRoundLimit)) return value;
    double power10 = kRoundPower10[static_cast<std::size_t>(decimals)];
    return RoundHalfToEven(value * power10) / power10;
}

inline double PowerOfTenFromText(int exponent) {
    std::string text = "1e" + std::to_string(exponent);
    return std::strtod(text.c_str(), nullptr);  // correctly rounded, as from_chars
}

}  // namespace detail

using namespace detail;

inline std::string FormatGeneral(double value) {
    if (const char* s = Special(value)) return s;
    if (value == 0) return "0";
    int exponent = 0;
    std::string digits = SignificantDigits(std::fabs(value), 16, exponent);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up && Increment(digits)) {
        digits.pop_back();
        ++exponent;
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = value < 0 ? "-" : "";
    const auto count = static_cast<int>(digits.size());
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        out += digits + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        const auto point = static_cast<std::size_t>(exponent + 1);
        out += digits.substr(0, point) + "." + digits.substr(point);
    }
    return out;
}

inline std::string FormatF1(double value) {
    if (const char* s = Special(value)) return s;
    std::string digits = TwoDecimals(std::fabs(value));  // integer part + 2 decimals
    const bool up = digits.back() >= '5';
    digits.pop_back();
    if (up) Increment(digits);
    std::string out = value < 0 && !AllZeros(digits) ? "-" : "";
    out += digits.substr(0, digits.size() - 1);
    out += '.';
    out += digits.back();
    return out;
}

inline std::string ConvertToString(double valueToConvert, int round) {
    const auto& table = NiceCurrencyFormat::SuffixTable();
    double v = RoundToEven(valueToConvert, round);
    // Neither arises in play; plain words keep them readable in any font.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";

    // log10 of zero, a negative value or NaN matches no row.
    double exponent = std::log10(v);
    for (const NiceCurrencyFormat::SuffixPair& row : table) {
        if (!(row.DecimalValue <= exponent)) continue;
        if (v >= 1000) {
            double r = v / PowerOfTenFromText(row.DecimalValue);
            // Tested before its own rounding: 9.96 becomes "10.0", 999.5 becomes "1000".
            std::string mantissa = r < 10 ? FormatF1(RoundToEven(r, 1)) : FormatGeneral(RoundToEven(r, 0));
            return mantissa + row.SuffixName;
        }
        if (v >= 10) v = RoundToEven(v, 0);
        return FormatGeneral(v);
    }
    return FormatGeneral(v);
}

// What NumberSystem::Output was.
inline std::string Output(double number) { return ConvertToString(number, 2); }

}  // namespace legacy
