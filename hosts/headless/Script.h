#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

class Session;

// One parsed line of a scenario script.
struct ScriptLine {
    int number = 0;                // 1-based line number in the file
    std::string text;              // the line as written
    std::vector<std::string> args; // words; quoted words keep their spaces, lose their quotes
    std::string rest;              // for `sdk`: everything after the handler, raw
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses the whole script first, so a bad line is reported before anything runs.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, ScriptError& error);

// Runs a parsed script against a session. Exit codes: 0 all expectations held,
// 1 an expectation failed (the run stops there), 2 a line could not be carried out.
class ScriptRunner {
public:
    explicit ScriptRunner(Session& session) : session_(session) {}
    int Run(const std::vector<ScriptLine>& lines, const std::string& scriptName);
    // Called after every frame the script runs (the desktop draws there).
    std::function<void()> onFrame;
    // Where `dump` without a file writes; stdout by default.
    std::function<void(const std::string&)> writeOut;
    std::vector<std::string> failures;

private:
    bool Execute(const ScriptLine& line, std::string& error, bool& expectFailed);
    bool Expect(const ScriptLine& line, std::string& error, bool& failed);
    void Frames(int count, float dt);
    Session& session_;
};

// Reads a value out of a dump by a selector as `expect` understands it; exposed for tests.
std::optional<nlohmann::json> Select(const nlohmann::json& dump, const std::vector<std::string>& selector, std::string& error);
// Compares two JSON values with ==, !=, <, <=, >, >=, ~= (within a millionth, relative) or contains.
std::optional<bool> Compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected, std::string& error);

}  // namespace host
