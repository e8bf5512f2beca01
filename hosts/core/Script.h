#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"

namespace host {

class Session;

// The commands of a scenario script, checked and converted once when it is read.
namespace cmd {
struct StoreInt { std::string key; int value; };
struct StoreFloat { std::string key; float value; };
struct StoreText { std::string key, value; };
struct StoreDelete { std::string key; };
struct StoreClear {};
struct ClockSet { engine::DateTime time; };
struct ClockAdvance { double seconds; };
struct Seed { std::uint64_t value; };
struct SdkAuto { std::string policy; };
struct Start {};
struct Frames { int count; float dt; };  // `run SECONDS` too, at 60 a second
struct Press { std::string path; };      // pointer-down and click on the object
struct Pointer { std::string path; };    // pointer-down only
struct Click { float x, y; };            // queued for the next frame, in canvas units
struct Tap { std::string path; };        // a click at the object's centre: whatever lies on top there gets it
struct Sdk { std::string handler, json; };
struct Pause {};
struct Resume {};
struct Quit {};
struct Restart {};
struct TimeScale { float value; };
struct Echo { std::string text; };
struct Expect {
    std::vector<std::string> selector;  // a dotted path, or a field and an object path
    std::string op;
    nlohmann::json expected;
};
struct Dump { std::string file; };  // stdout when empty
struct Clipboard { std::string text; };  // what a paste finds
}  // namespace cmd

using ScriptCommand =
    std::variant<cmd::StoreInt, cmd::StoreFloat, cmd::StoreText, cmd::StoreDelete, cmd::StoreClear, cmd::ClockSet,
                 cmd::ClockAdvance, cmd::Seed, cmd::SdkAuto, cmd::Start, cmd::Frames, cmd::Press, cmd::Pointer,
                 cmd::Click, cmd::Tap, cmd::Sdk, cmd::Pause, cmd::Resume, cmd::Quit, cmd::Restart, cmd::TimeScale, cmd::Echo,
                 cmd::Expect, cmd::Dump, cmd::Clipboard>;

// One line of a scenario script.
struct ScriptLine {
    int number = 0;    // 1-based line number in the file
    std::string text;  // the line as written
    ScriptCommand command;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses the whole script first, so a bad line is reported before anything runs.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, ScriptError& error);

// Runs a parsed script against a session. Exit codes: 0 all expectations held,
// 1 an expectation failed (the run stops there), 2 a line could not be carried out
// (also a `press` or `pointer` that reaches no handler).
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
    struct Outcome {
        enum Kind { Ok, Failed, Error } kind = Ok;
        std::string message;
    };
    Outcome Execute(const ScriptCommand& command);
    void Frames(int count, float dt);
    Session& session_;
};

// Reads a value out of a dump by a selector as `expect` understands it; exposed for tests.
std::optional<nlohmann::json> Select(const nlohmann::json& dump, const std::vector<std::string>& selector, std::string& error);
// Compares two JSON values with ==, !=, <, <=, >, >=, ~= (within a millionth, relative) or contains.
std::optional<bool> Compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected, std::string& error);

}  // namespace host
