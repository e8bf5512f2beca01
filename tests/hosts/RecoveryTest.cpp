// A damaged save never blocks a new game: the game offers one, --reset works on any file,
// and nothing is ever deleted, only moved aside.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The files beside path whose names start with path + "." + why.
std::vector<std::string> Aside(const std::string& path, const std::string& why) {
    std::vector<std::string> out;
    const std::string prefix = fs::path(path).filename().string() + "." + why + "-";
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

bool Press(host::Session& s, const std::string& path) {
    engine::GameObject* o = s.runtime().scene().Find(path);
    if (!o) return false;
    s.runtime().MakeCurrent();
    s.runtime().Press(*o);
    return true;
}

const std::string kGarbage = "this is not a database, it is the player's damaged save\n";

TEST(Recovery, ADamagedSaveStartsTheGameWithAPanelThatOffersANewGame) {
    TempDir dir{"zv-recovery"};
    const std::string path = dir.path + "/save.db";
    WriteFile(path, kGarbage);
    host::Session s({path, 1, "complete", false});
    EXPECT_TRUE(s.damagedSave());
    const auto notices = s.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("cannot open store '" + path + "'"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("new game"), std::string::npos) << notices[0];

    s.Start();
    s.Step(1.f / 60);
    engine::GameObject* panel = s.runtime().scene().Find("Canvas/DamagedSave");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(ReadFile(path), kGarbage);  // nothing changes before the player chooses

    ASSERT_TRUE(Press(s, "Canvas/DamagedSave/Body/NewGame"));
    s.Step(1.f / 60);
    EXPECT_FALSE(s.damagedSave());
    EXPECT_EQ(s.runtime().scene().Find("Canvas/DamagedSave"), nullptr);
    const auto kept = Aside(path, "damaged");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0]), kGarbage);
    // A new game on a healthy file at the old place: the first choice is open.
    EXPECT_TRUE(s.runtime().scene().Find("Canvas/PanelChooseItem")->activeInHierarchy());
    // (A look, since the game holds its save.)
    EXPECT_NE(platform::SqliteStore::OpenReadOnly(path), nullptr);
}

TEST(Recovery, TheDamagedSavePanelCanQuit) {
    TempDir dir{"zv-recovery"};
    const std::string path = dir.path + "/save.db";
    WriteFile(path, kGarbage);
    host::Session s({path, 1, "complete", false});
    s.Start();
    s.Step(1.f / 60);
    ASSERT_TRUE(Press(s, "Canvas/DamagedSave/Body/Quit"));
    EXPECT_TRUE(s.runtime().quitRequested);
    EXPECT_EQ(ReadFile(path), kGarbage);
    EXPECT_TRUE(Aside(path, "damaged").empty());
}

TEST(Recovery, ResetMovesAnyFileAsideAndStartsANewGame) {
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
             // Written by a program that died before closing: the write is in the log only.
             const pid_t child = ::fork();
             if (child == 0) {
                 auto store = platform::SqliteStore::Open(p);
                 store->SetString("Save", "150=0=0=1,");
                 ::_exit(0);
             }
             int status = 0;
             ::waitpid(child, &status, 0);
             ASSERT_TRUE(fs::exists(p + "-wal"));
         },
         [](const std::string& kept) {
             auto old = platform::SqliteStore::Open(kept);
             ASSERT_TRUE(old);
             EXPECT_EQ(old->GetString("Save"), "150=0=0=1,");
         }},
        {"a link", [](const std::string& p) { WriteFile(p + ".target", "notes"); fs::create_symlink(p + ".target", p); },
         [](const std::string& kept) {
             EXPECT_TRUE(fs::is_symlink(kept));
             EXPECT_EQ(ReadFile(kept), "notes");  // the link moved, its target untouched
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir{"zv-recovery"};
        const std::string path = dir.path + "/save.db";
        c.make(path);
        host::Session s({path, 1, "complete", false, true});
        EXPECT_FALSE(s.damagedSave());
        const auto notices = s.TakeNotices();
        const auto kept = Aside(path, "before-reset");
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], "new game; the old save is kept as " + kept[0]);
        EXPECT_TRUE(s.store().Entries().empty());
        s.Start();
        s.Step(1.f / 60);
        EXPECT_TRUE(s.runtime().scene().Find("Canvas/PanelChooseItem")->activeInHierarchy());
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
        for (const std::string& suffix : suffixes) WriteFile(path + suffix, "bytes of save.db" + suffix);
        // A folder with something in it where that file would go: its rename fails.
        fs::create_directories(aside + blocked + "/in-the-way");
        std::string error;
        EXPECT_FALSE(host::Session::MoveAside(path, aside, error)) << blocked;
        EXPECT_NE(error.find("cannot move"), std::string::npos) << error;
        for (const std::string& suffix : suffixes) {
            EXPECT_EQ(ReadFile(path + suffix), "bytes of save.db" + suffix) << blocked << ": " << suffix;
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
        ADD_FAILURE() << "a folder was reset";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_directory(dir.path + "/save.db"));
    host::Session fresh({dir.path + "/new.db", 1, "complete", false, true});
    EXPECT_TRUE(fresh.TakeNotices().empty());
}

// A game that plays on its save holds it: a second game, a reset and an import are
// refused with the holder's process named, the file untouched; once it ends the save
// opens again.
TEST(Recovery, ASaveAGamePlaysOnIsRefusedToEveryOtherWriter) {
    TempDir dir{"zv-recovery"};
    const std::string path = dir.path + "/save.db";
    auto game = std::make_unique<host::Session>(host::SessionOptions{path, 1, "complete", false, false});
    game->store().SetString("Save", "150=0=0=1,");
    const std::string bytes = ReadFile(path), log = ReadFile(path + "-wal");
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "a reset" : "a second game");
        try {
            host::Session other({path, 1, "complete", false, reset});
            ADD_FAILURE() << "a second writer opened the save";
        } catch (const host::SaveInUse& e) {
            EXPECT_NE(std::string(e.what()).find("in use by another running game (process " + std::to_string(::getpid()) + ")"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_TRUE(ReadFile(path) == bytes && ReadFile(path + "-wal") == log);
        EXPECT_TRUE(Aside(path, "before-reset").empty());
    }
    bool held = false;
    std::string error;
    EXPECT_FALSE(host::Session::OpenStore(path, error, nullptr, nullptr, &held));
    EXPECT_TRUE(held) << error;
    game.reset();
    host::Session after({path, 1, "complete", false, false});
    EXPECT_EQ(after.store().GetString("Save"), "150=0=0=1,");
}

// What a kill in the middle of a reset leaves, at each step of the move: the next start
// finds the save whole under one name, with its log, and the aside (once the main file
// went) opens to the newest state.
TEST(Recovery, AStartCompletesAMoveAsideAKillStopped) {
    struct Case {
        const char* name;
        bool noteWritten, mainMoved, logMoved;
        bool newGame;  // the next start is a new game, the old save aside
    };
    const Case cases[] = {
        {"stopped before the note", false, false, false, false},
        {"stopped after the note", true, false, false, false},
        {"stopped after the main file", true, true, false, true},
        {"stopped after the log", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir{"zv-recovery"};
        const std::string path = dir.path + "/save.db", aside = path + ".before-reset-1";
        // The newest write is in the log only, as a kill leaves it.
        const pid_t child = ::fork();
        if (child == 0) {
            auto store = platform::SqliteStore::Open(path);
            store->SetString("Save", "old=0=0=1,");
            store->SetString("Save", "newest=0=0=1,");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(fs::exists(path + "-wal"));
        if (c.noteWritten) WriteFile(path + ".moving", aside);
        if (c.mainMoved) fs::rename(path, aside);
        if (c.logMoved) fs::rename(path + "-wal", aside + "-wal");

        host::Session next({path, 1, "complete", false, false});
        EXPECT_FALSE(fs::exists(path + ".moving"));
        EXPECT_EQ(next.store().GetString("Save"), c.newGame ? "" : "newest=0=0=1,");
        if (c.newGame) {
            auto old = platform::SqliteStore::Open(aside);
            ASSERT_TRUE(old);
            EXPECT_EQ(old->GetString("Save"), "newest=0=0=1,");
        }
    }
    // A log with neither its file nor a note is kept out of a new save's way.
    TempDir dir{"zv-recovery"};
    const std::string path = dir.path + "/save.db";
    WriteFile(path + "-wal", "a log of some other file");
    host::Session fresh({path, 1, "complete", false, false});
    EXPECT_TRUE(fresh.store().Entries().empty());
    EXPECT_EQ(ReadFile(path + ".orphaned-wal"), "a log of some other file");
}

}  // namespace
