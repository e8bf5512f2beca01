#include "game/persistence/SaveText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/NumberText.h"
#include "game/persistence/StoreKeys.h"
#include "game/shell/ShellConfig.h"
#include "game/stats/Statistics.h"

namespace savetext {

namespace {

using nlohmann::json;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kMaxKeys = 512;
constexpr std::size_t kMaxKeyLength = 64;
// The line is a map of three maps of plain values: nothing nests deeper.
constexpr std::size_t kMaxDepth = 2;

std::string Hex8(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

bool Amount(const std::string& text) {
    double v = 0;
    return engine::TryParseDouble(text, v) && std::isfinite(v) && v >= 0;
}

// A whole number from lo to hi, in the digits the game writes (no sign, spaces or
// leading zeros).
bool Whole(const std::string& text, std::int64_t lo, std::int64_t hi) {
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const std::int64_t v = std::stoll(text);
    return v >= lo && v <= hi;
}

// True when the bytes are one MessagePack value whose containers nest at most `limit`
// deep. The reader that decodes the line recurses once per level, so a deep line must
// be stopped before it: this walk keeps its own stack.
bool NestingWithin(const std::vector<std::uint8_t>& b, std::size_t limit) {
    const std::size_t n = b.size();
    std::size_t p = 0;
    bool truncated = false;
    auto read = [&](std::size_t bytes) -> std::uint64_t {
        if (bytes > n - p) {
            truncated = true;
            p = n;
            return 0;
        }
        std::uint64_t v = 0;
        for (std::size_t k = 0; k < bytes; ++k) v = (v << 8) | b[p++];
        return v;
    };
    std::vector<std::uint64_t> pending{1};  // values still to read at each open level
    while (!pending.empty()) {
        if (pending.back() == 0) {
            pending.pop_back();
            continue;
        }
        --pending.back();
        if (p >= n) return false;
        const std::uint8_t t = b[p++];
        std::uint64_t skip = 0, items = 0;
        bool container = false;
        if (t <= 0x7f || t >= 0xe0 || t == 0xc0 || t == 0xc2 || t == 0xc3) {
        } else if (t <= 0x8f) {
            container = true, items = 2u * (t & 0x0fu);
        } else if (t <= 0x9f) {
            container = true, items = t & 0x0fu;
        } else if (t <= 0xbf) {
            skip = t & 0x1fu;
        } else {
            switch (t) {
                case 0xc4: case 0xd9: skip = read(1); break;
                case 0xc5: case 0xda: skip = read(2); break;
                case 0xc6: case 0xdb: skip = read(4); break;
                case 0xc7: skip = read(1) + 1; break;
                case 0xc8: skip = read(2) + 1; break;
                case 0xc9: skip = read(4) + 1; break;
                case 0xcc: case 0xd0: skip = 1; break;
                case 0xcd: case 0xd1: skip = 2; break;
                case 0xca: case 0xce: case 0xd2: skip = 4; break;
                case 0xcb: case 0xcf: case 0xd3: skip = 8; break;
                case 0xd4: skip = 2; break;
                case 0xd5: skip = 3; break;
                case 0xd6: skip = 5; break;
                case 0xd7: skip = 9; break;
                case 0xd8: skip = 17; break;
                case 0xdc: container = true, items = read(2); break;
                case 0xdd: container = true, items = read(4); break;
                case 0xde: container = true, items = 2 * read(2); break;
                case 0xdf: container = true, items = 2 * read(4); break;
                default: return false;  // 0xc1 is never used
            }
        }
        if (truncated || skip > n - p) return false;
        p += skip;
        if (container) {
            // Every value takes a byte at least.
            if (pending.size() > limit || items > n - p) return false;
            pending.push_back(items);
        }
    }
    return p == n;
}

using Check = std::optional<std::string> (*)(const std::string& key, const engine::StoreValue& value);

std::optional<std::string> Bad(const std::string& key, const std::string& why) { return "the value of " + key + " " + why; }

// The integer keys and the values the game gives them.
std::optional<std::string> IntIn(const std::string& key, std::int32_t v, std::int32_t lo, std::int32_t hi, const char* what) {
    if (v >= lo && v <= hi) return std::nullopt;
    return Bad(key, std::string("is not ") + what);
}

// The record under "Save": coins=boxes=stored value=open floors, then key=level, for
// every track, each followed by ",".
std::optional<std::string> CheckRecord(const std::string& key, const std::string& record) {
    if (record.empty()) return std::nullopt;  // a reset save: the next start is a new game
    std::vector<std::string> pieces(1);
    std::vector<char> ends;
    for (char c : record) {
        if (c == '=' || c == ',') {
            ends.push_back(c);
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    if (pieces.size() < 5 || ends[0] != '=' || ends[1] != '=' || ends[2] != '=' || ends[3] != ',') return Bad(key, "has no head");
    if (!pieces.back().empty()) return Bad(key, "does not end with its last track");
    for (int k = 0; k < 3; ++k)
        if (!Amount(pieces[static_cast<std::size_t>(k)])) return Bad(key, "holds an amount that is negative or not a number");
    double boxes = 0;
    engine::TryParseDouble(pieces[1], boxes);
    if (boxes != std::floor(boxes)) return Bad(key, "holds a box count that is not a whole number");
    if (!Whole(pieces[3], 0, static_cast<std::int64_t>(kMaxFloors))) return Bad(key, "names more floors than the tower has");
    std::vector<std::string> seen;
    for (std::size_t k = 4; k + 2 < pieces.size(); k += 2) {
        if (ends[k] != '=' || ends[k + 1] != ',') return Bad(key, "holds a track without its level");
        const std::string& track = pieces[k];
        bool known = track == "运货";
        for (std::size_t f = 0; f < kMaxFloors && !known; ++f) known = track == "FLOOR" + std::to_string(f);
        if (!known) return Bad(key, "names a track the tower does not have");
        if (std::find(seen.begin(), seen.end(), track) != seen.end()) return Bad(key, "names the track " + track + " twice");
        seen.push_back(track);
        if (!Whole(pieces[k + 1], 0, kMaxTrackLevel)) return Bad(key, "holds a track level outside 0 to " + std::to_string(kMaxTrackLevel));
    }
    if ((pieces.size() - 4) % 2 != 1) return Bad(key, "holds a track without its level");
    return std::nullopt;
}

// "Products", "Workers", "Walls": one index a floor, each followed by ",".
std::optional<std::string> CheckList(const std::string& key, const std::string& list, std::size_t items) {
    std::size_t entries = 0, from = 0;
    while (from < list.size()) {
        const std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) return Bad(key, "does not end with \",\"");
        if (!Whole(list.substr(from, comma - from), 0, static_cast<std::int64_t>(items) - 1))
            return Bad(key, "names an item beyond its " + std::to_string(items));
        if (++entries > kMaxFloors) return Bad(key, "has more entries than the tower has floors");
        from = comma + 1;
    }
    return std::nullopt;
}

struct Rule {
    const char* key;
    engine::StoreType type;
    Check check;
};

const Rule kRules[] = {
    {storekeys::kSave, engine::StoreType::String, [](const std::string& k, const engine::StoreValue& v) { return CheckRecord(k, std::get<std::string>(v)); }},
    {storekeys::kQuitTime, engine::StoreType::String,
     [](const std::string& k, const engine::StoreValue& v) -> std::optional<std::string> {
         const auto& t = std::get<std::string>(v);
         std::int64_t ticks = 0;
         if (t.empty() || engine::TryParseInt64(t, ticks)) return std::nullopt;
         return Bad(k, "is not a moment");
     }},
    {storekeys::kOfflineEarningsOneSecond, engine::StoreType::String,
     [](const std::string& k, const engine::StoreValue& v) -> std::optional<std::string> {
         const auto& t = std::get<std::string>(v);
         return t.empty() || Amount(t) ? std::nullopt : Bad(k, "is not an amount");
     }},
    {storekeys::kExp, engine::StoreType::String,
     [](const std::string& k, const engine::StoreValue& v) -> std::optional<std::string> {
         const auto& t = std::get<std::string>(v);
         return t.empty() || Amount(t) ? std::nullopt : Bad(k, "is not an amount");
     }},
    {storekeys::kProducts, engine::StoreType::String, [](const std::string& k, const engine::StoreValue& v) { return CheckList(k, std::get<std::string>(v), kProducts); }},
    {storekeys::kWorkers, engine::StoreType::String, [](const std::string& k, const engine::StoreValue& v) { return CheckList(k, std::get<std::string>(v), kWorkers); }},
    {storekeys::kWalls, engine::StoreType::String, [](const std::string& k, const engine::StoreValue& v) { return CheckList(k, std::get<std::string>(v), kWalls); }},
    {storekeys::kLvl, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, kMaxLevel, "a level between 1 and 1000"); }},
    {storekeys::kTutorialStep, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, kTutorialSteps, "a tutorial step"); }},
    {storekeys::kPendingFloor, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, static_cast<std::int32_t>(kMaxFloors) - 1, "a floor"); }},
    {storekeys::kRatePressed, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, 1, "0 or 1"); }},
    {storekeys::kMusicOn, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, 1, "0 or 1"); }},
    {storekeys::kSoundOn, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, 1, "0 or 1"); }},
    {storekeys::kFirstWingedBox, engine::StoreType::Int, [](const std::string& k, const engine::StoreValue& v) { return IntIn(k, std::get<std::int32_t>(v), 0, 1, "0 or 1"); }},
    {storekeys::kVersion, engine::StoreType::Float, [](const std::string&, const engine::StoreValue&) -> std::optional<std::string> { return std::nullopt; }},
};

const char* TypeName(engine::StoreType t) {
    switch (t) {
        case engine::StoreType::Int: return "a whole number";
        case engine::StoreType::Float: return "a number";
        case engine::StoreType::String: return "text";
    }
    return "";
}

}  // namespace

std::optional<std::string> CheckEntry(const engine::StoreEntry& e) {
    for (const Rule& r : kRules) {
        if (e.key != r.key) continue;
        if (e.value.index() != static_cast<std::size_t>(r.type)) return Bad(e.key, std::string("is not ") + TypeName(r.type));
        return r.check(e.key, e.value);
    }
    return Statistics::CheckStored(e);
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (i + 2 < bytes.size() ? std::uint32_t{bytes[i + 2]} : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    value.fill(-1);
    for (int k = 0; k < 64; ++k) value[static_cast<unsigned char>(kAlphabet[k])] = k;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if (c == '=' && last && k >= 2) {
                ++pad;
                n <<= 6;
                continue;
            }
            if (pad > 0 || value[c] < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(value[c]);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool InstallationKey(const std::string& key) { return key == kBackupKey || key == ShellConfig::kTestPanelCodeKey; }

std::string Export(const engine::Store& store) {
    // Keys by type: {"i": {...}, "f": {...}, "s": {...}}, as MessagePack.
    json ints = json::object(), floats = json::object(), texts = json::object();
    for (const engine::StoreEntry& e : store.Entries()) {
        if (InstallationKey(e.key)) continue;
        switch (e.type) {
            case engine::StoreType::Int: ints[e.key] = std::get<std::int32_t>(e.value); break;
            case engine::StoreType::Float: floats[e.key] = std::get<float>(e.value); break;
            case engine::StoreType::String: texts[e.key] = std::get<std::string>(e.value); break;
        }
    }
    const std::vector<std::uint8_t> bytes = json::to_msgpack(json{{"i", ints}, {"f", floats}, {"s", texts}});
    return "ZV." + std::to_string(kVersion) + "." + Base64(bytes) + "." + Hex8(Crc32(bytes));
}

std::optional<std::vector<engine::StoreEntry>> Decode(const std::string& input, std::string& error, Fault* fault) {
    // Spaces and line ends around a pasted line are no part of it.
    std::size_t from = input.find_first_not_of(" \t\r\n");
    std::size_t to = input.find_last_not_of(" \t\r\n");
    const std::string line = from == std::string::npos ? "" : input.substr(from, to - from + 1);
    Fault kind = Fault::Damaged;
    auto fail = [&](const std::string& message) -> std::optional<std::vector<engine::StoreEntry>> {
        error = message;
        if (fault) *fault = kind;
        return std::nullopt;
    };
    auto as = [&](Fault f) {
        kind = f;
        return true;
    };
    if (line.empty() && as(Fault::Empty)) return fail("the line is empty");
    if (line.size() > kMaxLine && as(Fault::NotASave)) return fail("the line is too long to be a save");
    if (line.rfind("ZV.", 0) != 0 && as(Fault::NotASave)) return fail("this is not a Zarvello save line");
    const std::size_t v = line.find('.', 3);
    if (v == std::string::npos && as(Fault::Truncated)) return fail("the line is truncated");
    // The version is the digits the game writes, nothing around them.
    const std::string versionText = line.substr(3, v - 3);
    if (!Whole(versionText, 0, 999999999) && as(Fault::Version)) return fail("the line's version is unreadable");
    if (versionText != std::to_string(kVersion) && as(Fault::Version))
        return fail("the save line has version " + versionText + "; this game reads version " + std::to_string(kVersion));
    const std::size_t c = line.find('.', v + 1);
    if ((c == std::string::npos || line.size() - c - 1 != 8) && as(Fault::Truncated)) return fail("the line is truncated");
    const auto bytes = FromBase64(line.substr(v + 1, c - v - 1));
    if (!bytes) return fail("the line is damaged: it holds characters a save line does not");
    if (Hex8(Crc32(*bytes)) != line.substr(c + 1) && as(Fault::Checksum)) return fail("the line's checksum does not match: it was changed or mistyped");

    kind = Fault::Damaged;
    if (!NestingWithin(*bytes, kMaxDepth)) return fail("the line's content cannot be read");
    json doc = json::parse("null");
    try {
        doc = json::from_msgpack(*bytes);
    } catch (const json::exception&) {
        return fail("the line's content cannot be read");
    }
    if (!doc.is_object()) return fail("the line's content cannot be read");
    std::vector<engine::StoreEntry> entries;
    for (const char* group : {"i", "f", "s"}) {
        if (!doc.contains(group) || !doc[group].is_object()) return fail("the line's content cannot be read");
        for (auto& [key, value] : doc[group].items()) {
            if (key.empty() || key.size() > kMaxKeyLength) return fail("the line holds a key the game cannot have");
            for (unsigned char ch : key)
                if (ch < 0x20 || ch == 0x7f) return fail("the line holds a key the game cannot have");
            engine::StoreEntry e{key, engine::StoreType::Int, 0};
            if (group[0] == 'i') {
                // An unsigned number beyond the signed range must not wrap into it.
                const bool fits = value.is_number_unsigned()   ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                  : value.is_number_integer() ? value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()
                                                              : false;
                if (!fits) return as(Fault::OutOfRange), fail("the value of " + key + " is not a whole number the game can store");
                e.value = static_cast<std::int32_t>(value.get<std::int64_t>());
            } else if (group[0] == 'f') {
                if (!value.is_number() || !std::isfinite(value.get<double>()) ||
                    std::fabs(value.get<double>()) > std::numeric_limits<float>::max())
                    return as(Fault::OutOfRange), fail("the value of " + key + " is not a number the game can store");
                e.type = engine::StoreType::Float;
                e.value = value.get<float>();
            } else {
                if (!value.is_string()) return fail("the value of " + key + " is not text");
                e.type = engine::StoreType::String;
                e.value = value.get<std::string>();
            }
            if (auto why = CheckEntry(e); why && as(Fault::OutOfRange)) return fail(*why);
            // A line never brings the installation's own keys in (the backup kept is the
            // save it replaces, the test panel's code stays the installation's).
            if (InstallationKey(e.key)) continue;
            entries.push_back(std::move(e));
            if (entries.size() > kMaxKeys && as(Fault::OutOfRange)) return fail("the line holds more keys than a save has");
        }
    }
    for (std::size_t a = 0; a < entries.size(); ++a)
        for (std::size_t b = a + 1; b < entries.size(); ++b)
            if (entries[a].key == entries[b].key) return fail("the line holds the key " + entries[a].key + " twice");
    if (entries.empty() && as(Fault::NotASave)) return fail("the line holds no save");
    return entries;
}

bool Import(engine::Store& store, const std::string& line, std::string& error, Fault* fault, bool keepBackup) {
    auto entries = Decode(line, error, fault);
    if (!entries) return false;
    if (store.InTransaction()) {
        error = "the game is saving; try again";
        if (fault) *fault = Fault::Refused;
        return false;
    }
    const std::string backup = keepBackup ? Export(store) : std::string();
    std::vector<engine::StoreEntry> kept;
    for (const engine::StoreEntry& e : store.Entries())
        if (InstallationKey(e.key) && e.key != kBackupKey) kept.push_back(e);
    entries->erase(std::remove_if(entries->begin(), entries->end(), [](const engine::StoreEntry& e) { return InstallationKey(e.key); }),
                   entries->end());
    entries->insert(entries->end(), kept.begin(), kept.end());
    engine::StoreTransaction transaction(store);
    store.DeleteAll();
    if (keepBackup) store.SetString(kBackupKey, backup);
    for (const engine::StoreEntry& e : *entries) {
        switch (e.type) {
            case engine::StoreType::Int: store.SetInt(e.key, std::get<std::int32_t>(e.value)); break;
            case engine::StoreType::Float: store.SetFloat(e.key, std::get<float>(e.value)); break;
            case engine::StoreType::String: store.SetString(e.key, std::get<std::string>(e.value)); break;
        }
    }
    if (!transaction.Commit()) {
        error = "the save could not be written; the old one stays";
        if (fault) *fault = Fault::Refused;
        return false;
    }
    return true;
}

}  // namespace savetext
