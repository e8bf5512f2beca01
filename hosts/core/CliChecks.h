#pragma once
#include <string>

#include <CLI/CLI.hpp>

namespace host {

// The parser's unsigned conversion wraps "-3" around; a seed must be written as a
// plain whole number.
inline const CLI::Validator kWholeNumber(
    [](std::string& s) {
        bool digits = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string() : "'" + s + "' is not a whole number >= 0";
    },
    "N");

}  // namespace host
