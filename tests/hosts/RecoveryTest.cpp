// A damaged save never blocks a new game: the game offers one, --reset works on any file,
// and nothing is ever deleted, only moved aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/SqliteStore.h"
#include "engine/Store.h"
#include "hosts/core/Session.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, so a comparison sees even a changed line ending. A file that
// cannot be opened reads as an empty string, so a missing save shows up as a mismatch, not as an
// exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// caller opens the path again. An existing file is replaced, not appended to.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The files beside path whose names start with path + "." + why.
std::vector<std::string> Aside(const std::string& path, const std::string& why) {
    std::vector<std::string> out;
    // For a path ending in /save.db and the reason "damaged" the prefix is "save.db.damaged-";
    // whatever follows the dash is left open.
    const std::string prefix = fs::path(path).filename().string() + "." + why + "-";
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
        const std::string name = e.path().filename().string();
        // Searching from position 0 makes rfind a starts-with test. The log and shared memory
        // moved along with a save are skipped, so one save set aside counts as one entry.
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

// False means that no object stands at the path. True says only that the press was sent, so
// callers check its effect themselves.
bool Press(host::Session& s, const std::string& path) {
    engine::GameObject* o = s.runtime().scene().Find(path);
    if (!o) return false;
    s.runtime().MakeCurrent();
    s.runtime().Press(*o);
    return true;
}

// A SQLite file begins with a fixed header that this text lacks, so it cannot be opened as a
// store.
const std::string kGarbage = "this is not a database, it is the player's damaged save\n";

TEST(Recovery, ADamagedSaveStartsTheGameWithAPanelThatOffersANewGame) {
    TempDir dir{"zv-recovery"};
    const std::string path = dir.path + "/save.db";
    WriteFile(path, kGarbage);
    // The fifth option is left out here; the reset tests below set it to true.
    host::Session s({path, 1, "complete", false});
    EXPECT_TRUE(s.damagedSave());
    const auto notices = s.TakeNotices();
    // The count is asserted, not just expected, because the next lines index the first notice.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("cannot open store '" + path + "'"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("new game"), std::string::npos) << notices[0];

    s.Start();
    s.Step(1.f / 60);
    engine::GameObject* panel = s.runtime().scene().Find("Canvas/DamagedSave");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeInHierarchy());
    // Start and a whole frame have run by now, so this also shows that the running game does not
    // write to the damaged file.
    EXPECT_EQ(ReadFile(path), kGarbage);  // nothing changes before the player chooses

    ASSERT_TRUE(Press(s, "Canvas/DamagedSave/Body/NewGame"));
    s.Step(1.f / 60);
    EXPECT_FALSE(s.damagedSave());
    // The panel must be gone from the scene, not merely hidden: Find returns null for it, though
    // it found the panel before the press.
    EXPECT_EQ(s.runtime().scene().Find("Canvas/DamagedSave"), nullptr);
    const auto kept = Aside(path, "damaged");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), kGarbage);
    // A new game on a healthy file at the old place: the first choice is open.
    EXPECT_TRUE(s.runtime().scene().Find("Canvas/PanelChooseItem")->activeInHierarchy());
    // The session is still alive here, so this is a second opening of the new file beside the
    // session's own.
    EXPECT_NE(platform::SqliteStore::Open(path), nullptr);
}

TEST(Recovery, TheDamagedSavePanelCanQuit) {
    TempDir dir{"zv-recovery"};
    const std::string path = dir.path + "/save.db";
    WriteFile(path, kGarbage);
    host::Session s({path, 1, "complete", false});
    s.Start();
    s.Step(1.f / 60);
    ASSERT_TRUE(Press(s, "Canvas/DamagedSave/Body/Quit"));
    // The flag is read with no further step, so the press itself has to set it. The session lives
    // on, which lets the checks below look at the file after the choice.
    EXPECT_TRUE(s.runtime().quitRequested);
    EXPECT_EQ(ReadFile(path), kGarbage);
    EXPECT_TRUE(Aside(path, "damaged").empty());
}

TEST(Recovery, ResetMovesAnyFileAsideAndStartsANewGame) {
    // Each case builds its own kind of file at the save's path with make, and after the reset
    // checkKept examines that file under its new name.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::function<void(const std::string& kept)> checkKept;
    };
    const Case cases[] = {
        {"damaged", [](const std::string& p) { WriteFile(p, kGarbage); },
         [](const std::string& kept) { EXPECT_EQ(ReadFile(kept), kGarbage); }},
        {"healthy, newest writes still in its log",
         [](const std::string& p) {
             auto store = platform::SqliteStore::Open(p);
             store->SetString("Save", "150=0=0=1,");
             // Kept open past the copy below, so the log is not folded into the file.
             static std::unique_ptr<platform::SqliteStore> held;
             // A static outlives the lambda, so this connection is still open while the session
             // moves the file and when checkKept opens the moved one.
             held = std::move(store);
         },
         [](const std::string& kept) {
             // SQLite looks for a log under the database's own name plus -wal. The string can be
             // read here only if the log was renamed along with the save or its writes had already
             // reached the main file.
             auto old = platform::SqliteStore::Open(kept);
             ASSERT_TRUE(old);
             EXPECT_EQ(old->GetString("Save"), "150=0=0=1,");
         }},
        {"a link", [](const std::string& p) { WriteFile(p + ".target", "notes"); fs::create_symlink(p + ".target", p); },
         [](const std::string& kept) {
             // is_symlink looks at the link itself, while ReadFile follows it. A reset that copied
             // the target's contents would pass the second check but not this one.
             EXPECT_TRUE(fs::is_symlink(kept));
             EXPECT_EQ(ReadFile(kept), "notes");  // the link moved, its target untouched
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the count of kept files at one.
        TempDir dir{"zv-recovery"};
        const std::string path = dir.path + "/save.db";
        c.make(path);
        host::Session s({path, 1, "complete", false, true});
        // Holds for the garbage case too: with a reset asked for, the same bytes that bring up the
        // panel in the first test do not count as a damaged save.
        EXPECT_FALSE(s.damagedSave());
        const auto notices = s.TakeNotices();
        // The kept file is looked for before Start, so the constructor must already have moved it.
        const auto kept = Aside(path, "before-reset");
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "new game; the old save is kept as " + kept[0]);
        // Read before Start, while the new game has not yet had a chance to write entries of its
        // own.
        EXPECT_TRUE(s.store().Entries().empty());
        s.Start();
        s.Step(1.f / 60);
        EXPECT_TRUE(s.runtime().scene().Find("Canvas/PanelChooseItem")->activeInHierarchy());
        // Checked last, after the new game has run a frame, so a write that still reached the old
        // file would be noticed.
        c.checkKept(kept[0]);
    }
}

// A move aside that fails half-way puts back what it had moved: the save stays beside
// its write-ahead log and shared memory, never split from them.
TEST(Recovery, AMoveAsideThatFailsPutsTheSideFilesBack) {
    for (const char* blocked : {"", "-shm"}) {  // the save itself, or its second side file
        TempDir dir{"zv-recovery"};
        const std::string path = dir.path + "/save.db", aside = dir.path + "/save.db.damaged-1";
        const std::vector<std::string> suffixes = {"", "-wal", "-shm"};
        // Each file's text ends in its own suffix, such as "bytes of save.db-wal", so files put
        // back under each other's names would fail the comparison below.
        for (const std::string& suffix : suffixes) WriteFile(path + suffix, "bytes of save.db" + suffix);
        // A folder with something in it where that file would go: its rename fails.
        fs::create_directories(aside + blocked + "/in-the-way");
        std::string error;
        EXPECT_FALSE(host::Session::MoveAside(path, aside, error)) << blocked;
        EXPECT_NE(error.find("cannot move"), std::string::npos) << error;
        for (const std::string& suffix : suffixes) {
            EXPECT_EQ(ReadFile(path + suffix), "bytes of save.db" + suffix) << blocked << ": " << suffix;
            // The blocked name is exempt because the folder made above still stands there. The
            // other two names must be free again, or a part of the save was left behind.
            if (suffix != blocked) {
                EXPECT_FALSE(fs::exists(aside + suffix)) << blocked << ": " << suffix;
            }
        }
    }
}

TEST(Recovery, ResetRefusesAFolderAndAFreshPathNeedsNothingMoved) {
    TempDir dir{"zv-recovery"};
    fs::create_directory(dir.path + "/save.db");
    try {
        host::Session s({dir.path + "/save.db", 1, "complete", false, true});
        // Reached only if the constructor returns; a refusal has to arrive as an exception.
        ADD_FAILURE() << "a folder was reset";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(dir.path + "/save.db"));
    // Nothing exists at this path, so the same reset option succeeds without a notice, as there is
    // no old save to report.
    host::Session fresh({dir.path + "/new.db", 1, "complete", false, true});
    EXPECT_TRUE(fresh.TakeNotices().empty());
}

}  // namespace
