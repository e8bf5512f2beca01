/*
 * Turns the text of a scenario script into typed commands and carries them out one by one against
 * a game session. Parsing splits a line into words, finds its command in a table that fixes how
 * many words it takes, and lets that entry's function convert them. Running dispatches on the
 * command's type; commands that need a live game start it on first use, while store, clock and
 * seed commands can prepare it beforehand. Expectations take a fresh JSON dump of the session,
 * pick one value from it and compare that with a literal. A run ends at the first line that fails.
 */
#include "hosts/core/Script.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "engine/Clipboard.h"
#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/persistence/SaveTransfer.h"
#include "hosts/core/Session.h"

namespace host {

using nlohmann::json;

namespace {

// Texts in the state may hold bytes that are not UTF-8 (a store written by hand): they
// are shown as U+FFFD rather than ending the run.
std::string JsonText(const nlohmann::json& j, int indent = -1) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Splits on blanks; "double quoted" words may hold blanks and \" or \\ escapes.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    // A closing quote ends the word even with no blank after it, so "a b"c gives two words. A
    // quote inside an unquoted word is an ordinary character.
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Reached with blanks at the end of the line; without it an empty word would be added and
        // upset the word count.
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash takes the next character as it stands, whichever it is, so \n gives
                // the letter n and not a line break. A backslash that ends the line is kept as
                // text, and the word then fails as unterminated.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            // Marks the word as quoted, so "12" stays text in an expectation.
            word.insert(word.begin(), '\x01');
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // An empty pair of quotes still arrives here as a word holding just the marker, so it
        // counts as an argument and can stand for an empty text.
        out.push_back(std::move(word));
    }
    return true;
}

bool IsQuoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
// Drops the marker byte that Tokenize put in front; a word without it comes back unchanged. Paths,
// keys and texts go through here before they leave the parser, or the marker would end up in them.
std::string Unquote(const std::string& w) { return IsQuoted(w) ? w.substr(1) : w; }

bool ParseNumber(const std::string& w, double& out) {
    // Quoted digits are text by the script's rules, so they are refused before the number parser
    // sees them.
    if (IsQuoted(w)) return false;
    return engine::TryParseDouble(w, out);
}

bool ParseInt(const std::string& w, long long& out) {
    // from_chars skips no blanks and takes no plus sign, and it reports a value too large for long
    // long as an error. The test on ptr demands that the whole word was used, so 12x fails instead
    // of giving 12. A quoted word fails on its marker byte.
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// A literal of an expectation: number, true/false/null, or quoted text.
json Literal(const std::string& w) {
    // The quoted case comes first so that "true", "null" and "12" remain texts. An unquoted word
    // that is none of the known forms falls through to the end and is taken as text too.
    if (IsQuoted(w)) return Unquote(w);
    if (w == "true") return true;
    if (w == "false") return false;
    if (w == "null") return nullptr;
    double d;
    if (ParseNumber(w, d)) return d;
    return w;
}

// Compare must handle each operator listed here, as an expectation with any other is refused while
// the script is read.
const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "~=", "contains", "!contains"};
// Fields that may stand before an object path. The word store is accepted in the same place but
// handled apart, since it is followed by a key and not by a path.
const std::set<std::string> kObjectFields = {"text", "active", "exists", "sprite", "fill", "alpha", "interactable", "x", "y", "children", "name"};

using Words = std::vector<std::string>;  // the command, then its words
using Parsed = std::optional<ScriptCommand>;

// Sets the message and yields an empty result, so a parser can report and leave in a single
// return.
Parsed Fail(std::string& error, std::string message) {
    error = std::move(message);
    return std::nullopt;
}

// A double as a float; beyond the float range, infinity of its sign (the plain cast is
// undefined there).
float ToFloat(double d) {
    // NaN fails both range tests and reaches the cast, which keeps it NaN. A value such as 1e39
    // becomes infinity here.
    if (d > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (d < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

Parsed ParseStore(const Words& w, std::string& error) {
    const std::string& type = w[1];
    // The command table lets through one to three words, and each form needs its own exact number:
    // one for clear, two for delete, three for a typed value. These tests also keep w[2] and w[3]
    // from being read when absent.
    const std::size_t n = w.size() - 1;
    if (type == "clear" && n == 1) return cmd::StoreClear{};
    if (type == "delete" && n == 2) return cmd::StoreDelete{Unquote(w[2])};
    if (type == "clear" || type == "delete") return Fail(error, "use 'store delete KEY' or 'store clear'");
    if (type != "int" && type != "float" && type != "text")
        return Fail(error, "store type must be int, float or text, not '" + type + "'");
    if (n != 3) return Fail(error, "use 'store int|float|text KEY VALUE'");
    const std::string key = Unquote(w[2]);
    if (type == "int") {
        long long k;
        // The word is read as a long long first, so 3000000000 is seen at its true size and
        // refused by the range test instead of wrapping in the int. The order matters: k is unset
        // when ParseInt fails, and || then leaves it unread.
        if (!ParseInt(w[3], k) || k < INT32_MIN || k > INT32_MAX) return Fail(error, "'" + w[3] + "' is not a 32-bit integer");
        return cmd::StoreInt{key, static_cast<int>(k)};
    }
    if (type == "float") {
        double d;
        if (!ParseNumber(w[3], d)) return Fail(error, "'" + w[3] + "' is not a number");
        return cmd::StoreFloat{key, ToFloat(d)};
    }
    return cmd::StoreText{key, Unquote(w[3])};
}

Parsed ParseClock(const Words& w, std::string& error) {
    if (w[1] == "set") {
        // The time may be written with or without quotes. It is converted while the script is
        // read, so a malformed one stops the script before its first command.
        auto t = engine::DateTime::ParseIso8601(Unquote(w[2]));
        if (!t) return Fail(error, "'" + w[2] + "' is not a time like 2026-12-23T10:00:00Z");
        return cmd::ClockSet{*t};
    }
    double d;
    if (w[1] == "advance") {
        if (!ParseNumber(w[2], d)) return Fail(error, "'" + w[2] + "' is not a number of seconds");
        return cmd::ClockAdvance{d};
    }
    return Fail(error, "use 'clock set TIME' or 'clock advance SECONDS'");
}

Parsed ParseFrames(const Words& w, std::string& error) {
    long long k;
    if (!ParseInt(w[1], k) || k < 0 || k > INT32_MAX) return Fail(error, "frame count must be a whole number >= 0");
    // Used when only a count is given: frames 120 means 120 steps of a sixtieth, two seconds of
    // game time.
    double dt = 1.0 / 60;
    // Written so that NaN fails too (every comparison with it is false).
    if (w.size() == 3 && (!ParseNumber(w[2], dt) || !(dt >= 0 && dt <= FLT_MAX)))
        return Fail(error, "frame time must be a number >= 0");
    return cmd::Frames{static_cast<int>(k), static_cast<float>(dt)};
}

// A number >= 0, for `run` and `timescale`.
std::optional<double> NonNegative(const Words& w, std::string& error) {
    double d;
    // Infinity passes this test, so each caller sets its own upper limit before converting the
    // value.
    if (!ParseNumber(w[1], d) || !(d >= 0)) {  // NaN too
        error = "'" + w[0] + "' needs a number >= 0";
        return std::nullopt;
    }
    return d;
}

Parsed ParseExpect(const Words& w, std::string& error) {
    // The table allows three or four words after expect, so the size with the command is 4 or 5.
    // In "expect score == 5" the operator is w[2] and the literal w[3]; in "expect text A/B == hi"
    // a field and a path come first, which moves them to w[3] and w[4].
    const bool objectForm = w.size() == 5;
    const std::string& op = w[objectForm ? 3 : 2];
    if (objectForm && !kObjectFields.count(w[1]) && w[1] != "store") return Fail(error, "unknown field '" + w[1] + "'");
    if (!kOps.count(op)) return Fail(error, "unknown comparison '" + op + "'");
    cmd::Expect e;
    // Copies one word or two. Select tells the two forms apart by the length of this vector alone.
    for (std::size_t i = 1; i < (objectForm ? 3u : 2u); ++i) e.selector.push_back(Unquote(w[i]));
    e.op = op;
    e.expected = Literal(w[objectForm ? 4 : 3]);
    return e;
}

// ParseLine checks the word count against min and max before it calls parse, so the functions
// index w up to their minimum without looking. parse is a plain function pointer: a lambda in the
// table can't capture anything.
struct Spec {
    std::size_t min, max;  // words after the command
    Parsed (*parse)(const Words&, std::string&);
};

// Looked up by the first word of a line. The sdk command is absent because ParseLine handles it
// before splitting, which would otherwise take its JSON apart.
const std::map<std::string, Spec> kCommands = {
    {"store", {1, 3, ParseStore}},
    {"clock", {2, 2, ParseClock}},
    {"seed", {1, 1, [](const Words& w, std::string& error) -> Parsed {
         long long k;
         // Read as a signed number, so the largest seed a script can give is 2^63 - 1, although
         // the command holds an unsigned 64-bit value.
         if (!ParseInt(w[1], k) || k < 0) return Fail(error, "seed must be a whole number >= 0");
         return cmd::Seed{static_cast<std::uint64_t>(k)};
     }}},
    {"sdk-auto", {1, 1, [](const Words& w, std::string& error) -> Parsed {
         if (!Session::ValidSdkPolicy(w[1])) return Fail(error, "sdk-auto must be complete, close, fail or none");
         return cmd::SdkAuto{w[1]};
     }}},
    {"start", {0, 0, [](const Words&, std::string&) -> Parsed { return cmd::Start{}; }}},
    {"frames", {1, 2, ParseFrames}},
    {"run", {1, 1, [](const Words& w, std::string& error) -> Parsed {
         auto d = NonNegative(w, error);
         if (!d) return std::nullopt;
         // Checked before the rounding below, as the product must fit the int frame count. The
         // limit in the message is 2147483647 / 60, cut to 35791394 seconds.
         if (*d * 60 > INT32_MAX) return Fail(error, "'run' takes at most " + std::to_string(INT32_MAX / 60) + " seconds");
         // Rounds to the nearest whole frame: 0.5 seconds gives 30 frames, 0.01 gives 0.6 and so
         // one frame, and 0.008 gives 0.48 and so none.
         return cmd::Frames{static_cast<int>(std::llround(*d * 60)), 1.f / 60};
     }}},
    {"press", {1, 1, [](const Words& w, std::string&) -> Parsed { return cmd::Press{Unquote(w[1])}; }}},
    {"pointer", {1, 1, [](const Words& w, std::string&) -> Parsed { return cmd::Pointer{Unquote(w[1])}; }}},
    {"click", {2, 2, [](const Words& w, std::string& error) -> Parsed {
         double x, y;
         if (!ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return Fail(error, "use 'click X Y' in canvas units");
         return cmd::Click{static_cast<float>(x), static_cast<float>(y)};
     }}},
    {"tap", {1, 1, [](const Words& w, std::string&) -> Parsed { return cmd::Tap{Unquote(w[1])}; }}},
    {"pause", {0, 0, [](const Words&, std::string&) -> Parsed { return cmd::Pause{}; }}},
    {"resume", {0, 0, [](const Words&, std::string&) -> Parsed { return cmd::Resume{}; }}},
    {"quit", {0, 0, [](const Words&, std::string&) -> Parsed { return cmd::Quit{}; }}},
    {"restart", {0, 0, [](const Words&, std::string&) -> Parsed { return cmd::Restart{}; }}},
    {"timescale", {1, 1, [](const Words& w, std::string& error) -> Parsed {
         auto d = NonNegative(w, error);
         if (!d) return std::nullopt;
         if (*d > FLT_MAX) return Fail(error, "'timescale' needs a number within the float range");
         return cmd::TimeScale{static_cast<float>(*d)};
     }}},
    {"echo", {0, 99, [](const Words& w, std::string&) -> Parsed {
         std::string text;
         // Words are joined by one space, so runs of blanks in the line shrink unless they are
         // inside quotes.
         for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + Unquote(w[i]);
         return cmd::Echo{text};
     }}},
    {"expect", {3, 4, ParseExpect}},
    {"clipboard", {1, 1, [](const Words& w, std::string&) -> Parsed { return cmd::Clipboard{Unquote(w[1])}; }}},
    {"dump", {0, 1, [](const Words& w, std::string&) -> Parsed { return cmd::Dump{w.size() == 2 ? Unquote(w[1]) : ""}; }}},
};

// `sdk HANDLER JSON`: the JSON is taken as written, blanks and quotes included.
Parsed ParseSdk(const std::string& line, std::string& error) {
    // The caller has matched the first word, so exactly its three letters are cut. For a line with
    // nothing after them, the search on the next line finds no position and erase empties the
    // text.
    std::string tail = line.substr(3);
    tail.erase(0, tail.find_first_not_of(" \t"));
    // The first blank after the handler ends its name; everything beyond it is JSON. In sdk onDone
    // {"a": 1} the handler is onDone and the rest is {"a": 1}, inner blank included.
    const std::size_t gap = tail.find_first_of(" \t");
    if (tail.empty() || gap == std::string::npos) return Fail(error, "use 'sdk HANDLER JSON'");
    std::string json = tail.substr(gap);
    json.erase(0, json.find_first_not_of(" \t"));
    // Catches a handler followed by blanks only, which has a gap and so passed the test above.
    if (json.empty()) return Fail(error, "use 'sdk HANDLER JSON'");
    return cmd::Sdk{tail.substr(0, gap), json};
}

Parsed ParseLine(const std::string& line, std::string& error) {
    // With no blank in the line the search gives npos, and substr then takes the whole line as the
    // command.
    const std::string head = line.substr(0, line.find_first_of(" \t"));
    if (head == "sdk") return ParseSdk(line, error);
    Words w;
    if (!Tokenize(line, w, error)) return std::nullopt;
    // w[0] exists because ParseScript passes only lines that begin with something other than a
    // blank. A quoted first word keeps its marker and so matches no command.
    auto it = kCommands.find(w[0]);
    if (it == kCommands.end()) return Fail(error, "unknown command '" + w[0] + "'");
    const Spec& spec = it->second;
    const std::size_t n = w.size() - 1;
    if (n < spec.min || n > spec.max)
        return Fail(error, "'" + w[0] + "' takes " + std::to_string(spec.min) +
                               (spec.max != spec.min ? " to " + std::to_string(spec.max) : "") + " words, got " +
                               std::to_string(n));
    return spec.parse(w, error);
}

}  // namespace

std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, ScriptError& error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counts blank and comment lines as well, so the number in a message is the one an editor
        // shows.
        ++number;
        // getline splits at the line feed only; in a file with CRLF line ends the carriage return
        // would otherwise stick to the last word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string trimmed = raw;
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        // A # starts a comment only as the first character that is not a blank. Further on it
        // belongs to the command's words.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::string why;
        Parsed command = ParseLine(trimmed, why);
        if (!command) {
            error = {number, why};
            return std::nullopt;
        }
        lines.push_back({number, trimmed, std::move(*command)});
    }
    return lines;
}

// Picks one value out of a dump. Two selector words mean a field and an object path, or store and
// a key; one word is a dotted path walked step by step. An empty result with error set means there
// was nothing to read, which differs from a value that is JSON null.
std::optional<json> Select(const json& dump, const std::vector<std::string>& sel, std::string& error) {
    if (sel.size() == 2) {
        const std::string& field = sel[0];
        const std::string path = Unquote(sel[1]);
        if (field == "store") {
            const json& store = dump.at("store");
            // A missing key reads as null and not as an error, so "expect store KEY == null"
            // checks that a key is absent.
            if (!store.contains(path)) return json(nullptr);
            return store.at(path);
        }
        const json& objects = dump.at("objects");
        // Answered before the check for a missing object, since here a missing object is a valid
        // answer: false.
        if (field == "exists") return json(objects.contains(path));
        if (!objects.contains(path)) {
            error = "no object at '" + path + "'";
            return std::nullopt;
        }
        const json& o = objects.at(path);
        if (field == "children") {
            int n = 0;
            std::string prefix = path + "/";
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                const std::string& k = it.key();
                // Counts direct children: the key must begin with the path and a slash and have no
                // slash after that. For A/B, the key A/B/C counts, A/B/C/D is too deep, and A/BX
                // fails on the prefix.
                if (k.rfind(prefix, 0) == 0 && k.find('/', prefix.size()) == std::string::npos) ++n;
            }
            return json(n);
        }
        // Not every object need carry every field; asking for one it lacks fails the expectation
        // with this message.
        if (!o.contains(field)) {
            error = "object '" + path + "' has no " + field;
            return std::nullopt;
        }
        return o.at(field);
    }
    // A dotted path: looked up in the game state first, then in the whole dump.
    std::string dotted = Unquote(sel[0]);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = dotted.find('.', start);
        // On the last part dot is npos, so the length wraps to a huge number and substr stops at
        // the end of the text.
        parts.push_back(dotted.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // Only the first part decides where the walk begins, and there is no second try from the other
    // root if a later part is missing. contains is tested before each use of dump["state"],
    // because reading an absent key of a const object is undefined in this library.
    const json* node = dump.contains("state") && dump["state"].contains(parts[0]) ? &dump["state"] : &dump;
    // Each part goes one level down: an index into an array, a key into an object. For
    // items.2.name the walk enters items, takes its third element, then that element's name.
    for (const std::string& p : parts) {
        if (node->is_array()) {
            if (p == "length") return json(node->size());
            long long idx;
            // The sign is checked before the cast, as a negative index would turn into a huge
            // unsigned one.
            if (!ParseInt(p, idx) || idx < 0 || static_cast<std::size_t>(idx) >= node->size()) {
                error = "'" + dotted + "': no element " + p;
                return std::nullopt;
            }
            node = &(*node)[static_cast<std::size_t>(idx)];
        } else if (node->is_object() && node->contains(p)) {
            // An object's own key called length is found here first; the size of the object is
            // given only when it has no such key.
            node = &(*node)[p];
        } else if (node->is_object() && p == "length") {
            return json(node->size());
        } else {
            error = "'" + dotted + "': nothing at '" + p + "'";
            return std::nullopt;
        }
    }
    return *node;
}

// Tries containment first, then numbers, then equality of any types, then order of texts. The
// result is empty, with error set, when the operator has no meaning for the two types, such as <
// between a text and a number.
std::optional<bool> Compare(const json& a, const std::string& op, const json& e, std::string& error) {
    if (op == "contains" || op == "!contains") {
        bool has = false;
        // A text contains a text as a substring. An array contains a value when an element equals
        // it or, for texts, holds it as a part. Other pairs count as not containing, so !contains
        // is true for them.
        if (a.is_string() && e.is_string()) has = a.get<std::string>().find(e.get<std::string>()) != std::string::npos;
        else if (a.is_array())
            for (const json& x : a)
                if (x == e || (x.is_string() && e.is_string() && x.get<std::string>().find(e.get<std::string>()) != std::string::npos))
                    has = true;
        return op == "contains" ? has : !has;
    }
    if (a.is_number() && e.is_number()) {
        // Both sides are compared as doubles, so an integer 5 in the dump equals the literal 5,
        // which the parser stored as a double.
        double x = a.get<double>(), y = e.get<double>();
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        // The tolerance grows with the larger value but never drops below a millionth: 2000000 and
        // 2000001 match, as the allowed gap is about 2, while near zero the gap is 0.000001.
        if (op == "~=") return std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)});
    }
    // Reached when at least one side is not a number. Different types are simply unequal here, so
    // the text "5" is not equal to 5 and no error arises.
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    if (a.is_string() && e.is_string()) {
        const auto &x = a.get_ref<const std::string&>(), &y = e.get_ref<const std::string&>();
        // Texts are ordered character by character, not by numeric value: "10" comes before "9".
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
    }
    error = "cannot compare " + JsonText(a) + " " + op + " " + JsonText(e);
    return std::nullopt;
}

void ScriptRunner::Frames(int count, float dt) {
    // A count of 0 runs nothing. Otherwise the first step also starts the session if it has not
    // begun, since Session::Step does that itself.
    for (int i = 0; i < count; ++i) {
        session_.Step(dt);
        if (onFrame) onFrame();
    }
}

namespace {
// Joins several lambdas into one object with an overload for each command type. std::visit demands
// an answer for every type of the variant, so a command added without a lambda in Execute does not
// compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler work out F from the lambdas in the braces, which C++17 does not do for such a
// type without a guide.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptCommand& command) {
    // Repeated for every command because a restart on an earlier line replaces the runtime.
    session_.runtime().MakeCurrent();
    // Used by the commands that need a running game. Store, clock, seed, sdk-auto, timescale and
    // clipboard go round it, so they can be set before the scene is built.
    auto started = [this]() -> engine::Runtime& {
        if (!session_.started()) session_.Start();
        return session_.runtime();
    };
    // press and pointer: the object must exist and something must answer.
    auto input = [&](const std::string& path, const char* what, bool press) -> Outcome {
        engine::Runtime& rt = started();
        engine::GameObject* o = rt.scene().Find(path);
        if (!o) return {Outcome::Error, "no object at '" + path + "'"};
        bool reached = press ? rt.Press(*o) : rt.PointerDownOn(*o);
        if (!reached) return {Outcome::Error, std::string(what) + " on '" + path + "' reached no handler"};
        return {};
    };
    // Picks the lambda for the command's type. In the short ones the comma runs the call, drops
    // its result and returns a default Outcome, which means success.
    return std::visit(
        Overloaded{
            [&](const cmd::StoreInt& c) -> Outcome { return session_.store().SetInt(c.key, c.value), Outcome{}; },
            [&](const cmd::StoreFloat& c) -> Outcome { return session_.store().SetFloat(c.key, c.value), Outcome{}; },
            [&](const cmd::StoreText& c) -> Outcome { return session_.store().SetString(c.key, c.value), Outcome{}; },
            [&](const cmd::StoreDelete& c) -> Outcome { return session_.store().DeleteKey(c.key), Outcome{}; },
            [&](const cmd::StoreClear&) -> Outcome { return session_.store().DeleteAll(), Outcome{}; },
            [&](const cmd::ClockSet& c) -> Outcome {
                engine::FakeClock* clock = session_.fakeClock();
                // A session on the system clock has no fake clock, so time can't be moved by a
                // script; this ends the run with exit code 2.
                if (!clock) return {Outcome::Error, "the clock is real in this session"};
                clock->Set(c.time);
                return {};
            },
            [&](const cmd::ClockAdvance& c) -> Outcome {
                engine::FakeClock* clock = session_.fakeClock();
                if (!clock) return {Outcome::Error, "the clock is real in this session"};
                clock->Advance(c.seconds);
                return {};
            },
            [&](const cmd::Seed& c) -> Outcome { return session_.SetSeed(c.value), Outcome{}; },
            [&](const cmd::SdkAuto& c) -> Outcome { return session_.SetSdkPolicy(c.policy), Outcome{}; },
            [&](const cmd::Start&) -> Outcome { return session_.Start(), Outcome{}; },
            [&](const cmd::Frames& c) -> Outcome { return Frames(c.count, c.dt), Outcome{}; },
            [&](const cmd::Press& c) -> Outcome { return input(c.path, "press", true); },
            [&](const cmd::Pointer& c) -> Outcome { return input(c.path, "pointer", false); },
            [&](const cmd::Click& c) -> Outcome {
                engine::Runtime& rt = started();
                // Both halves are only queued, so unlike press nothing is known here about whether
                // a handler was reached. A following frames or run line lets them take effect.
                rt.QueuePointerDown({c.x, c.y});
                rt.QueuePointerUp({c.x, c.y});
                return {};
            },
            [&](const cmd::Tap& c) -> Outcome {
                engine::Runtime& rt = started();
                engine::GameObject* o = rt.scene().Find(c.path);
                if (!o) return {Outcome::Error, "no object at '" + c.path + "'"};
                rt.QueuePointerDown(o->CanvasCentre());
                rt.QueuePointerUp(o->CanvasCentre());
                return {};
            },
            [&](const cmd::Sdk& c) -> Outcome { return started().QueueMessage("SDKManager", c.handler, c.json), Outcome{}; },
            [&](const cmd::Pause&) -> Outcome { return started().Pause(true), Outcome{}; },
            [&](const cmd::Resume&) -> Outcome { return started().Pause(false), Outcome{}; },
            [&](const cmd::Quit&) -> Outcome { return started().Quit(), Outcome{}; },
            [&](const cmd::Restart&) -> Outcome { return session_.Restart(), Outcome{}; },
            [&](const cmd::TimeScale& c) -> Outcome { return session_.runtime().time().timeScale = c.value, Outcome{}; },
            [&](const cmd::Clipboard& c) -> Outcome {
                session_.runtime().clipboard().SetText(c.text);
                return {};
            },
            [&](const cmd::Echo& c) -> Outcome { return std::printf("%s\n", c.text.c_str()), Outcome{}; },
            [&](const cmd::Expect& c) -> Outcome {
                started();
                // Taken anew for each expectation, so it shows the state after the frames already
                // run. Input still waiting in the queue has had no effect on it yet.
                json dump = session_.Dump();
                std::string error;
                auto actual = Select(dump, c.selector, error);
                // A selector that finds nothing counts as a failed expectation, exit code 1, and
                // not as a line that could not be carried out.
                if (!actual) return {Outcome::Failed, error};
                auto result = Compare(*actual, c.op, c.expected, error);
                if (!result) return {Outcome::Failed, error};
                if (!*result) return {Outcome::Failed, "got " + JsonText(*actual)};
                return {};
            },
            [&](const cmd::Dump& c) -> Outcome {
                std::string text = JsonText(session_.Dump(), 2) + "\n";
                if (!c.file.empty()) {
                    std::ofstream f(c.file, std::ios::binary);
                    f << text;
                    // Also catches a file that could not be opened: the stream is then already in
                    // a failed state and the write above did nothing.
                    if (!f) return {Outcome::Error, "cannot write " + c.file};
                } else if (writeOut) {
                    writeOut(text);
                } else {
                    std::fwrite(text.data(), 1, text.size(), stdout);
                }
                return {};
            },
        },
        command);
}

int ScriptRunner::Run(const std::vector<ScriptLine>& lines, const std::string& name) {
    for (const ScriptLine& l : lines) {
        Outcome out;
        // A throw from a command, for instance from a JSON at() on a missing key or from a session
        // call, must not escape, or the exit code and the line number would be lost.
        try {
            out = Execute(l.command);
        } catch (const std::exception& e) {
            out = {Outcome::Error, e.what()};  // reported with its line like any other fault
        }
        if (out.kind == Outcome::Error) {
            std::fprintf(stderr, "%s:%d: %s\n  %s\n", name.c_str(), l.number, out.message.c_str(), l.text.c_str());
            return 2;
        }
        if (out.kind == Outcome::Failed) {
            std::string msg = name + ":" + std::to_string(l.number) + ": expectation failed: " + l.text + " (" + out.message + ")";
            std::fprintf(stderr, "%s\n", msg.c_str());
            // Only failed expectations are collected; lines that could not be carried out go to
            // stderr alone.
            failures.push_back(msg);
            return 1;
        }
    }
    return 0;
}

}  // namespace host
