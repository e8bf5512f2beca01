/*
 * Reads a line-based test script and plays it against a headless game session. ParseScript splits
 * and checks the whole text before anything runs, so Execute can use the words without testing
 * their form again. ScriptRunner::Run then executes the lines in order and stops at the first
 * fault or failed expectation. An expectation takes a fresh JSON dump of the session, Select picks
 * one value from it and Compare tests that value against the literal in the script. Quoted words
 * carry a marker byte from Tokenize onwards, which has to be removed with Unquote before the text
 * is used.
 */
#include "hosts/headless/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "hosts/headless/Session.h"

namespace host {

using nlohmann::json;

namespace {

// Texts in the state may hold bytes that are not UTF-8 (a store written by hand): they
// are shown as U+FFFD rather than ending the run.
std::string JsonText(const nlohmann::json& j, int indent = -1) {
    // The default error handler would throw on invalid UTF-8. An indent of -1 gives a single line,
    // as the failure messages need.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Splits on blanks; "double quoted" words may hold blanks and \" or \\ escapes.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens quoted text only at the start of a word; in a"b it is an ordinary
        // character.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The character after a backslash is taken as it stands, so \n gives the letter n
                // and not a line break.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            // Reached with closed still false when the line ran out before the second quote.
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            // Marks the word as quoted, so "12" stays text in an expectation.
            word.insert(word.begin(), '\x01');
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        // An empty pair of quotes still yields a word, holding just the marker, so an empty text
        // can be passed as an argument.
        out.push_back(std::move(word));
    }
    return true;
}

bool IsQuoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
std::string Unquote(const std::string& w) { return IsQuoted(w) ? w.substr(1) : w; }

// Refusing quoted words is what lets an expectation tell the text "12" from the number 12.
bool ParseNumber(const std::string& w, double& out) {
    if (IsQuoted(w)) return false;
    return engine::TryParseDouble(w, out);
}

bool ParseInt(const std::string& w, long long& out) {
    // from_chars takes no leading blank or plus sign, and the end pointer must reach the end of
    // the word: "12x" stops at the x and is refused. A number too large for long long fails
    // through the error code, and a quoted word fails at its marker.
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// A literal of an expectation: number, true/false/null, or quoted text.
json Literal(const std::string& w) {
    // Quoted text comes first, so "true" in quotes stays text while a bare true becomes a boolean.
    // A bare word that fits nothing else is taken as text as well.
    if (IsQuoted(w)) return Unquote(w);
    if (w == "true") return true;
    if (w == "false") return false;
    if (w == "null") return nullptr;
    double d;
    if (ParseNumber(w, d)) return d;
    return w;
}

const std::set<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "~=", "contains", "!contains"};
// The fields an expectation may ask of an object. "store" is not among them because it reads a
// saved key and no object; Validate lets it through separately.
const std::set<std::string> kObjectFields = {"text", "active", "exists", "sprite", "fill", "alpha", "interactable", "x", "y", "children", "name"};

// Both bounds are inclusive and count the words after the command itself.
struct Arity {
    int min, max;
};
// A new command needs an entry here and a branch in Execute; Validate needs one too if its words
// have a form to check.
const std::map<std::string, Arity> kCommands = {
    {"store", {1, 3}}, {"clock", {2, 2}}, {"seed", {1, 1}}, {"sdk-auto", {1, 1}}, {"start", {0, 0}},
    {"frames", {1, 2}}, {"run", {1, 1}}, {"press", {1, 1}}, {"pointer", {1, 1}}, {"click", {2, 2}},
    {"sdk", {1, 99}}, {"pause", {0, 0}}, {"resume", {0, 0}}, {"quit", {0, 0}}, {"restart", {0, 0}},
    {"expect", {3, 4}}, {"dump", {0, 1}}, {"timescale", {1, 1}}, {"echo", {0, 99}},
};

// Checks the words of a line without running it.
bool Validate(const ScriptLine& l, std::string& error) {
    // The first word exists, since ParseScript skips blank lines before it calls this.
    const std::string& cmd = l.args[0];
    auto it = kCommands.find(cmd);
    if (it == kCommands.end()) {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    int n = static_cast<int>(l.args.size()) - 1;
    if (n < it->second.min || n > it->second.max) {
        error = "'" + cmd + "' takes " + std::to_string(it->second.min) +
                (it->second.max != it->second.min ? " to " + std::to_string(it->second.max) : "") + " words, got " +
                std::to_string(n);
        return false;
    }
    double d;
    long long k;
    if (cmd == "store") {
        const std::string& type = l.args[1];
        if (type == "delete" || type == "clear") {
            // With delete, n must be 2, the word and its key: "store delete" alone has n = 1 and
            // is refused.
            if ((type == "delete") != (n == 2)) {
                error = "use 'store delete KEY' or 'store clear'";
                return false;
            }
            return true;
        }
        if (n != 3) {
            error = "use 'store int|float|text KEY VALUE'";
            return false;
        }
        // The range is checked here because Execute narrows the value to int: 2147483647 passes,
        // 2147483648 does not.
        if (type == "int" && !(ParseInt(l.args[3], k) && k >= INT32_MIN && k <= INT32_MAX)) {
            error = "'" + l.args[3] + "' is not a 32-bit integer";
            return false;
        }
        if (type == "float" && !ParseNumber(l.args[3], d)) {
            error = "'" + l.args[3] + "' is not a number";
            return false;
        }
        if (type != "int" && type != "float" && type != "text") {
            error = "store type must be int, float or text, not '" + type + "'";
            return false;
        }
    } else if (cmd == "clock") {
        if (l.args[1] == "set") {
            // Execute dereferences the result of the same parse without a test, so a time that
            // does not parse has to be stopped here.
            if (!engine::DateTime::ParseIso8601(Unquote(l.args[2]))) {
                error = "'" + l.args[2] + "' is not a time like 2026-12-23T10:00:00Z";
                return false;
            }
        } else if (l.args[1] == "advance") {
            // The sign is not checked, so a negative number of seconds passes.
            if (!ParseNumber(l.args[2], d)) {
                error = "'" + l.args[2] + "' is not a number of seconds";
                return false;
            }
        } else {
            error = "use 'clock set TIME' or 'clock advance SECONDS'";
            return false;
        }
    } else if (cmd == "seed") {
        if (!ParseInt(l.args[1], k) || k < 0) {
            error = "seed must be a whole number >= 0";
            return false;
        }
    } else if (cmd == "sdk-auto") {
        if (!Session::ValidSdkPolicy(l.args[1])) {
            error = "sdk-auto must be complete, close, fail or none";
            return false;
        }
    } else if (cmd == "frames") {
        if (!ParseInt(l.args[1], k) || k < 0) {
            error = "frame count must be a whole number >= 0";
            return false;
        }
        if (n == 2 && (!ParseNumber(l.args[2], d) || d < 0)) {
            error = "frame time must be a number >= 0";
            return false;
        }
    } else if (cmd == "run" || cmd == "timescale") {
        if (!ParseNumber(l.args[1], d) || d < 0) {
            error = "'" + cmd + "' needs a number >= 0";
            return false;
        }
    } else if (cmd == "click") {
        if (!ParseNumber(l.args[1], d) || !ParseNumber(l.args[2], d)) {
            error = "use 'click X Y' in canvas units";
            return false;
        }
    } else if (cmd == "sdk") {
        // The JSON is in rest and not in args. Its syntax is not examined, only that something
        // follows the handler's name.
        if (l.rest.empty()) {
            error = "use 'sdk HANDLER JSON'";
            return false;
        }
    } else if (cmd == "expect") {
        // Four words mean FIELD PATH OP VALUE, three mean a dotted path, OP and VALUE. In "expect
        // coins >= 10" the operator is args[2]; in "expect text HUD/Coins == 5" it is args[3].
        // Expect relies on the same split.
        bool objectForm = n == 4;
        const std::string& op = l.args[objectForm ? 3 : 2];
        if (objectForm && !kObjectFields.count(l.args[1]) && l.args[1] != "store") {
            error = "unknown field '" + l.args[1] + "'";
            return false;
        }
        if (!kOps.count(op)) {
            error = "unknown comparison '" + op + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns no lines at all if one is wrong, so a typing error near the end shows before the game
// has started. The error holds the number of the first bad line.
std::optional<std::vector<ScriptLine>> ParseScript(const std::string& text, ScriptError& error) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the file.
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would otherwise
        // become part of the last word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string trimmed = raw;
        // On a line of blanks the search finds nothing and the erase clears the whole text, so the
        // next test skips it.
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        // A # starts a comment only at the head of a line; after a command it is an ordinary
        // character.
        if (trimmed.empty() || trimmed[0] == '#') continue;
        ScriptLine line;
        line.number = number;
        line.text = trimmed;
        std::string why;
        std::string head = trimmed.substr(0, trimmed.find_first_of(" \t"));
        // Tokenize would cut the JSON at its blanks and strip its quotes. For sdk OnDone {"id": 1}
        // the args become sdk and OnDone, and rest is {"id": 1}.
        if (head == "sdk") {
            // The JSON is taken as written, blanks and quotes included.
            std::string tail = trimmed.substr(3);
            tail.erase(0, tail.find_first_not_of(" \t"));
            std::size_t gap = tail.find_first_of(" \t");
            line.args = {"sdk"};
            // Without a handler the name is left out, and Validate then refuses the line for
            // having too few words.
            if (!tail.empty()) line.args.push_back(tail.substr(0, gap));
            if (gap != std::string::npos) {
                line.rest = tail.substr(gap);
                line.rest.erase(0, line.rest.find_first_not_of(" \t"));
            }
        } else if (!Tokenize(trimmed, line.args, why)) {
            error = {number, why};
            return std::nullopt;
        }
        if (!Validate(line, why)) {
            error = {number, why};
            return std::nullopt;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Takes either a field and a path, or one dotted path. An empty result comes with a message in
// error; a value that is there but null is returned as JSON null.
std::optional<json> Select(const json& dump, const std::vector<std::string>& sel, std::string& error) {
    if (sel.size() == 2) {
        const std::string& field = sel[0];
        const std::string path = Unquote(sel[1]);
        if (field == "store") {
            const json& store = dump.at("store");
            // A missing key reads as null and is no error, so a script can test for absence with
            // "== null".
            if (!store.contains(path)) return json(nullptr);
            return store.at(path);
        }
        const json& objects = dump.at("objects");
        // Answered before the test for a missing object, which would turn a plain false into an
        // error.
        if (field == "exists") return json(objects.contains(path));
        if (!objects.contains(path)) {
            error = "no object at '" + path + "'";
            return std::nullopt;
        }
        const json& o = objects.at(path);
        if (field == "children") {
            int n = 0;
            // Counts direct children by their paths. For A the prefix is "A/": "A/B" counts,
            // "A/B/C" has a further slash and does not, and "AB" does not start with the prefix.
            std::string prefix = path + "/";
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                const std::string& k = it.key();
                if (k.rfind(prefix, 0) == 0 && k.find('/', prefix.size()) == std::string::npos) ++n;
            }
            return json(n);
        }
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
        // At the last part dot is npos, and substr cuts the oversized length to what is left.
        // "items.0.level" gives items, 0 and level.
        parts.push_back(dotted.substr(start, dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // The first part alone decides where the walk begins. If the state has it, a later part that
    // is missing is an error and the rest of the dump is not tried.
    const json* node = dump.contains("state") && dump["state"].contains(parts[0]) ? &dump["state"] : &dump;
    for (const std::string& p : parts) {
        if (node->is_array()) {
            // On an array "length" gives the number of elements, and any other part must be an
            // index from 0 to size - 1.
            if (p == "length") return json(node->size());
            long long idx;
            if (!ParseInt(p, idx) || idx < 0 || static_cast<std::size_t>(idx) >= node->size()) {
                error = "'" + dotted + "': no element " + p;
                return std::nullopt;
            }
            node = &(*node)[static_cast<std::size_t>(idx)];
        } else if (node->is_object() && node->contains(p)) {
            // A member really named length is found here first; the size of an object is the
            // fallback below.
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

// Gives true or false when the two values can be compared, and no result with a message when they
// cannot, as with 5 < "6".
std::optional<bool> Compare(const json& a, const std::string& op, const json& e, std::string& error) {
    if (op == "contains" || op == "!contains") {
        bool has = false;
        // For an array, one element that equals the value or, as text, holds it is enough: ["gold
        // coin"] contains "coin". Values that are neither text nor array hold nothing, so
        // !contains is true for them.
        if (a.is_string() && e.is_string()) has = a.get<std::string>().find(e.get<std::string>()) != std::string::npos;
        else if (a.is_array())
            for (const json& x : a)
                if (x == e || (x.is_string() && e.is_string() && x.get<std::string>().find(e.get<std::string>()) != std::string::npos))
                    has = true;
        return op == "contains" ? has : !has;
    }
    // Numbers are compared as doubles, so an integer in the dump equals a literal, which Literal
    // reads as a double.
    if (a.is_number() && e.is_number()) {
        double x = a.get<double>(), y = e.get<double>();
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        // The tolerance is relative but does not shrink below 1e-6: about 2 at two million,
        // 0.000001 at 0.5.
        if (op == "~=") return std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)});
    }
    // Values of different types may still be tested for equality: a number and a text are simply
    // unequal.
    if (op == "==") return a == e;
    if (op == "!=") return a != e;
    if (a.is_string() && e.is_string()) {
        // Text is ordered byte by byte, so "10" comes before "9".
        const auto &x = a.get_ref<const std::string&>(), &y = e.get_ref<const std::string&>();
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
    }
    error = "cannot compare " + JsonText(a) + " " + op + " " + JsonText(e);
    return std::nullopt;
}

// The callback, if set, runs after each step and so sees the finished frame.
void ScriptRunner::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        session_.Step(dt);
        if (onFrame) onFrame();
    }
}

// Returns true even when the expectation fails; the failure travels in failed. Run needs the two
// apart, because a failed expectation ends with 1 and a broken script line with 2.
bool ScriptRunner::Expect(const ScriptLine& l, std::string& error, bool& failed) {
    if (!session_.started()) session_.Start();
    // Taken anew for each expectation, so it shows the session as the lines before have left it.
    json dump = session_.Dump();
    bool objectForm = l.args.size() == 5;
    // The end is exclusive: up to index 3 takes the field and the path, up to index 2 just the
    // dotted path.
    std::vector<std::string> sel(l.args.begin() + 1, l.args.begin() + (objectForm ? 3 : 2));
    const std::string& op = l.args[objectForm ? 3 : 2];
    json expected = Literal(l.args[objectForm ? 4 : 3]);
    auto actual = Select(dump, sel, error);
    // An object or path that is not there counts as a failed expectation, not as a fault in the
    // script.
    if (!actual) {
        failed = true;
        return true;
    }
    auto result = Compare(*actual, op, expected, error);
    if (!result) {
        failed = true;
        return true;
    }
    if (!*result) {
        error = "got " + JsonText(*actual);
        failed = true;
    }
    return true;
}

// Runs one line that has passed Validate, which is why the results of the number parsers are
// ignored here. False means the line could not be carried out, with the reason in error.
bool ScriptRunner::Execute(const ScriptLine& l, std::string& error, bool& expectFailed) {
    const std::string& cmd = l.args[0];
    engine::Runtime& rt = session_.runtime();
    rt.MakeCurrent();
    // Starts the session if needed, since objects are looked up in the scene. The null it may
    // return has already set error, so the caller just returns false.
    auto object = [&](const std::string& word) -> engine::GameObject* {
        if (!session_.started()) session_.Start();
        std::string path = Unquote(word);
        engine::GameObject* o = session_.runtime().scene().Find(path);
        if (!o) error = "no object at '" + path + "'";
        return o;
    };
    double d = 0;
    long long k = 0;
    // Works without starting the session, so a script can prepare saved values before its first
    // start.
    if (cmd == "store") {
        engine::Store& s = session_.store();
        const std::string& type = l.args[1];
        if (type == "clear") s.DeleteAll();
        else if (type == "delete") s.DeleteKey(Unquote(l.args[2]));
        else if (type == "int") ParseInt(l.args[3], k), s.SetInt(Unquote(l.args[2]), static_cast<int>(k));
        else if (type == "float") ParseNumber(l.args[3], d), s.SetFloat(Unquote(l.args[2]), static_cast<float>(d));
        else s.SetString(Unquote(l.args[2]), Unquote(l.args[3]));
    } else if (cmd == "clock") {
        engine::FakeClock* c = session_.fakeClock();
        if (!c) {
            error = "the clock is real in this session";
            return false;
        }
        if (l.args[1] == "set") c->Set(*engine::DateTime::ParseIso8601(Unquote(l.args[2])));
        else ParseNumber(l.args[2], d), c->Advance(d);
    } else if (cmd == "seed") {
        ParseInt(l.args[1], k);
        session_.SetSeed(static_cast<std::uint64_t>(k));
    } else if (cmd == "sdk-auto") {
        session_.SetSdkPolicy(l.args[1]);
    } else if (cmd == "start") {
        session_.Start();
    } else if (cmd == "frames") {
        ParseInt(l.args[1], k);
        // Sixty frames a second unless the line gives its own frame time.
        float dt = 1.f / 60;
        if (l.args.size() == 3) ParseNumber(l.args[2], d), dt = static_cast<float>(d);
        Frames(static_cast<int>(k), dt);
    } else if (cmd == "run") {
        ParseNumber(l.args[1], d);
        // Rounded to whole frames: run 0.33 is 19.8 and plays 20 frames of 1/60 second.
        Frames(static_cast<int>(std::llround(d * 60)), 1.f / 60);
    } else if (cmd == "press" || cmd == "pointer") {
        engine::GameObject* o = object(l.args[1]);
        if (!o) return false;
        bool done = cmd == "press" ? session_.runtime().Press(*o) : session_.runtime().PointerDownOn(*o);
        // A press that reaches nothing is a notice on stderr and the script goes on; a missing
        // object ends it.
        if (!done) std::fprintf(stderr, "line %d: %s on '%s' reached no handler\n", l.number, cmd.c_str(), o->Path().c_str());
    } else if (cmd == "click") {
        if (!session_.started()) session_.Start();
        double x, y;
        ParseNumber(l.args[1], x), ParseNumber(l.args[2], y);
        // Both ends of the click are queued at the same point, and no frame is played here; that
        // takes a later frames or run.
        session_.runtime().QueuePointerDown({static_cast<float>(x), static_cast<float>(y)});
        session_.runtime().QueuePointerUp({static_cast<float>(x), static_cast<float>(y)});
    } else if (cmd == "sdk") {
        if (!session_.started()) session_.Start();
        // rest is passed on exactly as the script has it, with its quotes and blanks.
        session_.runtime().QueueMessage("SDKManager", l.args[1], l.rest);
    } else if (cmd == "pause" || cmd == "resume") {
        if (!session_.started()) session_.Start();
        session_.runtime().Pause(cmd == "pause");
    } else if (cmd == "quit") {
        if (!session_.started()) session_.Start();
        session_.runtime().Quit();
    } else if (cmd == "restart") {
        session_.Restart();
    } else if (cmd == "timescale") {
        ParseNumber(l.args[1], d);
        rt.time().timeScale = static_cast<float>(d);
    } else if (cmd == "echo") {
        std::string text;
        // Words are joined by one blank, whatever the spacing in the script; quoted text keeps its
        // own.
        for (std::size_t i = 1; i < l.args.size(); ++i) text += (i > 1 ? " " : "") + Unquote(l.args[i]);
        std::printf("%s\n", text.c_str());
    } else if (cmd == "expect") {
        return Expect(l, error, expectFailed);
    } else if (cmd == "dump") {
        // Goes to the named file if there is one, else to the writeOut callback if set, else to
        // stdout.
        std::string text = JsonText(session_.Dump(), 2) + "\n";
        if (l.args.size() == 2) {
            std::ofstream f(Unquote(l.args[1]), std::ios::binary);
            f << text;
            if (!f) {
                error = "cannot write " + Unquote(l.args[1]);
                return false;
            }
        } else if (writeOut) {
            writeOut(text);
        } else {
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
    }
    return true;
}

// Returns 0 when the lines all passed, 1 at a failed expectation and 2 at a line that could not
// run. Nothing after the first problem is executed.
int ScriptRunner::Run(const std::vector<ScriptLine>& lines, const std::string& name) {
    for (const ScriptLine& l : lines) {
        std::string error;
        bool expectFailed = false;
        bool ok = false;
        // ok stays false when something throws, so an exception takes the same way out as a line
        // that returned false.
        try {
            ok = Execute(l, error, expectFailed);
        } catch (const std::exception& e) {
            error = e.what();  // reported with its line like any other fault
        }
        if (!ok) {
            std::fprintf(stderr, "%s:%d: %s\n  %s\n", name.c_str(), l.number, error.c_str(), l.text.c_str());
            return 2;
        }
        if (expectFailed) {
            std::string msg = name + ":" + std::to_string(l.number) + ": expectation failed: " + l.text + " (" + error + ")";
            std::fprintf(stderr, "%s\n", msg.c_str());
            // Only failed expectations are kept in failures; a line that could not run is just
            // printed.
            failures.push_back(msg);
            return 1;
        }
    }
    return 0;
}

}  // namespace host
