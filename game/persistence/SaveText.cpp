/*
 * Turns the store's entries into one line of text and back. Export sorts the entries into three
 * groups by type, packs them, and appends a checksum of the packed bytes. Decode undoes those
 * steps in reverse, stops at the first fault and reports it both as text and as a Fault. Import
 * runs Decode to the end before it changes the store, then swaps the contents inside one
 * transaction. No state is kept between calls.
 */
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

namespace savetext {

namespace {

using nlohmann::json;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kMaxKeys = 512;
constexpr std::size_t kMaxKeyLength = 64;
// As a count 20 is allowed, as an index the highest is 19; OutOfRange tests the open floors the
// first way and the pending floor the second.
constexpr std::size_t kMaxFloors = 20;
constexpr int kMaxLevel = 1000;
constexpr int kTutorialSteps = 5;

// Eight lowercase digits with leading zeros, so 255 gives "000000ff". Decode compares this text
// character by character, so the width and the case are part of the format.
std::string Hex8(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

bool Amount(const std::string& text) {
    double v = 0;
    return engine::TryParseDouble(text, v) && std::isfinite(v) && v >= 0;
}

// A value the game would refuse or misread: the message names the key.
std::optional<std::string> OutOfRange(const engine::StoreEntry& e) {
    // At most one of the two pointers is set, and neither for a float, so each test below checks
    // its pointer before reading through it.
    const auto* i = std::get_if<std::int32_t>(&e.value);
    const auto* s = std::get_if<std::string>(&e.value);
    auto bad = [&](const std::string& why) { return std::optional<std::string>("the value of " + e.key + " " + why); };
    if (e.key == storekeys::kLvl && i && (*i < 0 || *i > kMaxLevel)) return bad("is not a level between 1 and 1000");
    if (e.key == storekeys::kTutorialStep && i && (*i < 0 || *i > kTutorialSteps)) return bad("is not a tutorial step");
    if (e.key == storekeys::kPendingFloor && i && (*i < 0 || *i >= static_cast<int>(kMaxFloors))) return bad("is not a floor");
    if ((e.key == storekeys::kExp || e.key == storekeys::kOfflineEarningsOneSecond) && s && !s->empty() && !Amount(*s))
        return bad("is not an amount");
    if (e.key == storekeys::kSave && s && !s->empty()) {
        // coins=boxes=stored value=open floors, then the tracks
        std::vector<std::string> head(1);
        // Splits only as far as the head needs: "120=3=50=2,7" gives 120, 3, 50 and 2, and the
        // loop ends at the comma because four parts exist. "120=3" gives two parts and is refused
        // below.
        for (char c : *s) {
            if (c == '=' || c == ',') {
                if (head.size() == 4) break;
                head.emplace_back();
            } else {
                head.back() += c;
            }
        }
        if (head.size() < 4) return bad("has no head");
        for (int k = 0; k < 3; ++k)
            if (!Amount(head[k])) return bad("holds an amount that is negative or not a number");
        std::int64_t floors = -1;
        if (!engine::TryParseInt64(head[3], floors) || floors < 0 || floors > static_cast<std::int64_t>(kMaxFloors))
            return bad("names more floors than the tower has");
    }
    return std::nullopt;
}

}  // namespace

// Packs three bytes into 24 bits and writes them as four 6-bit digits, filling a short last group
// with '='. The single byte 0x4D becomes 0x4D0000, whose first two digits are 19 and 16, so the
// text is "TQ==".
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

// The inverse of Base64. Empty text gives an empty list, not a null; a length that is no multiple
// of four or a character outside the alphabet gives null.
std::optional<std::vector<std::uint8_t>> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    // '=' keeps -1 like every other character outside the alphabet, so padding in a wrong place is
    // refused by the same test as a stray character.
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
                // Padding still shifts, so the real digits end up in the same bits as in a full
                // group: "TQ==" gives 0x4D0000 again, and with two pads only its top byte is
                // written.
                n <<= 6;
                continue;
            }
            // Once padding has begun no digit may follow, which refuses a group such as "TQ=A".
            if (pad > 0 || value[c] < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(value[c]);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

// The common reflected CRC-32, worked bit by bit without a table. An empty list gives 0.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool InstallationKey(const std::string& key) { return key == kBackupKey || key == ShellConfig::kTestPanelCodeKey; }

// The three groups start as empty objects, not as nulls, because Decode refuses a line in which a
// group is absent or is not an object, even when the save has no key of that type.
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
    // The base64 alphabet has no dot, so the dots can only be separators and Decode can find the
    // parts by searching for them.
    return "ZV." + std::to_string(kVersion) + "." + Base64(bytes) + "." + Hex8(Crc32(bytes));
}

std::optional<std::vector<engine::StoreEntry>> Decode(const std::string& input, std::string& error, Fault* fault) {
    // Spaces and line ends around a pasted line are no part of it.
    std::size_t from = input.find_first_not_of(" \t\r\n");
    std::size_t to = input.find_last_not_of(" \t\r\n");
    const std::string line = from == std::string::npos ? "" : input.substr(from, to - from + 1);
    // The fault reported by any failure that does not name its own through the helper `as` below.
    Fault kind = Fault::Damaged;
    auto fail = [&](const std::string& message) -> std::optional<std::vector<engine::StoreEntry>> {
        error = message;
        if (fault) *fault = kind;
        return std::nullopt;
    };
    // Returns true so that it can end a condition: && reaches it only when the test before it has
    // found the fault, and the kind is then set before fail reads it. It must therefore stay the
    // last operand.
    auto as = [&](Fault f) {
        kind = f;
        return true;
    };
    if (line.empty() && as(Fault::Empty)) return fail("the line is empty");
    if (line.size() > kMaxLine && as(Fault::NotASave)) return fail("the line is too long to be a save");
    if (line.rfind("ZV.", 0) != 0 && as(Fault::NotASave)) return fail("this is not a Zarvello save line");
    const std::size_t v = line.find('.', 3);
    if (v == std::string::npos && as(Fault::Truncated)) return fail("the line is truncated");
    std::int64_t version = 0;
    if (!engine::TryParseInt64(line.substr(3, v - 3), version) && as(Fault::Version)) return fail("the line's version is unreadable");
    // Tested before the rest of the line is split, so a line of another version is reported as
    // such and not as truncated or damaged.
    if (version != kVersion && as(Fault::Version))
        return fail("the save line has version " + std::to_string(version) + "; this game reads version " +
                    std::to_string(kVersion));
    const std::size_t c = line.find('.', v + 1);
    // Exactly eight characters must follow the third dot. A line that lost its last two while
    // being copied has six and counts as truncated, not as a checksum mismatch.
    if ((c == std::string::npos || line.size() - c - 1 != 8) && as(Fault::Truncated)) return fail("the line is truncated");
    const auto bytes = FromBase64(line.substr(v + 1, c - v - 1));
    if (!bytes) return fail("the line is damaged: it holds characters a save line does not");
    if (Hex8(Crc32(*bytes)) != line.substr(c + 1) && as(Fault::Checksum)) return fail("the line's checksum does not match: it was changed or mistyped");

    kind = Fault::Damaged;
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
            // Read as unsigned, so bytes of UTF-8 text above 0x7f pass and only control characters
            // are refused.
            for (unsigned char ch : key)
                if (ch < 0x20 || ch == 0x7f) return fail("the line holds a key the game cannot have");
            // The type and the value must change together in the branches below: Import picks the
            // std::get alternative by the type, and a mismatch would throw.
            engine::StoreEntry e{key, engine::StoreType::Int, 0};
            if (group[0] == 'i') {
                // Compared as 64-bit before narrowing, so 3000000000 is refused instead of
                // wrapping to a negative number.
                if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                    value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
                    return as(Fault::OutOfRange), fail("the value of " + key + " is not a whole number the game can store");
                e.value = static_cast<std::int32_t>(value.get<std::int64_t>());
            } else if (group[0] == 'f') {
                // The limit is the float's, not the double's: 1e39 is finite as a double but would
                // not fit the store's type.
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
            if (auto why = OutOfRange(e); why && as(Fault::OutOfRange)) return fail(*why);
            entries.push_back(std::move(e));
        }
    }
    // Comes before the pairwise search below, which it keeps to at most 512 * 511 / 2 = 130816
    // comparisons.
    if (entries.size() > kMaxKeys && as(Fault::OutOfRange)) return fail("the line holds more keys than a save has");
    // Names are unique inside one group, but the same key can stand in two, for example as a
    // number and as text, and the store could hold only one of them.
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
    // Taken before DeleteAll, while the old entries are still there. Export skips the previous
    // backup, so backups do not nest and grow with each import.
    const std::string backup = keepBackup ? Export(store) : std::string();
    std::vector<engine::StoreEntry> kept;
    // Sets aside what DeleteAll would remove but the installation needs. The old backup is not
    // among it: it is replaced when keepBackup is set and dropped otherwise.
    for (const engine::StoreEntry& e : store.Entries())
        if (InstallationKey(e.key) && e.key != kBackupKey) kept.push_back(e);
    // The line's own installation keys go first, so the kept ones added next cannot meet a second
    // entry of the same name.
    entries->erase(std::remove_if(entries->begin(), entries->end(), [](const engine::StoreEntry& e) { return InstallationKey(e.key); }),
                   entries->end());
    entries->insert(entries->end(), kept.begin(), kept.end());
    // Opened before DeleteAll so that the clearing and the new entries are committed together; a
    // failed commit must not leave an emptied store.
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
