/*
 * Checks the one-line text form of a save: what an export writes, which lines an import refuses,
 * and what a store holds afterwards. Lines are built in two ways: LineOf goes through the real
 * export, while RawLineOf packs the same format by hand and can carry keys the export leaves out.
 * The shared kSave is the reference, so several tests compare a store's export with LineOf(kSave).
 * The order runs from the encodings through refused lines to a whole game carried between two
 * sessions, then to the two keys that never travel, the backup and the test panel's code. Tests
 * that need a file on disk skip themselves in a build without SQLite.
 */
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
        // get_if gives null unless the value holds that type, so one of the three lines acts for
        // each entry. The value alone decides; the entry's type field is not read.
        if (auto* i = std::get_if<std::int32_t>(&e.value)) s.SetInt(e.key, *i);
        if (auto* f = std::get_if<float>(&e.value)) s.SetFloat(e.key, *f);
        if (auto* t = std::get_if<std::string>(&e.value)) s.SetString(e.key, *t);
    }
    return savetext::Export(s);
}

// A line holding exactly these entries, made without the export's choices of what to
// leave out: what a crafted or foreign line may carry.
std::string RawLineOf(const std::vector<engine::StoreEntry>& entries) {
    // Integers, floats and strings go into separate groups, and all three groups are present even
    // when empty.
    json groups = {{"i", json::object()}, {"f", json::object()}, {"s", json::object()}};
    for (const auto& e : entries) {
        if (auto* i = std::get_if<std::int32_t>(&e.value)) groups["i"][e.key] = *i;
        if (auto* f = std::get_if<float>(&e.value)) groups["f"][e.key] = *f;
        if (auto* t = std::get_if<std::string>(&e.value)) groups["s"][e.key] = *t;
    }
    const std::vector<std::uint8_t> bytes = json::to_msgpack(groups);
    char crc[9];
    // Eight hex digits and the terminator fill the nine bytes. The padding matters for small
    // values: 0x1f is written as 0000001f. The checksum covers the packed bytes, not their Base64
    // text.
    std::snprintf(crc, sizeof crc, "%08x", savetext::Crc32(bytes));
    return "ZV." + std::to_string(savetext::kVersion) + "." + savetext::Base64(bytes) + "." + crc;
}

// Kept in key order, because the decoding test sorts what it gets and compares it with this list.
// The non-ASCII text and the float 1.11 must both survive the round trip exactly.
const std::vector<engine::StoreEntry> kSave = {
    {"Exp", engine::StoreType::String, std::string("120.5")},
    {"Lvl", engine::StoreType::Int, 7},
    {"Save", engine::StoreType::String, std::string("1500=2=75=2,运货=3,FLOOR0=4,FLOOR1=0,")},
    {"Version", engine::StoreType::Float, 1.11f},
};

}  // namespace

TEST(SaveText, KnownVectors) {
    auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    EXPECT_EQ(savetext::Crc32(bytes("123456789")), 0xCBF43926u);  // the CRC-32 check value
    // Lengths from zero to six cover each remainder by three twice or more, and so endings with
    // no, one and two padding signs.
    for (const std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string b64 = savetext::Base64(bytes(s));
        auto back = savetext::FromBase64(b64);
        ASSERT_TRUE(back) << s;
        EXPECT_EQ(*back, bytes(s));
    }
    EXPECT_EQ(savetext::Base64(bytes("foobar")), "Zm9vYmFy");
    EXPECT_EQ(savetext::Base64(bytes("fo")), "Zm8=");
    // In turn: a length that is not a multiple of four, padding before data, three padding signs,
    // a character outside the alphabet, and padding at the start.
    for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!mFy", "=Zm9"}) EXPECT_FALSE(savetext::FromBase64(bad)) << bad;
}

TEST(SaveText, ExportIsOneLineThatDecodesToEveryEntry) {
    const std::string line = LineOf(kSave);
    EXPECT_EQ(line.find_first_of("\n\r "), std::string::npos);
    EXPECT_EQ(line.rfind("ZV.1.", 0), 0u);
    std::string error;
    // The added spaces and newline stand for a line pasted carelessly; decoding has to ignore
    // them.
    auto entries = savetext::Decode("  " + line + "\n", error);
    ASSERT_TRUE(entries) << error;
    // Decoding promises no order here, so a sorted copy is compared.
    std::vector<engine::StoreEntry> sorted = *entries;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
    EXPECT_EQ(sorted, kSave);
}

TEST(SaveText, BadLinesEachGetTheirOwnMessageAndLeaveTheFileUntouched) {
#ifdef ZV_NO_SQLITE
    GTEST_SKIP() << "this build keeps saves in memory only";
#endif
    const std::string good = LineOf(kSave);
    // The last dot separates the checksum from everything before it, which lets one case replace
    // the checksum alone.
    const std::size_t lastDot = good.rfind('.');
    std::string flipped = good;
    // "ZV.1." takes indexes 0 to 4, so index 10 falls inside the Base64 data. Swapping in another
    // letter of the alphabet leaves the line readable, and only the checksum can tell.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';  // still base64, another content
    std::string badChar = good;
    badChar[10] = '!';
    // Gives the line of kSave with one value replaced, or added if the key is new. It goes through
    // the export, so the checksum is right and a refusal must come from the value itself.
    auto with = [&](const std::string& key, engine::StoreValue v) {
        std::vector<engine::StoreEntry> e = kSave;
        bool found = false;
        for (auto& x : e)
            if (x.key == key) x.value = v, found = true;
        // The cast needs StoreType to list its types in the same order as the variant's
        // alternatives.
        if (!found) e.push_back({key, static_cast<engine::StoreType>(v.index()), v});
        return LineOf(e);
    };
    // The message is only a fragment that the error text must contain; the fault has to match
    // exactly.
    struct Case {
        const char* name;
        std::string line;
        const char* message;
        savetext::Fault fault;
    };
    using F = savetext::Fault;
    // Dropping four characters removes "ZV.1", so "ZV.2" in front changes the version and nothing
    // else. Half a line loses its checksum altogether, while cutting three characters leaves five
    // of its eight digits. The last case is correctly encoded but has no entries, and is still
    // refused.
    const Case cases[] = {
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
    TempDir dir;
    const std::string path = dir.path + "/save.db";
    std::string error;
    {
        auto store = Session::OpenStore(path, error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(savetext::Import(*store, good, error)) << error;
    }
    // Read after the block above has closed the store, so the bytes on disk are settled and serve
    // as the baseline for each case.
    const std::string before = FileBytes(path);
    std::set<std::string> messages;
    for (const Case& c : cases) {
        auto store = Session::OpenStore(path, error);
        ASSERT_TRUE(store) << error;
        const auto entries = store->Entries();
        std::string message;
        savetext::Fault fault = savetext::Fault::None;
        // A backup is asked for on purpose: a refused line must not leave one behind, and the
        // comparison of entries below would show it.
        EXPECT_FALSE(savetext::Import(*store, c.line, message, &fault, true)) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_EQ(store->Entries(), entries) << c.name;
        // The store is closed before the bytes are compared, since writes may sit in SQLite's log
        // while a connection is open.
        store.reset();
        EXPECT_EQ(FileBytes(path), before) << c.name;
        messages.insert(message);
    }
    // One message per fault: only the two truncations and the two checksum faults share.
    EXPECT_EQ(messages.size(), std::size(cases) - 2);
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
    // A pause that lasts one frame, so that whatever pausing saves is part of the exported line.
    a->runtime().Pause(true);
    a->Step(1.f / 60);
    a->runtime().Pause(false);
    const std::string line = savetext::Export(a->store());
    // Taken at the moment of the export, so the second game can start at the same time as the
    // state it loads.
    const engine::DateTime at = a->fakeClock()->NowUtc();

    // The first game also reloads from its store, so the comparison is between two loaded games
    // and not between a running one and a loaded one.
    a->Restart();
    // 120 frames of 1/60 second are two seconds; the second game runs the same number, or the
    // dumps would drift apart.
    for (int i = 0; i < 120; ++i) a->Step(1.f / 60);
    const json dumpA = a->Dump();
    // Ends the first game before the second session is made, as only one may exist at a time.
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
    // Apart from the path, the options equal those of the first game, including the 3.
    Session b({path, 3, "complete", false, false});
    // The clock is set before Start, so the time the game finds on loading is that of the export.
    b.fakeClock()->Set(at);
    b.Start();
    for (int i = 0; i < 120; ++i) b.Step(1.f / 60);
    const json dumpB = b.Dump();
    // Guards against an empty success: two games in which the bot had opened hardly any floors
    // would match without proving much.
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
    // The null is the optional fault output; the final true asks for the replaced save to be kept.
    ASSERT_TRUE(savetext::Import(store, LineOf(kSave), error, nullptr, true)) << error;
    EXPECT_EQ(store.GetString(savetext::kBackupKey), before);
    // An import replaces the whole store and does not merge, so a key missing from the line
    // disappears.
    EXPECT_FALSE(store.HasKey("Old"));
    EXPECT_EQ(store.GetInt("Lvl"), 7);
    // The backup stays out of the next line, and a line cannot bring one in.
    const std::string again = savetext::Export(store);
    EXPECT_EQ(again, LineOf(kSave));
    auto crafted = kSave;
    crafted.push_back({savetext::kBackupKey, engine::StoreType::String, std::string("forged")});
    // Makes sure the crafted line really differs. If it carried no backup key, the check at the
    // end would pass for nothing.
    ASSERT_NE(RawLineOf(crafted), LineOf(kSave));
    engine::MemoryStore fresh;
    // The import succeeds and drops the forged key; it does not refuse the line.
    ASSERT_TRUE(savetext::Import(fresh, RawLineOf(crafted), error)) << error;
    EXPECT_FALSE(fresh.HasKey(savetext::kBackupKey));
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
        // Exported while a backup is already in the store. The export leaves that key out, so
        // backups do not nest and grow with each import.
        const std::string replaced = savetext::Export(store);
        // A line with the level alone counts as a save; only one with no entries at all is
        // refused.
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
    // The store holds one key more than kSave, yet the lines are equal to the last character, so
    // nothing hints that a code exists.
    EXPECT_EQ(savetext::Export(own), LineOf(kSave));

    struct Case {
        const char* what;
        const char* installation;  // the store's own code; none when null
        const char* line;          // the line's code; none when null
    };
    // The three cases pair a code in the line with one in the store, then each without the other.
    // Both codes differ in the first, so it is clear which one survived.
    for (const Case& c : {Case{"a line with a code, an installation with its own", "3131", "222222"},
                          Case{"a line with a code, an installation with none", nullptr, "222222"},
                          Case{"a line without, an installation with its own", "3131", nullptr}}) {
        for (bool keepBackup : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keepBackup ? ", keeping a backup" : ""));
            engine::MemoryStore store;
            // Differs from the 7 in kSave, so the check on Lvl below proves that the import took
            // place.
            store.SetInt("Lvl", 2);
            if (c.installation) store.SetString("TestPanelCode", c.installation);
            auto entries = kSave;
            if (c.line) entries.push_back({"TestPanelCode", engine::StoreType::String, std::string(c.line)});
            std::string error;
            // The line must be built by hand, because the export would strip the code and leave
            // nothing to test.
            ASSERT_TRUE(savetext::Import(store, RawLineOf(entries), error, nullptr, keepBackup)) << error;
            EXPECT_EQ(store.GetInt("Lvl"), 7);
            // Whether the key exists depends on the installation alone: a line cannot add a code,
            // and one without a code does not remove it.
            EXPECT_EQ(store.HasKey("TestPanelCode"), c.installation != nullptr);
            if (c.installation) { EXPECT_EQ(store.GetString("TestPanelCode"), c.installation); }
            if (!keepBackup) continue;
            // The backup is itself a save line, so it is decoded to see its keys. In two of the
            // cases the store held a code when the backup was made, and it must not show up here.
            auto backup = savetext::Decode(store.GetString(savetext::kBackupKey), error);
            ASSERT_TRUE(backup) << error;
            EXPECT_EQ(backup->size(), 1u);  // "Lvl" alone
            for (const auto& e : *backup) EXPECT_NE(e.key, "TestPanelCode");
        }
    }
}
