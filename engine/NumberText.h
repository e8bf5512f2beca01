#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Number texts as the game's original platform wrote and read them with the
// invariant culture: "." as the decimal point, no group separators, and
// "Infinity", "-Infinity", "NaN" for the special values.

// The general format: up to 15 significant digits rounded half away from zero,
// no trailing zeros; scientific ("1E+15", "1.5E-07") when the decimal exponent
// is at least 15 or below -4. Negative zero prints "0".
std::string FormatGeneral(double value);

// Fixed point with one decimal ("F1"), rounded half away from zero on the
// double's exact value: 2.25 gives "2.3", 0.15 (really 0.1499...) gives "0.1".
// A negative value that rounds to zero prints "0.0", not "-0.0", as the older
// runtime the game shipped on did.
std::string FormatF1(double value);

// The general number grammar: optional white space around, optional sign,
// digits with an optional "." fraction (either side may be empty, not both),
// optional exponent; or exactly "Infinity", "-Infinity", "NaN". Anything else
// is refused (false, value 0). A finite text too large for a double reads as the
// largest finite double of its sign, one too small as 0; both are accepted.
bool TryParseDouble(std::string_view text, double& value);
// Optional white space around, optional sign, decimal digits, within int32.
bool TryParseInt(std::string_view text, int& value);
bool TryParseInt64(std::string_view text, std::int64_t& value);

// The same, with 0 for a refused text (the game reads unreadable numbers as 0).
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);

}  // namespace engine
