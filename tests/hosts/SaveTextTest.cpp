#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/TempDir.h"

#include "engine/Clock.h"
#include "engine/Store.h"
#include "game/persistence/SaveText.h"
#include "hosts/headless/Bot.h"
#include "hosts/core/Session.h"

using namespace host;
using nlohmann::json;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line made from a store holding exactly these entries.
std::string LineOf(const std::vector<engine::StoreEntry>& entries) {
    engine::MemoryStore s;
    for (const auto& e : entries) {
        if (auto* i = std::get_if<std::int32_t>(&e.value)) s.SetInt(e.key, *i);
        if (auto* f = std::get_if<float>(&e.value)) s.SetFloat(e.key, *f);
        if (auto* t = std::get_if<std::string>(&e.value)) s.SetString(e.key, *t);
    }
    return savetext::Export(s);
}

// A line holding exactly these entries, made without the export's choices of what to
// leave out: what a crafted or foreign line may carry.
std::string RawLineOf(const std::vector<engine::StoreEntry>& entries) {
    json groups = {{"i", json::object()}, {"f", json::object()}, {"s", json::object()}};
    for (const auto& e : entries) {
        if (auto* i = std::get_if<std::int32_t>(&e.value)) groups["i"][e.key] = *i;
        if (auto* f = std::get_if<float>(&e.value)) groups["f"][e.key] = *f;
        if (auto* t = std::get_if<std::string>(&e.value)) groups["s"][e.key] = *t;
    }
    const std::vector<std::uint8_t> bytes = json::to_msgpack(groups);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", savetext::Crc32(bytes));
    return "ZV." + std::to_string(savetext::kVersion) + "." + savetext::Base64(bytes) + "." + crc;
}

const std::vector<engine::StoreEntry> kSave = {
    {"Exp", engine::StoreType::String, std::string("120.5")},
    {"Lvl", engine::StoreType::Int, 7},
    {"Save", engine::StoreType::String, std::string("1500=2=75=2,运货=3,FLOOR0=4,FLOOR1=0,")},
    {"Version", engine::StoreType::Float, 1.11f},
};

// A line around any MessagePack bytes, with a good checksum.
std::string LineOfBytes(const std::vector<std::uint8_t>& bytes) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", savetext::Crc32(bytes));
    return "ZV.1." + savetext::Base64(bytes) + "." + crc;
}

std::string LineOfJson(const json& doc) { return LineOfBytes(json::to_msgpack(doc)); }

// The good save's groups with one entry replaced or added.
json SaveWith(const char* group, const std::string& key, const json& value) {
    json doc = {{"i", {{"Lvl", 7}}}, {"f", {{"Version", 1.11}}}, {"s", {{"Save", "1500=2=75=2,运货=3,FLOOR0=4,FLOOR1=0,"}, {"Exp", "120.5"}}}};
    for (const char* g : {"i", "f", "s"}) doc[g].erase(key);
    doc[group][key] = value;
    return doc;
}

struct RefusedLine {
    const char* name;
    std::string line;
    const char* message;
    savetext::Fault fault;
};

// Each line refused with its fault and a message naming the reason, and the save file
// byte for byte as it was.
void ExpectEachRefusedLeavingTheFileAsItWas(const std::vector<RefusedLine>& cases, std::set<std::string>* messages = nullptr) {
    TempDir dir;
    const std::string path = dir.path + "/save.db";
    std::string error;
    {
        auto store = Session::OpenStore(path, error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(savetext::Import(*store, LineOf(kSave), error)) << error;
    }
    const std::string before = FileBytes(path);
    for (const RefusedLine& c : cases) {
        auto store = Session::OpenStore(path, error);
        ASSERT_TRUE(store) << error;
        const auto entries = store->Entries();
        std::string message;
        savetext::Fault fault = savetext::Fault::None;
        EXPECT_FALSE(savetext::Import(*store, c.line, message, &fault, true)) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(store->Entries(), entries) << c.name;
        store.reset();
        EXPECT_TRUE(FileBytes(path) == before) << c.name << ": the file changed";
        if (messages) messages->insert(message);
    }
}

}  // namespace

TEST(SaveText, KnownVectors) {
    auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    EXPECT_EQ(savetext::Crc32(bytes("123456789")), 0xCBF43926u);  // the CRC-32 check value
    for (const std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string b64 = savetext::Base64(bytes(s));
        auto back = savetext::FromBase64(b64);
        ASSERT_TRUE(back) << s;
        EXPECT_EQ(*back, bytes(s));
    }
    EXPECT_EQ(savetext::Base64(bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(savetext::Base64(bytes("fo")), "Zm8=");
    for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!mFy", "=Zm9"}) EXPECT_FALSE(savetext::FromBase64(bad)) << bad;
}

TEST(SaveText, ExportIsOneLineThatDecodesToEveryEntry) {
    const std::string line = LineOf(kSave);
    EXPECT_EQ(line.find_first_of("\n\r "), std::string::npos);
    EXPECT_EQ(line.rfind("ZV.1.", 0), 0u);
    std::string error;
    auto entries = savetext::Decode("  " + line + "\n", error);
    ASSERT_TRUE(entries) << error;
    std::vector<engine::StoreEntry> sorted = *entries;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
    EXPECT_EQ(sorted, kSave);
}

TEST(SaveText, BadLinesEachGetTheirOwnMessageAndLeaveTheFileUntouched) {
#ifdef ZV_NO_SQLITE
    GTEST_SKIP() << "this build keeps saves in memory only";
#endif
    const std::string good = LineOf(kSave);
    const std::size_t lastDot = good.rfind('.');
    std::string flipped = good;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';  // still base64, another content
    std::string badChar = good;
    badChar[10] = '!';
    auto with = [&](const std::string& key, engine::StoreValue v) {
        std::vector<engine::StoreEntry> e = kSave;
        bool found = false;
        for (auto& x : e)
            if (x.key == key) x.value = v, found = true;
        if (!found) e.push_back({key, static_cast<engine::StoreType>(v.index()), v});
        return LineOf(e);
    };
    using F = savetext::Fault;
    const RefusedLine cases[] = {
        {"empty", "   ", "empty", F::Empty},
        {"not a save", "hello", "not a Zarvello save line", F::NotASave},
        {"unknown version", "ZV.2" + good.substr(4), "version 2", F::Version},
        {"unreadable version", "ZV.x" + good.substr(4), "version is unreadable", F::Version},
        {"truncated in the data", good.substr(0, good.size() / 2), "truncated", F::Truncated},
        {"truncated checksum", good.substr(0, good.size() - 3), "truncated", F::Truncated},
        {"wrong checksum", good.substr(0, lastDot + 1) + "00000000", "checksum", F::Checksum},
        {"changed data", flipped, "checksum", F::Checksum},
        {"foreign characters", badChar, "characters", F::Damaged},
        {"level out of range", with("Lvl", 5000), "Lvl is not a level", F::OutOfRange},
        {"negative coins", with("Save", std::string("-5=0=0=1,运货=0,FLOOR0=0,")), "negative or not a number", F::OutOfRange},
        {"too many floors", with("Save", std::string("5=0=0=40,运货=0,")), "more floors", F::OutOfRange},
        {"experience not an amount", with("Exp", std::string("lots")), "Exp is not an amount", F::OutOfRange},
        {"tutorial step", with("TutorialStep", 9), "tutorial step", F::OutOfRange},
        {"pending floor", with("PendingFloor", -2), "is not a floor", F::OutOfRange},
        {"infinite float", with("Version", std::numeric_limits<float>::infinity()), "Version is not a number", F::OutOfRange},
        {"no save", LineOf({}), "holds no save", F::NotASave},
    };
    std::set<std::string> messages;
    ExpectEachRefusedLeavingTheFileAsItWas({std::begin(cases), std::end(cases)}, &messages);
    // One message per fault: only the two truncations and the two checksum faults share.
    EXPECT_EQ(messages.size(), std::size(cases) - 2);
}

// Lines the game could not have written, each refused with its own reason: numbers that
// do not fit their group, keys of the wrong type, versions written otherwise, statistics
// beyond what any game reaches, records and lists naming what the tower lacks, and
// nesting far deeper than a save's.
TEST(SaveText, LinesTheGameCouldNotHaveWrittenAreRefusedWithTheirReason) {
#ifdef ZV_NO_SQLITE
    GTEST_SKIP() << "this build keeps saves in memory only";
#endif
    using F = savetext::Fault;
    const std::string good = LineOf(kSave);
    const std::string rest = good.substr(4);  // after "ZV.1"
    // 150,000 arrays, one in the other, as a fourth member of the root map.
    std::vector<std::uint8_t> deep = json::to_msgpack(SaveWith("s", "Exp", "1"));
    ASSERT_EQ(deep[0], 0x83);
    deep[0] = 0x84;
    deep.insert(deep.end(), {0xa1, 'x'});
    deep.insert(deep.end(), 150000, 0x91);
    deep.push_back(0xc0);
    std::vector<std::uint8_t> deepRoot(150000, 0x91);
    deepRoot.push_back(0xc0);
    std::string samples61;
    for (int k = 0; k < 61; ++k) samples61 += (k ? "," : "") + std::to_string(k);
    const std::vector<RefusedLine> cases = {
        {"unsigned 2^64-1 as an integer", LineOfJson(SaveWith("i", "Lvl", std::numeric_limits<std::uint64_t>::max())),
         "Lvl is not a whole number the game can store", F::OutOfRange},
        {"unsigned 2^31 as an integer", LineOfJson(SaveWith("i", "RatePressed", std::uint64_t{1} << 31)),
         "RatePressed is not a whole number the game can store", F::OutOfRange},
        {"unsigned 2^63+2^31 as an integer", LineOfJson(SaveWith("i", "Lvl", (std::uint64_t{1} << 63) + (std::uint64_t{1} << 31))),
         "Lvl is not a whole number the game can store", F::OutOfRange},
        {"below the signed range", LineOfJson(SaveWith("i", "Lvl", std::int64_t{-2147483649})),
         "Lvl is not a whole number the game can store", F::OutOfRange},
        {"the record as an integer", LineOfJson(SaveWith("i", "Save", 5)), "Save is not text", F::OutOfRange},
        {"the level as text", LineOfJson(SaveWith("s", "Lvl", "7")), "Lvl is not a whole number", F::OutOfRange},
        {"the version as text", LineOfJson(SaveWith("s", "Version", "1.11")), "Version is not a number", F::OutOfRange},
        {"a statistic as a number", LineOfJson(SaveWith("f", "StatsPlayTime", 60.0)), "StatsPlayTime is not text", F::OutOfRange},
        {"version with a space before", "ZV. 1" + rest, "version is unreadable", F::Version},
        {"version with a space after", "ZV.1 " + rest, "version is unreadable", F::Version},
        {"version with a leading zero", "ZV.01" + rest, "version is unreadable", F::Version},
        {"version with a sign", "ZV.+1" + rest, "version is unreadable", F::Version},
        {"version empty", "ZV." + rest, "version is unreadable", F::Version},
        {"play time of 1e18 seconds", LineOfJson(SaveWith("s", "StatsPlayTime", "1E+18")),
         "StatsPlayTime is not a play time the game can reach", F::OutOfRange},
        {"boxes at 2^63-1", LineOfJson(SaveWith("s", "StatsBoxes", "9223372036854775807")),
         "StatsBoxes is not a count the game can reach", F::OutOfRange},
        {"deliveries at 2^63-1", LineOfJson(SaveWith("s", "StatsDeliveries", "9223372036854775807")),
         "StatsDeliveries is not a count the game can reach", F::OutOfRange},
        {"videos negative", LineOfJson(SaveWith("s", "StatsVideos", "-1")), "StatsVideos is not a count", F::OutOfRange},
        {"coins earned not a number", LineOfJson(SaveWith("s", "StatsCoinsEarned", "Infinity")), "StatsCoinsEarned is not an amount",
         F::OutOfRange},
        {"an hour of 61 samples", LineOfJson(SaveWith("s", "StatsHour", samples61)), "StatsHour is not a list of at most 60",
         F::OutOfRange},
        {"a day sample unreadable", LineOfJson(SaveWith("s", "StatsDay", "1,x,3")), "StatsDay is not a list", F::OutOfRange},
        {"a track level beyond 998", LineOfJson(SaveWith("s", "Save", "1=0=0=1,运货=0,FLOOR0=999,")), "track level outside 0 to 998",
         F::OutOfRange},
        {"a track the tower lacks", LineOfJson(SaveWith("s", "Save", "1=0=0=1,FLOOR20=3,")), "track the tower does not have",
         F::OutOfRange},
        {"a track twice", LineOfJson(SaveWith("s", "Save", "1=0=0=1,FLOOR0=3,FLOOR0=4,")), "names the track FLOOR0 twice",
         F::OutOfRange},
        {"a track without its level", LineOfJson(SaveWith("s", "Save", "1=0=0=1,FLOOR0,")), "track without its level", F::OutOfRange},
        {"a record cut after a level", LineOfJson(SaveWith("s", "Save", "1=0=0=1,FLOOR0=3")), "does not end with its last track",
         F::OutOfRange},
        {"a box count not whole", LineOfJson(SaveWith("s", "Save", "1=2.5=10=1,")), "box count that is not a whole number",
         F::OutOfRange},
        {"open floors with a sign", LineOfJson(SaveWith("s", "Save", "1=0=0=+1,")), "more floors", F::OutOfRange},
        {"a product the game lacks", LineOfJson(SaveWith("s", "Products", "3,40,")), "Products names an item beyond its 40",
         F::OutOfRange},
        {"a worker the game lacks", LineOfJson(SaveWith("s", "Workers", "6,")), "Workers names an item beyond its 6", F::OutOfRange},
        {"a wall list without its last comma", LineOfJson(SaveWith("s", "Walls", "1,2")), "Walls does not end with", F::OutOfRange},
        {"a quit time that is no number", LineOfJson(SaveWith("s", "QuitTime", "yesterday")), "QuitTime is not a moment", F::OutOfRange},
        {"music toggle 2", LineOfJson(SaveWith("i", "MusicOn", 2)), "MusicOn is not 0 or 1", F::OutOfRange},
        {"150,000 nested arrays in a value", LineOfBytes(deep), "content cannot be read", F::Damaged},
        {"150,000 nested arrays as the line", LineOfBytes(deepRoot), "content cannot be read", F::Damaged},
        {"a map in a group", LineOfJson(SaveWith("s", "Exp", json{{"a", 1}})), "content cannot be read", F::Damaged},
    };
    ExpectEachRefusedLeavingTheFileAsItWas(cases);
}

// What the game writes passes the same checks: a reset save, a save without statistics,
// every value at the edge of its range.
TEST(SaveText, TheGamesOwnValuesAtTheEdgesOfTheirRangesPass) {
    std::string hour, products;
    for (int k = 0; k < 60; ++k) hour += (k ? "," : "") + std::string("1.5E+300");
    for (int k = 0; k < 20; ++k) products += std::to_string(k * 2 + 1) + ",";
    std::string record = "1.79769313486232E+308=10000=0=20,运货=998,";
    for (int f = 0; f < 20; ++f) record += "FLOOR" + std::to_string(f) + "=" + std::to_string(f == 19 ? 998 : 0) + ",";
    const json docs[] = {
        SaveWith("s", "Save", ""),
        SaveWith("s", "Save", record),
        SaveWith("s", "StatsPlayTime", "10000000000"),
        SaveWith("s", "StatsBoxes", "1000000000000000"),
        SaveWith("s", "StatsHour", hour),
        SaveWith("s", "StatsDay", ""),
        SaveWith("s", "Products", products),
        SaveWith("s", "Workers", "5,0,"),
        SaveWith("s", "QuitTime", "-8584471295254775808"),
        SaveWith("i", "Lvl", 1000),
        SaveWith("i", "Lvl", std::uint64_t{1000}),
        SaveWith("i", "Notifications", std::numeric_limits<std::int32_t>::min()),  // not a key the game checks
        SaveWith("f", "Version", 1.11),
    };
    for (const json& doc : docs) {
        std::string error;
        EXPECT_TRUE(savetext::Decode(LineOfJson(doc), error)) << doc.dump() << ": " << error;
    }
}

// A game that used every feature (floors bought and chosen, videos, level-ups, upgrades,
// a pause), exported and imported into a fresh store, restarts to the same game.
TEST(SaveText, ExportImportsIntoAFreshStoreToTheSameGame) {
#ifdef ZV_NO_SQLITE
    GTEST_SKIP() << "this build keeps saves in memory only";
#endif
    // One game at a time: the game's singletons belong to the runtime that made them.
    auto a = std::make_unique<Session>(SessionOptions{"memory", 3, "complete", false, false});
    BotOptions o;
    o.strategy = BotStrategy::Video;
    o.hours = 0.3;
    Bot(*a, o).Run(nullptr);
    a->runtime().Pause(true);
    a->Step(1.f / 60);
    a->runtime().Pause(false);
    const std::string line = savetext::Export(a->store());
    const engine::DateTime at = a->fakeClock()->NowUtc();

    a->Restart();
    for (int i = 0; i < 120; ++i) a->Step(1.f / 60);
    const json dumpA = a->Dump();
    a.reset();

    // Imported into a fresh file, which the next game then opens, as after --import.
    TempDir dir;
    const std::string path = dir.path + "/save.db";
    std::string error;
    {
        auto fresh = Session::OpenStore(path, error);
        ASSERT_TRUE(fresh) << error;
        ASSERT_TRUE(savetext::Import(*fresh, line, error)) << error;
    }
    Session b({path, 3, "complete", false, false});
    b.fakeClock()->Set(at);
    b.Start();
    for (int i = 0; i < 120; ++i) b.Step(1.f / 60);
    const json dumpB = b.Dump();
    ASSERT_GE(dumpA["state"]["GameManager"]["openFloors"].get<int>(), 3);
    for (const char* part : {"store", "state", "objects"}) {
        // Named differences only: a whole dump is too long to read.
        const json patch = json::diff(dumpA[part], dumpB[part]);
        EXPECT_TRUE(patch.empty()) << part << ": " << patch.dump().substr(0, 2000);
    }
}

TEST(SaveText, AnImportKeepsTheReplacedSaveAsABackupThatNoExportCarries) {
    engine::MemoryStore store;
    store.SetInt("Lvl", 3);
    store.SetString("Old", "x");
    const std::string before = savetext::Export(store);
    std::string error;
    ASSERT_TRUE(savetext::Import(store, LineOf(kSave), error, nullptr, true)) << error;
    EXPECT_EQ(store.GetString(savetext::kBackupKey), before);
    EXPECT_FALSE(store.HasKey("Old"));
    EXPECT_EQ(store.GetInt("Lvl"), 7);
    // The backup stays out of the next line, and a line cannot bring one in.
    const std::string again = savetext::Export(store);
    EXPECT_EQ(again, LineOf(kSave));
    auto crafted = kSave;
    crafted.push_back({savetext::kBackupKey, engine::StoreType::String, std::string("forged")});
    ASSERT_NE(RawLineOf(crafted), LineOf(kSave));
    engine::MemoryStore fresh;
    ASSERT_TRUE(savetext::Import(fresh, RawLineOf(crafted), error)) << error;
    EXPECT_FALSE(fresh.HasKey(savetext::kBackupKey));
    // A line of nothing but a backup holds no save.
    savetext::Fault fault = savetext::Fault::None;
    EXPECT_FALSE(savetext::Import(fresh, LineOf({{savetext::kBackupKey, engine::StoreType::String, std::string("x")}}), error,
                                  &fault));
    EXPECT_EQ(fault, savetext::Fault::NotASave) << error;
}

// A second import keeps the save it replaced, not the first one's backup; an import
// without a backup drops the old one.
TEST(SaveText, ABackupIsTheSaveTheLastImportReplaced) {
    for (bool keepBackup : {true, false}) {
        SCOPED_TRACE(keepBackup);
        engine::MemoryStore store;
        store.SetInt("Lvl", 3);
        std::string error;
        ASSERT_TRUE(savetext::Import(store, LineOf(kSave), error, nullptr, true)) << error;
        ASSERT_TRUE(store.HasKey(savetext::kBackupKey));
        const std::string replaced = savetext::Export(store);
        ASSERT_TRUE(savetext::Import(store, LineOf({{"Lvl", engine::StoreType::Int, 9}}), error, nullptr, keepBackup)) << error;
        EXPECT_EQ(store.GetInt("Lvl"), 9);
        EXPECT_EQ(store.HasKey(savetext::kBackupKey), keepBackup);
        if (keepBackup) { EXPECT_EQ(store.GetString(savetext::kBackupKey), replaced); }
    }
}

// The test panel's code is the installation's: a shared line never carries it, and a
// line that does (crafted, or from an older build) cannot set or clear it.
TEST(SaveText, TheTestPanelsCodeNeitherLeavesInALineNorComesInWithOne) {
    engine::MemoryStore own;
    own.SetString("TestPanelCode", "3131");
    for (const auto& e : kSave) {
        if (auto* i = std::get_if<std::int32_t>(&e.value)) own.SetInt(e.key, *i);
        if (auto* f = std::get_if<float>(&e.value)) own.SetFloat(e.key, *f);
        if (auto* t = std::get_if<std::string>(&e.value)) own.SetString(e.key, *t);
    }
    EXPECT_EQ(savetext::Export(own), LineOf(kSave));

    struct Case {
        const char* what;
        const char* installation;  // the store's own code; none when null
        const char* line;          // the line's code; none when null
    };
    for (const Case& c : {Case{"a line with a code, an installation with its own", "3131", "222222"},
                          Case{"a line with a code, an installation with none", nullptr, "222222"},
                          Case{"a line without, an installation with its own", "3131", nullptr}}) {
        for (bool keepBackup : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keepBackup ? ", keeping a backup" : ""));
            engine::MemoryStore store;
            store.SetInt("Lvl", 2);
            if (c.installation) store.SetString("TestPanelCode", c.installation);
            auto entries = kSave;
            if (c.line) entries.push_back({"TestPanelCode", engine::StoreType::String, std::string(c.line)});
            std::string error;
            ASSERT_TRUE(savetext::Import(store, RawLineOf(entries), error, nullptr, keepBackup)) << error;
            EXPECT_EQ(store.GetInt("Lvl"), 7);
            EXPECT_EQ(store.HasKey("TestPanelCode"), c.installation != nullptr);
            if (c.installation) { EXPECT_EQ(store.GetString("TestPanelCode"), c.installation); }
            if (!keepBackup) continue;
            auto backup = savetext::Decode(store.GetString(savetext::kBackupKey), error);
            ASSERT_TRUE(backup) << error;
            EXPECT_EQ(backup->size(), 1u);  // "Lvl" alone
            for (const auto& e : *backup) EXPECT_NE(e.key, "TestPanelCode");
        }
    }
}
