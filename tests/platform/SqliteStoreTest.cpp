/*
 * Checks SqliteStore against real database files: what a second connection sees, what survives a
 * failed write, a reopen or a killed process, which permissions the files get, and how unusable
 * paths are reported. Tests work in a TempDir and open stores mainly through MustOpen, then read
 * results back through another connection, a reopened store or the raw bytes. The POSIX file
 * functions must be installed before a store is opened, so the kPosix initialiser does it during
 * static initialisation, ahead of the tests.
 */
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/StoreBehaviour.h"
#include "support/TempDir.h"

#include "engine/Log.h"
#include "platform/SqliteStore.h"
#include "engine/Store.h"
#include "platform/PosixFiles.h"

using namespace engine;
using platform::SqliteStore;
namespace fs = std::filesystem;

namespace {

// The store's files are the host's business; these tests run on the POSIX one.
const bool kPosix = (platform::InstallPosixFiles(), true);

// Keeps the permission and special bits, so a real mode is at most 07777 (0xFFF). The failure
// value 0xFFFF lies outside that range and cannot be mistaken for a file's mode.
unsigned Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any existing content. The temporary stream is destroyed at the end of the statement, so
// the bytes are flushed before the caller goes on.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// ADD_FAILURE marks the test failed but does not stop it, so a null pointer can come back to the
// caller.
std::unique_ptr<SqliteStore> MustOpen(const std::string& path) {
    std::string error;
    auto store = SqliteStore::Open(path, &error);
    if (!store) ADD_FAILURE() << error;
    return store;
}

// Reopen is where the SQLite backend proves that values live in the file, not
// in the object.
struct SqliteBackend {
    // The member order matters: path is built from dir and store from path. Destruction runs in
    // reverse, so the store closes before its folder's owner goes.
    TempDir dir{"zv-store"};
    std::string path = dir.path + "/save.db";
    std::unique_ptr<Store> store = MustOpen(path);
    void Reopen() {
        // Assigning alone would open the new connection while the old one was still alive;
        // resetting first makes the new store start from the file.
        store.reset();
        store = MustOpen(path);
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Sqlite, StoreBehaviour, SqliteBackend);

namespace {

TEST(SqliteStore, EachSetOutsideATransactionIsVisibleToAnotherConnectionAtOnce) {
    TempDir dir{"zv-store"};
    const std::string path = dir.path + "/save.db";
    auto writer = MustOpen(path);
    auto reader = MustOpen(path);
    ASSERT_TRUE(writer && reader);

    writer->SetInt("coins", 5);
    EXPECT_EQ(reader->GetInt("coins"), 5);

    writer->BeginTransaction();
    writer->SetInt("coins", 6);
    writer->SetString("Save", "new");
    // The read has to succeed while the write transaction is still open, and it must give the old
    // value.
    EXPECT_EQ(reader->GetInt("coins"), 5);  // not yet committed
    EXPECT_FALSE(reader->HasKey("Save"));
    EXPECT_TRUE(writer->Commit());
    EXPECT_EQ(reader->GetInt("coins"), 6);
    EXPECT_EQ(reader->GetString("Save"), "new");
}

TEST(SqliteStore, AFailedWriteInATransactionSavesNothingAndIsLogged) {
    TempDir dir{"zv-store"};
    const std::string path = dir.path + "/save.db";
    auto store = MustOpen(path);
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    {
        // Another connection makes one key unwritable and the failure end the
        // whole transaction, as a full disk does in the middle of a save.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // RAISE(ROLLBACK) makes SQLite end the whole transaction, not just the failing statement.
        // The trigger is part of the database file, so the store's own connection meets it too.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'poison' "
                               "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });

    store->BeginTransaction();
    store->SetInt("a", 2);
    store->SetInt("poison", 3);
    // By now SQLite has already dropped the transaction. A store that simply passed this write on
    // would commit b by itself, which the HasKey check below would catch.
    store->SetInt("b", 4);
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));

    // Outside a transaction a failure costs only its own write.
    errors.clear();
    // The trigger still refuses this key, but with no transaction open there is no earlier work to
    // lose. The list was just cleared, so a size of 1 means one error for this write and none for
    // b.
    store->SetInt("poison", 3);
    store->SetInt("b", 4);
    Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(store->HasKey("poison"));
    EXPECT_EQ(store->GetInt("b"), 4);
    auto reopened = MustOpen(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("b"), 4);
}

TEST(SqliteStore, FileAndNewFoldersAreOwnerOnly) {
    TempDir dir{"zv-store"};
    const std::string folder = dir.path + "/data/zarvello";
    const std::string path = folder + "/save.db";
    const mode_t oldMask = ::umask(0);  // so nothing here leans on a strict umask
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store);
        store->SetInt("coins", 1);  // makes the side files exist
        EXPECT_EQ(Mode(dir.path + "/data"), 0700u);
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(path), 0600u);
        // Which side files exist depends on SQLite's journal mode, so only those found are
        // checked. The mask 077 picks out the group and other bits; the owner's bits are left
        // open.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string side = path + suffix;
            if (fs::exists(side)) {
                EXPECT_EQ(Mode(side) & 077u, 0u) << side;
            }
        }
    }
    ::chmod(path.c_str(), 0664);
    // The file was loosened to 0664 while no store had it open, so the 0600 expected below must
    // come from this open.
    auto reopened = MustOpen(path);
    ::umask(oldMask);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(reopened->GetInt("coins"), 1);
}

TEST(SqliteStore, UnusablePathsGiveAClearErrorAndLeaveFilesAlone) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& dir)> make;  // returns the path to open
        // True when the path names a regular file whose bytes must be the same after the refused
        // open.
        bool leavesBytes;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& d) {
             std::string bytes(4096, '\0');
             // A fixed pattern, the same on each run. It starts with 0 and then 7919 >> 3 = 989,
             // which is 0xDD as a byte, so it cannot pass for SQLite's header text.
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u) >> 3);
             WriteFile(d + "/save.db", bytes);
             return d + "/save.db";
         },
         true},
        {"short text", [](const std::string& d) { WriteFile(d + "/save.db", "coins=10\n"); return d + "/save.db"; },
         true},
        {"damaged page",
         [](const std::string& d) {
             const std::string path = d + "/save.db";
             {
                 // The block closes the store before the file is read: SQLite folds its
                 // write-ahead log into the main file when the last connection closes.
                 auto store = MustOpen(path);
                 for (int i = 0; i < 200; ++i) store->SetString("k" + std::to_string(i), std::string(100, 'v'));
             }
             // Page 2 holds the table's root: the header still says SQLite, the tree is broken.
             const std::string bytes = ReadFile(path);
             // The header stores the page size big-endian at offset 16: bytes 0x10 0x00 give (16
             // << 8) | 0 = 4096. The casts keep bytes of 0x80 and above from becoming negative.
             const std::size_t pageSize = (static_cast<unsigned char>(bytes.at(16)) << 8) |
                                          static_cast<unsigned char>(bytes.at(17));
             // Opening for both input and output keeps the existing content; output alone would
             // truncate the file. Pages count from 1, so page 2 starts one page size in.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(pageSize));
             const std::string junk(pageSize, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
             return path;
         },
         true},
        {"a folder", [](const std::string& d) { fs::create_directory(d + "/save.db"); return d + "/save.db"; }, false},
        {"below a file", [](const std::string& d) { WriteFile(d + "/file", "x"); return d + "/file/save.db"; }, false},
        {"empty path", [](const std::string&) { return std::string(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir{"zv-store"};
        const std::string path = c.make(dir.path);
        const std::string before = c.leavesBytes ? ReadFile(path) : "";
        std::string error;
        auto store = SqliteStore::Open(path, &error);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(error.find("cannot open store '" + path + "'"), std::string::npos) << error;
        // The message must be longer than its fixed prefix, so an error that names the path but
        // gives no cause fails here.
        EXPECT_GT(error.size(), ("cannot open store '" + path + "': ").size()) << "no reason given";
        if (c.leavesBytes) {
            EXPECT_EQ(ReadFile(path), before);
        }
        EXPECT_EQ(SqliteStore::Open(path), nullptr);  // the error out-parameter is optional
    }
}

// A child process opens the store, writes a save inside a transaction and is
// killed with SIGKILL, before or after its commit. The parent then reopens it.
class SqliteCrash : public ::testing::TestWithParam<bool> {};

TEST_P(SqliteCrash, KilledWriterLeavesTheLastCommittedSave) {
    const bool commitFirst = GetParam();
    TempDir dir{"zv-store"};
    const std::string path = dir.path + "/save.db";
    {
        auto store = MustOpen(path);
        ASSERT_TRUE(store);
        store->SetInt("coins", 100);
        store->SetString("Save", "old");
        store->SetFloat("Version", 1.11f);
    }  // closed before fork: an SQLite connection must not cross it

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        auto store = SqliteStore::Open(path);
        // _exit skips destructors and gtest's reporting, so the child does not clean up the
        // TempDir it shares with the parent. The codes 2, 3 and 4 tell which step failed.
        if (!store) ::_exit(2);
        store->BeginTransaction();
        store->SetInt("coins", 999);
        store->SetString("Save", "new");
        store->DeleteKey("Version");
        // More than the page cache holds, so uncommitted pages reach the files.
        for (int i = 0; i < 400; ++i) store->SetString("bulk" + std::to_string(i), std::string(10000, 'b'));
        if (commitFirst && !store->Commit()) ::_exit(3);
        const char ready = 'w';
        // One byte tells the parent that the writes, and the commit if asked for, are done. The
        // child then stays alive with its connection open, so no orderly close can tidy the files.
        if (::write(pipeFds[1], &ready, 1) != 1) ::_exit(4);
        for (;;) ::pause();
    }
    ::close(pipeFds[1]);
    char ready = 0;
    // If the child exits early, this returns 0 instead of blocking, because the parent has already
    // closed its own write end.
    const bool written = ::read(pipeFds[0], &ready, 1) == 1;
    ::close(pipeFds[0]);
    // Proves the test means something: the dead writer's pages are on disk.
    const auto walSize = fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(written) << "child exited early with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The bulk values come to 400 * 10000 = 4,000,000 bytes, so the log passes 1,048,576 even if
    // part of them is still in memory.
    EXPECT_GT(walSize, 1u << 20);

    auto store = MustOpen(path);
    ASSERT_TRUE(store);
    if (commitFirst) {
        EXPECT_EQ(store->GetInt("coins"), 999);
        EXPECT_EQ(store->GetString("Save"), "new");
        EXPECT_FALSE(store->HasKey("Version"));
        // 400 bulk keys plus coins and Save; Version was deleted.
        EXPECT_EQ(store->Entries().size(), 402u);
    } else {
        // The whole list is compared, so a leftover bulk key fails too. The order counts: capitals
        // sort before lower case, which puts coins last.
        const std::vector<StoreEntry> old = {
            {"Save", StoreType::String, std::string("old")},
            {"Version", StoreType::Float, 1.11f},
            {"coins", StoreType::Int, 100},
        };
        EXPECT_EQ(store->Entries(), old);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, SqliteCrash, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterCommit" : "BeforeCommit"; });

}  // namespace
