#include "engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Adds one to a string of decimal digits; true when it grew a digit ("99" -> "100").
bool Increment(std::string& digits) {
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

bool AllZeros(std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; }

// printf prints correctly rounded digits; we need the exact ones cut off, so that
// our own half-away rounding sees the true value. 40 extra digits settle it
// unless printf's rounding carried into the kept part, which leaves only zeros
// behind; then the full exact expansion (at most 767 significant digits, or
// 1074 decimals) is printed.
constexpr int kQuickDigits = 40;
constexpr int kExactScientific = 780;
constexpr int kExactFixed = 1100;

// First n significant digits of a > 0 (finite), truncated, and the decimal
// exponent of the first one.
std::string SignificantDigits(double a, int n, int& exponent) {
    std::string buf(kExactScientific + 16, '\0');
    for (int precision : {n - 1 + kQuickDigits, kExactScientific}) {
        int len = std::snprintf(buf.data(), buf.size(), "%.*e", precision, a);
        std::string_view text(buf.data(), static_cast<std::size_t>(len));
        const std::size_t e = text.find('e');
        std::string digits;
        digits.reserve(e);
        for (std::size_t i = 0; i < e; ++i)
            if (text[i] != '.') digits += text[i];
        if (precision == kExactScientific || !AllZeros(std::string_view(digits).substr(static_cast<std::size_t>(n)))) {
            std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + len, exponent);
            digits.resize(static_cast<std::size_t>(n));
            return digits;
        }
    }
    return {};  // not reached
}

// Integer part and the first two decimals of a >= 0 (finite), truncated.
std::string TwoDecimals(double a) {
    std::string buf(320 + kExactFixed, '\0');
    for (int precision : {2 + kQuickDigits, kExactFixed}) {
        int len = std::snprintf(buf.data(), buf.size(), "%.*f", precision, a);
        std::string_view text(buf.data(), static_cast<std::size_t>(len));
        const std::size_t dot = text.find('.');
        if (precision == kExactFixed || !AllZeros(text.substr(dot + 3))) {
            std::string out(text.substr(0, dot));
            out += text.substr(dot + 1, 2);
            return out;
        }
    }
    return {};  // not reached
}

const char* Special(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    return nullptr;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view s, std::size_t pos) {
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
    return pos;
}

template <typename Int>
bool ParseInteger(std::string_view text, Int& value) {
    value = 0;
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);  // from_chars takes '-' only
    const std::size_t start = !s.empty() && s.front() == '-' ? 1 : 0;
    if (s.size() == start || SkipDigits(s, start) != s.size()) return false;
    Int v{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    value = v;
    return true;
}

}  // namespace

std::string FormatGeneral(double value) {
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

std::string FormatF1(double value) {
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

bool TryParseDouble(std::string_view text, double& value) {
    value = 0;
    const std::string_view s = Trim(text);
    if (s == "Infinity" || s == "-Infinity") {
        value = s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    if (s == "NaN") {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }

    // Checked by hand: from_chars alone would also take "inf", "nan" and a partial text.
    std::size_t pos = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    const bool negative = pos == 1 && s[0] == '-';
    const std::size_t numberStart = pos;
    const std::size_t intEnd = SkipDigits(s, pos);
    std::size_t fracStart = intEnd, fracEnd = intEnd;
    if (intEnd < s.size() && s[intEnd] == '.') {
        fracStart = intEnd + 1;
        fracEnd = SkipDigits(s, fracStart);
    }
    if (intEnd == numberStart && fracEnd == fracStart) return false;  // no digit at all
    pos = fracEnd;
    std::int64_t exponent = 0;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        const bool expNegative = pos < s.size() && s[pos] == '-';
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
        const std::size_t expEnd = SkipDigits(s, pos);
        if (expEnd == pos) return false;
        for (; pos < expEnd; ++pos) exponent = std::min<std::int64_t>(exponent * 10 + (s[pos] - '0'), 1'000'000'000);
        if (expNegative) exponent = -exponent;
    }
    if (pos != s.size()) return false;

    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + numberStart, s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too large is refused; too small is zero. Which one follows from the
        // decimal position of the first non-zero digit.
        std::int64_t magnitude = 0;
        std::size_t first = s.find_first_not_of('0', numberStart);
        if (first < intEnd) {
            magnitude = static_cast<std::int64_t>(intEnd - first) - 1;
        } else {
            first = s.find_first_not_of('0', fracStart);
            magnitude = -static_cast<std::int64_t>(first - fracStart) - 1;
        }
        if (magnitude + exponent > 0) return false;
        v = 0;
    } else if (ec != std::errc() || ptr != s.data() + s.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

bool TryParseInt(std::string_view text, int& value) { return ParseInteger(text, value); }
bool TryParseInt64(std::string_view text, std::int64_t& value) { return ParseInteger(text, value); }

double ParseDouble(std::string_view text) {
    double v;
    TryParseDouble(text, v);
    return v;
}

int ParseInt(std::string_view text) {
    int v;
    TryParseInt(text, v);
    return v;
}

std::int64_t ParseInt64(std::string_view text) {
    std::int64_t v;
    TryParseInt64(text, v);
    return v;
}

}  // namespace engine
