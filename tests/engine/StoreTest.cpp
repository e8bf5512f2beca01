/*
 * Runs one set of behaviour tests against an in-memory store and an SQLite store, then tests what
 * only a file on disk can show: visibility between connections, failed writes, file modes,
 * unusable paths and a writer killed in the middle of a save. The shared tests reach the store
 * through a fixture whose Reopen closes and opens the SQLite file again and does nothing for the
 * memory store. A Store reference taken before Reopen is therefore dead afterwards in the SQLite
 * case, and has to be fetched again. The POSIX file functions are installed during static
 * initialisation, before a test can open a store.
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

#include "support/TempDir.h"

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "engine/Store.h"
#include "hosts/posix/PosixFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The store's files are the host's business; these tests run on the POSIX one.
const bool kPosix = (host::InstallPosixFiles(), true);

// The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type. A
// failed stat gives 0xFFFF, which no masked mode can equal because 07777 is 0x0FFF.
unsigned Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0xFFFF;
    return st.st_mode & 07777;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// ADD_FAILURE marks the test as failed but does not stop it, so null still reaches the caller.
std::unique_ptr<SqliteStore> MustOpen(const std::string& path) {
    std::string error;
    auto store = SqliteStore::Open(path, &error);
    if (!store) ADD_FAILURE() << error;
    return store;
}

// Both backends behind one face; Reopen is where the SQLite one proves that
// values live in the file, not in the object.
struct MemoryBackend {
    std::unique_ptr<Store> store = std::make_unique<MemoryStore>();
    void Reopen() {}
};

// Member order matters: the folder must exist before the path is built, and the path before the
// store opens. Destruction runs in reverse, so the store closes before its folder object goes.
struct SqliteBackend {
    TempDir dir{"zv-store"};
    std::string path = dir.path + "/save.db";
    std::unique_ptr<Store> store = MustOpen(path);
    void Reopen() {
        // Closes the old connection first. Assignment alone would open the new store while the old
        // one still held the file.
        store.reset();
        store = MustOpen(path);
    }
};

template <typename Backend>
class StoreBehaviour : public ::testing::Test {
protected:
    Backend backend;
    Store& store() { return *backend.store; }
    // A fatal assertion returns only from the function it stands in, so a failure here ends this
    // helper and not the test that called it.
    void Reopen() {
        backend.Reopen();
        ASSERT_NE(backend.store, nullptr);
    }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
class BackendNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(StoreBehaviour, Backends, BackendNames);

const std::int32_t kInts[] = {0, 1, -1, 1000000, std::numeric_limits<std::int32_t>::max(),
                              std::numeric_limits<std::int32_t>::min()};
// The hard cases for a store that keeps doubles or text: the sign of -0, the smallest subnormal,
// both infinities, and NaN, which SQLite turns into NULL when it is bound as a REAL. 16777217 is
// 2^24 + 1, which a float cannot hold, so the literal is already rounded to 16777216.
const float kFloats[] = {0.0f, -0.0f, 1.11f, -2.5f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 16777217.0f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
// The length 10 counts 3 letters, the NUL and 6 more letters. Without it the string would end at
// the NUL.
const std::string kTexts[] = {
    "",
    "150=3=30=2,运货=4,FLOOR0=10,FLOOR1=0,",
    std::string("nul\0inside", 10),
    "'); DROP TABLE entries; --",
    std::string(200, 'x') + "\n\t\"",
};
// Keys a naive backend might mangle: empty, quotes, spaces, non-ASCII.
const std::string kKeys[] = {"", "Save", "it's", "with space", "运货", "FLOOR0"};

// Plain == would call NaN unequal to itself and -0 equal to 0. Here two NaNs match whatever their
// payload bits, and other values must match bit for bit.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);  // keeps -0 apart from 0
}

// Values go in once and are read twice, first from the store that wrote them and then from a
// reopened one. The i, f and s prefixes with a number keep the generated keys apart from kKeys.
// The fixture is a dependent base class in a typed test, so its members need this->.
TYPED_TEST(StoreBehaviour, EveryTypeRoundTripsAndSurvivesReopen) {
    Store& s = this->store();
    int n = 0;
    for (std::int32_t v : kInts) s.SetInt("i" + std::to_string(n++), v);
    n = 0;
    for (float v : kFloats) s.SetFloat("f" + std::to_string(n++), v);
    n = 0;
    for (const auto& v : kTexts) s.SetString("s" + std::to_string(n++), v);
    n = 0;
    for (const auto& k : kKeys) s.SetInt(k, 100 + n++);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopen" : "after reopen");
        Store& r = this->store();
        n = 0;
        // The default 7 is not among the stored numbers, nor is "?" among the texts, so a missing
        // key cannot pass for a stored value.
        for (std::int32_t v : kInts) EXPECT_EQ(r.GetInt("i" + std::to_string(n++), 7), v);
        n = 0;
        for (float v : kFloats) {
            float got = r.GetFloat("f" + std::to_string(n++), 7);
            EXPECT_TRUE(SameFloat(got, v)) << "stored " << v << ", read " << got;
        }
        n = 0;
        for (const auto& v : kTexts) EXPECT_EQ(r.GetString("s" + std::to_string(n++), "?"), v);
        n = 0;
        // Keys hold 100 to 105 in list order, so two keys that a backend folded into one would
        // show as a wrong number. Without a default, a missing key would read as 0.
        for (const auto& k : kKeys) EXPECT_EQ(r.GetInt(k), 100 + n++) << "key '" << k << "'";
        this->Reopen();
    }
}

TYPED_TEST(StoreBehaviour, ReadingAnotherTypeGivesTheCallersDefault) {
    Store& s = this->store();
    s.SetInt("int", 5);
    s.SetFloat("float", 1.5f);
    s.SetString("text", "12");  // even a text that looks like a number
    this->Reopen();
    Store& r = this->store();
    // A store that converted between types would give 5, 1 or 12 in these reads instead of the
    // default.
    EXPECT_EQ(r.GetFloat("int", -3.f), -3.f);
    EXPECT_EQ(r.GetString("int", "d"), "d");
    EXPECT_EQ(r.GetInt("float", -3), -3);
    EXPECT_EQ(r.GetString("float", "d"), "d");
    EXPECT_EQ(r.GetInt("text", -3), -3);
    EXPECT_EQ(r.GetFloat("text", -3.f), -3.f);

    // A new type replaces the old value entirely.
    r.SetFloat("int", 2.5f);
    // If the old int had stayed beside the new float under the same key, this would read 5.
    EXPECT_EQ(r.GetInt("int", -3), -3);
    EXPECT_EQ(r.GetFloat("int"), 2.5f);
    EXPECT_TRUE(r.HasKey("int"));
}

TYPED_TEST(StoreBehaviour, MissingAndDeletedKeysReadAsDefaults) {
    Store& s = this->store();
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 42), 42);
    EXPECT_EQ(s.GetFloat("coins", 4.5f), 4.5f);
    EXPECT_EQ(s.GetString("coins", "none"), "none");
    // Without a default argument a missing int reads as 0 and a missing string as empty.
    EXPECT_EQ(s.GetInt("coins"), 0);
    EXPECT_EQ(s.GetString("coins"), "");

    s.SetInt("coins", 10);
    s.SetString("other", "stays");
    EXPECT_TRUE(s.HasKey("coins"));
    s.DeleteKey("coins");
    s.DeleteKey("never-set");  // harmless
    this->Reopen();
    Store& r = this->store();
    // The reopen in between shows that the deletion reached the file and not just the object.
    EXPECT_FALSE(r.HasKey("coins"));
    EXPECT_EQ(r.GetInt("coins", 42), 42);
    EXPECT_EQ(r.GetString("other"), "stays");
}

TYPED_TEST(StoreBehaviour, DeleteAllEmptiesTheStore) {
    Store& s = this->store();
    s.SetInt("a", 1);
    s.SetFloat("b", 2);
    s.SetString("c", "3");
    s.DeleteAll();
    this->Reopen();
    Store& r = this->store();
    EXPECT_TRUE(r.Entries().empty());
    for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(r.HasKey(k)) << k;
    r.SetInt("a", 9);  // still usable
    EXPECT_EQ(r.GetInt("a"), 9);
}

// Order is by byte value: the empty key, then "C" (0x43) before "a" (0x61), and "a" before the
// longer "aa". A collation that ignored case would put "C" last. The key "b" is written twice and
// must be listed once, with its latest type and value.
TYPED_TEST(StoreBehaviour, EntriesListEveryValueSortedByKey) {
    Store& s = this->store();
    s.SetString("b", "bee");
    s.SetInt("a", 1);
    s.SetFloat("C", 0.25f);
    s.SetInt("aa", -2);
    s.SetString("", "empty key");
    s.SetInt("b", 3);  // overwrite with another type
    const std::vector<StoreEntry> expected = {
        {"", StoreType::String, std::string("empty key")},
        {"C", StoreType::Float, 0.25f},
        {"a", StoreType::Int, 1},
        {"aa", StoreType::Int, -2},
        {"b", StoreType::Int, 3},
    };
    EXPECT_EQ(s.Entries(), expected);
    this->Reopen();
    EXPECT_EQ(this->store().Entries(), expected);
}

// How a transaction ends, and whether its writes should then be there.
struct Ending {
    const char* name;
    bool lands;
    // Gets the writes as a callback, so that each ending decides what opens the transaction before
    // them and what closes it after.
    std::function<void(Store&, const std::function<void()>&)> run;
};

// The first two endings call the store directly, the others go through the guard. A guard that is
// destroyed without a commit must roll back, whether its scope ends normally or by an exception.
const Ending kEndings[] = {
    {"Commit", true, [](Store& s, auto& writes) { s.BeginTransaction(); writes(); EXPECT_TRUE(s.Commit()); }},
    {"Rollback", false, [](Store& s, auto& writes) { s.BeginTransaction(); writes(); s.Rollback(); }},
    {"GuardCommit", true, [](Store& s, auto& writes) { StoreTransaction t(s); writes(); EXPECT_TRUE(t.Commit()); }},
    {"GuardLeftOpen", false, [](Store& s, auto& writes) { StoreTransaction t(s); writes(); }},
    {"GuardUnwound", false,
     [](Store& s, auto& writes) {
         // The guard lives inside the try block, so unwinding destroys it before the handler is
         // entered.
         try {
             StoreTransaction t(s);
             writes();
             throw std::runtime_error("save failed halfway");
         } catch (const std::runtime_error&) {
         }
     }},
};

TYPED_TEST(StoreBehaviour, TransactionLandsWholeOrNotAtAll) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.name);
        // Fetched anew in each round, because the Reopen of the round before has replaced the
        // SQLite store. DeleteAll then clears what that round left behind.
        Store& s = this->store();
        s.DeleteAll();
        s.SetInt("keep", 1);
        s.SetInt("change", 2);
        s.SetFloat("gone", 3);
        // Covers the three kinds of change: an overwrite from 2 to 20, a new key and a deletion.
        // The lambda holds s by reference, so it may run only before the Reopen below.
        auto writes = [&] {
            s.SetInt("change", 20);
            s.SetString("new", "x");
            s.DeleteKey("gone");
            // Inside, the transaction sees its own writes.
            EXPECT_EQ(s.GetInt("change"), 20);
            EXPECT_FALSE(s.HasKey("gone"));
        };
        ending.run(s, writes);
        // Asked before the reopen, since a fresh store would say nothing about how this
        // transaction ended.
        EXPECT_FALSE(s.InTransaction());
        this->Reopen();
        Store& r = this->store();
        EXPECT_EQ(r.GetInt("keep"), 1);
        EXPECT_EQ(r.GetInt("change"), ending.lands ? 20 : 2);
        EXPECT_EQ(r.HasKey("new"), ending.lands);
        EXPECT_EQ(r.HasKey("gone"), !ending.lands);
        if (!ending.lands) {
            EXPECT_EQ(r.GetFloat("gone"), 3.f);
        }
    }
}

TYPED_TEST(StoreBehaviour, RollbackUndoesDeleteAll) {
    Store& s = this->store();
    s.SetInt("a", 1);
    s.SetString("b", "two");
    const auto before = s.Entries();
    s.BeginTransaction();
    s.DeleteAll();
    s.SetInt("c", 3);
    // Inside the transaction only "c" is left, so the deletion had really taken effect before it
    // was undone.
    EXPECT_EQ(s.Entries().size(), 1u);
    s.Rollback();
    this->Reopen();
    EXPECT_EQ(this->store().Entries(), before);
}

TYPED_TEST(StoreBehaviour, MisusedTransactionsThrowAndLeaveTheStoreUsable) {
    Store& s = this->store();
    EXPECT_THROW(s.Commit(), std::logic_error);
    EXPECT_THROW(s.Rollback(), std::logic_error);
    s.BeginTransaction();
    EXPECT_THROW(s.BeginTransaction(), std::logic_error);
    s.SetInt("a", 1);
    // The refused second BeginTransaction must leave the first one open, so its write can still be
    // committed.
    EXPECT_TRUE(s.Commit());
    {
        StoreTransaction t(s);
        s.SetInt("a", 2);
        s.Rollback();  // ended behind the guard's back: its destructor must not throw
    }
    EXPECT_FALSE(s.InTransaction());
    // Still the committed 1: the rollback dropped the 2, and the guard's destructor did not bring
    // it back.
    EXPECT_EQ(s.GetInt("a"), 1);
}

// ---- SQLite only ----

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
    // The read must return the last committed value instead of waiting for the writer. The commit
    // comes later on this same thread, so a wait could not end well.
    EXPECT_EQ(reader->GetInt("coins"), 5);  // not yet committed
    EXPECT_FALSE(reader->HasKey("Save"));
    EXPECT_TRUE(writer->Commit());
    EXPECT_EQ(reader->GetInt("coins"), 6);
    EXPECT_EQ(reader->GetString("Save"), "new");
}

// Checks that one failed write spoils the whole transaction, including writes made after the
// failure, while outside a transaction it affects nothing else.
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
        // The trigger is stored in the database file, so it also applies to the store's own
        // connection. It names the table and its key column, which ties this test to the store's
        // schema.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'poison' "
                               "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::vector<std::string> errors;
    // The sink holds errors by reference, so it must be removed before that vector goes out of
    // scope.
    const int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });

    store->BeginTransaction();
    store->SetInt("a", 2);
    store->SetInt("poison", 3);
    // RAISE(ROLLBACK) has already ended SQLite's transaction at this point, so a plain insert
    // would now be saved on its own. The store has to remember the failure, drop this write and
    // report false from Commit.
    store->SetInt("b", 4);
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_FALSE(store->HasKey("b"));

    // Outside a transaction a failure costs only its own write.
    errors.clear();
    store->SetInt("poison", 3);
    store->SetInt("b", 4);
    Log::RemoveSink(sink);
    // Exactly one error: the write to "b" after the refused one must succeed without logging.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(store->HasKey("poison"));
    EXPECT_EQ(store->GetInt("b"), 4);
    // A second connection reads the file itself, so "b" cannot merely be held in the first store.
    auto reopened = MustOpen(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("b"), 4);
}

TEST(SqliteStore, FileAndNewFoldersAreOwnerOnly) {
    TempDir dir{"zv-store"};
    // Two folder levels are missing, so opening has to create both, and both are checked.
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
        // Which side files exist depends on the journal mode, so absent ones are skipped. They are
        // checked while the store is open, because SQLite can remove them when the last connection
        // closes.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::string side = path + suffix;
            if (fs::exists(side)) {
                EXPECT_EQ(Mode(side) & 077u, 0u) << side;
            }
        }
    }
    ::chmod(path.c_str(), 0664);
    // The file was just loosened to 0664. Opening must bring an existing file back to 0600, not
    // just create new ones that way, and keep its contents.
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
        // True where a regular file stands at the path, whose bytes must be the same after the
        // failed open. A folder, a path below a file and an empty path have no such bytes to
        // compare.
        bool leavesBytes;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const std::string& d) {
             std::string bytes(4096, '\0');
             // A fixed pattern, the same on every run. It begins 0x00, 0xDD (7919 >> 3 is 989, low
             // byte 0xDD), so it does not match the text that opens an SQLite file.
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
                 // The inner scope closes the store before the file is edited by hand, so that its
                 // pages are in the main file and no connection is using it.
                 auto store = MustOpen(path);
                 for (int i = 0; i < 200; ++i) store->SetString("k" + std::to_string(i), std::string(100, 'v'));
             }
             // Page 2 holds the table's root: the header still says SQLite, the tree is broken.
             const std::string bytes = ReadFile(path);
             // The SQLite header keeps the page size big-endian in bytes 16 and 17: 0x10 and 0x00
             // give (16 << 8) | 0 = 4096. The casts stop a byte of 0x80 or more from being
             // sign-extended.
             const std::size_t pageSize = (static_cast<unsigned char>(bytes.at(16)) << 8) |
                                          static_cast<unsigned char>(bytes.at(17));
             // Opening for reading as well as writing keeps the contents; std::ios::out alone
             // would empty the file.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Pages are numbered from 1, so page 2 starts one page size into the file.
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
        // The message must be longer than its fixed beginning, which means that some reason
        // follows the colon.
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

// The pipe fixes the moment of the kill: the child sends one byte when its writes are done, and
// the parent kills it only after that read returns.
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
        // A test failure recorded in the child would not reach the parent, so the child reports by
        // exit code: 2 for open, 3 for commit, 4 for the pipe. _exit also skips the exit handlers
        // and buffers inherited from the parent.
        auto store = SqliteStore::Open(path);
        if (!store) ::_exit(2);
        store->BeginTransaction();
        store->SetInt("coins", 999);
        store->SetString("Save", "new");
        store->DeleteKey("Version");
        // More than the page cache holds, so uncommitted pages reach the files.
        for (int i = 0; i < 400; ++i) store->SetString("bulk" + std::to_string(i), std::string(10000, 'b'));
        if (commitFirst && !store->Commit()) ::_exit(3);
        const char ready = 'w';
        if (::write(pipeFds[1], &ready, 1) != 1) ::_exit(4);
        // Keeps the store open until the signal comes, so no destructor can roll back or tidy up.
        // The loop is there because pause returns after a handled signal.
        for (;;) ::pause();
    }
    ::close(pipeFds[1]);
    char ready = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0
    // instead of blocking for ever.
    const bool written = ::read(pipeFds[0], &ready, 1) == 1;
    ::close(pipeFds[0]);
    // Proves the test means something: the dead writer's pages are on disk.
    const auto walSize = fs::exists(path + "-wal") ? fs::file_size(path + "-wal") : 0;
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that it is gone, and its file locks with it, before the
    // store is opened again.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(written) << "child exited early with status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The bulk values come to 400 * 10000 = 4,000,000 bytes, well above this limit of 1,048,576.
    EXPECT_GT(walSize, 1u << 20);

    auto store = MustOpen(path);
    ASSERT_TRUE(store);
    if (commitFirst) {
        EXPECT_EQ(store->GetInt("coins"), 999);
        EXPECT_EQ(store->GetString("Save"), "new");
        EXPECT_FALSE(store->HasKey("Version"));
        // The 400 bulk entries plus "coins" and "Save"; "Version" was deleted in the same
        // transaction.
        EXPECT_EQ(store->Entries().size(), 402u);
    } else {
        // The complete old save in key order, capitals before "coins". Comparing the whole list
        // also shows that no bulk entry leaked through.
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
