#include "engine/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace {

// from_chars for doubles, which older standard libraries (emscripten's libc++)
// lack. The fallback is strtod, correctly rounded in musl and glibc; the caller
// has already checked the text is plain decimal, so strtod's extras ("0x",
// "inf") and its locale never come into play.
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    const char* ptr = first + (end - text.c_str());
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // strtod also flags subnormal results; from_chars only those lost to 0 or infinity.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return {ptr, std::errc::result_out_of_range};
    value = v;
    return {ptr, std::errc()};
#endif
}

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

// Decimals of the exact expansion of a > 0 (finite): a = odd * 2^-k has exactly k
// of them (0 when it is a whole number), since 2^-k = 5^k / 10^k.
int ExactDecimals(double a) {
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
std::string SignificantDigits(double a, int n, int& exponent) {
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
std::string TwoDecimals(double a) {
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
    std::size_t start = 0;
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);  // from_chars takes '-' only
    } else if (!s.empty() && s.front() == '-') {
        start = 1;  // kept, so the most negative value parses
    }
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
    auto [ptr, ec] = FromChars(s.data() + numberStart, s.data() + s.size(), v);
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
