#pragma once
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

namespace host {

// The parser's own number checks print ranges as %f (a 309-digit "maximum") and wrap
// "-3" around for unsigned values; these give one short line a person can act on.

// A seed: a plain whole number that fits 64 bits.
inline const CLI::Validator kWholeNumber(
    [](std::string& s) {
        bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        if (!digits) return "'" + s + "' is not a whole number >= 0";
        errno = 0;
        std::strtoull(s.c_str(), nullptr, 10);
        if (errno == ERANGE) return "'" + s + "' is above the largest seed, 18446744073709551615";
        return std::string();
    },
    "N");

namespace detail {
// A finite decimal number written in full, or why not.
inline std::string ReadNumber(const std::string& s, double& value) {
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    value = s.empty() ? 0 : std::strtod(begin, &end);
    if (s.empty() || end != begin + s.size() || !std::isfinite(value) || errno == ERANGE)
        return "'" + s + "' is not a number";
    return {};
}

inline std::string Trim(double v) {
    std::string t = std::to_string(v);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}
}  // namespace detail

// A whole count from lo to hi.
inline CLI::Validator Count(long long lo, long long hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) {
            double v = 0;
            std::string why = detail::ReadNumber(s, v);
            if (!why.empty()) return why;
            if (v != std::floor(v)) return "'" + s + "' is not a whole number";
            if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
                return "'" + s + "' is not in the range " + std::to_string(lo) + " to " + std::to_string(hi);
            return std::string();
        },
        "N");
}

// A finite amount (of seconds, say) from lo to hi.
inline CLI::Validator Amount(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& s) {
            double v = 0;
            std::string why = detail::ReadNumber(s, v);
            if (!why.empty()) return why;
            if (v < lo || v > hi)
                return "'" + s + "' is not in the range " + detail::Trim(lo) + " to " + detail::Trim(hi);
            return std::string();
        },
        "X");
}

// Limits a person would not go past by intent, far below where the counts overflow.
inline constexpr long long kMaxFrames = 10'000'000;      // about 46 hours at 60 per second
inline constexpr double kMaxRunSeconds = 7 * 24 * 3600;  // a week of play

}  // namespace host
