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
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(ZV_PRINTF_DECIMALS)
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

// Adds one to the decimal digits [first, last); true when it carried out of the first
// ("99" -> "00" with a carry: the caller puts the new leading one).
bool Increment(char* first, char* last) {
    for (char* p = last; p != first;) {
        --p;
        if (*p != '9') {
            ++*p;
            return false;
        }
        *p = '0';
    }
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

// A double's exact expansion has at most 767 significant digits and 1074 decimals.
constexpr int kMaxSignificant = 767;
constexpr int kMaxDecimals = 1074;

// Splits to_chars' scientific text ("d.ddde+XX") into its digits and decimal exponent;
// returns the number of digits.
int SplitScientific(const char* first, const char* last, char* digits, int& exponent) {
    int n = 0;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    const bool negative = p + 1 < last && p[1] == '-';
    exponent = 0;
    for (p += 2; p < last; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
    return n;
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


// Correctly rounded decimal text of a finite a >= 0: through to_chars where the standard
// library has it for doubles, else through snprintf (exact in glibc and musl; this path
// is the browser build's, whose libc++ lacks it). `precision` < 0 asks for the shortest
// scientific text that reads back, where it has at most 15 digits; otherwise any text of
// more than 15 digits, so the caller takes its 17-digit path.
char* Scientific(char* first, char* last, double a, int precision) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(ZV_PRINTF_DECIMALS)
    if (precision < 0) return std::to_chars(first, last, a, std::chars_format::scientific).ptr;
    return std::to_chars(first, last, a, std::chars_format::scientific, precision).ptr;
#else
    const int size = static_cast<int>(last - first);
    if (precision >= 0) return first + std::min(size - 1, std::snprintf(first, last - first, "%.*e", precision, a));
    int n = std::min(size - 1, std::snprintf(first, last - first, "%.14e", a));
    // More than 15 digits: 17 tell the caller so.
    if (std::strtod(first, nullptr) != a) return first + std::min(size - 1, std::snprintf(first, last - first, "%.16e", a));
    // Trailing zeros of the mantissa are not part of the shortest text.
    char* e = std::find(first, first + n, 'e');
    char* m = e;
    while (m > first + 1 && m[-1] == '0') --m;
    if (m[-1] == '.') --m;
    return std::copy(e, first + n, m);
#endif
}

char* Fixed(char* first, char* last, double a, int decimals) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(ZV_PRINTF_DECIMALS)
    return std::to_chars(first, last, a, std::chars_format::fixed, decimals).ptr;
#else
    const int size = static_cast<int>(last - first);
    return first + std::min(size - 1, std::snprintf(first, last - first, "%.*f", decimals, a));
#endif
}

}  // namespace

// Rounding half away from zero needs the exact digits cut off; to_chars rounds
// correctly, so a few digits more settle it except on what reads as an exact tie.
std::string FormatGeneral(double value) {
    if (const char* s = Special(value)) return s;
    if (value == 0) return "0";
    const double a = std::fabs(value);
    char buf[kMaxSignificant + 16];
    char digits[kMaxSignificant + 1];
    int exponent = 0;
    // For a normal double (53 bits, more than 15 digits) the shortest text that reads
    // back, when it has 15 digits or fewer, is also the nearest such text.
    int count = 16;
    char* end = buf;
    if (a >= std::numeric_limits<double>::min()) {
        end = Scientific(buf, buf + sizeof buf, a, -1);
        count = SplitScientific(buf, end, digits, exponent);
    }
    if (count > 15) {
        end = Scientific(buf, buf + sizeof buf, a, 16);
        SplitScientific(buf, end, digits, exponent);
        const int tail = (digits[15] - '0') * 10 + (digits[16] - '0');
        bool up = tail > 50;
        if (tail == 50) {
            // "50" after rounding: the exact digits decide.
            end = Scientific(buf, buf + sizeof buf, a, kMaxSignificant - 1);
            SplitScientific(buf, end, digits, exponent);
            up = digits[15] >= '5';
        }
        count = 15;
        if (up && Increment(digits, digits + 15)) {
            digits[0] = '1';
            ++exponent;
        }
        while (digits[count - 1] == '0') --count;
    }

    char out[48];
    char* o = out;
    if (value < 0) *o++ = '-';
    if (exponent >= 15 || exponent < -4) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            o = std::copy(digits + 1, digits + count, o);
        }
        *o++ = 'E';
        *o++ = exponent < 0 ? '-' : '+';
        const int e = std::abs(exponent);
        if (e < 10) *o++ = '0';
        o = std::to_chars(o, out + sizeof out, e).ptr;
    } else if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        o = std::fill_n(o, -exponent - 1, '0');
        o = std::copy(digits, digits + count, o);
    } else if (count <= exponent + 1) {
        o = std::copy(digits, digits + count, o);
        o = std::fill_n(o, exponent + 1 - count, '0');
    } else {
        o = std::copy(digits, digits + exponent + 1, o);
        *o++ = '.';
        o = std::copy(digits + exponent + 1, digits + count, o);
    }
    return std::string(out, o);
}

std::string FormatF1(double value) {
    if (const char* s = Special(value)) return s;
    const double a = std::fabs(value);
    char buf[310 + kMaxDecimals + 8];
    // Integer part and three decimals, correctly rounded; on a tail of exactly "50" the
    // exact decimals decide.
    char* end = Fixed(buf, buf + sizeof buf, a, 3);
    char* dot = std::find(buf, end, '.');
    const int tail = (dot[2] - '0') * 10 + (dot[3] - '0');
    bool up = tail > 50;
    if (tail == 50) {
        end = Fixed(buf, buf + sizeof buf, a, std::max(ExactDecimals(a), 2));
        dot = std::find(buf, end, '.');
        up = dot[2] >= '5';
    }
    // Integer digits and the one decimal, side by side, with room for a carry in front.
    char digits[312];
    char* d = std::copy(buf, dot, digits + 1);
    *d++ = dot[1];
    char* first = digits + 1;
    if (up && Increment(first, d)) *--first = '1';

    std::string out;
    out.reserve(static_cast<std::size_t>(d - first) + 2);
    if (value < 0 && !AllZeros(std::string_view(first, static_cast<std::size_t>(d - first)))) out += '-';
    out.append(first, d - 1);
    out += '.';
    out += d[-1];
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
        // Too large is the largest finite value of its sign (the game writes DBL_MAX
        // with 15 digits, which rounds past it); too small is zero. Which one follows
        // from the decimal position of the first non-zero digit.
        std::int64_t magnitude = 0;
        std::size_t first = s.find_first_not_of('0', numberStart);
        if (first < intEnd) {
            magnitude = static_cast<std::int64_t>(intEnd - first) - 1;
        } else {
            first = s.find_first_not_of('0', fracStart);
            magnitude = -static_cast<std::int64_t>(first - fracStart) - 1;
        }
        v = magnitude + exponent > 0 ? std::numeric_limits<double>::max() : 0;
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
