// The store's file handling on POSIX: what it refuses, and that a refusal leaves every
// existing file exactly as it was (bytes and mode).
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include "engine/FileSystem.h"
#include "platform/SqliteStore.h"
#include "platform/PortableFiles.h"
#include "platform/PosixFiles.h"

namespace {

namespace fs = std::filesystem;

// Equality covers both members. A missing file gives empty bytes and mode 0, so its disappearance
// shows up as a difference from a file with any permission bits.
struct Snapshot {
    std::string bytes;
    unsigned mode = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const std::string& path) {
    Snapshot s;
    struct stat st {};
    // lstat does not follow links, so a watched file that was swapped for a link is not read
    // through it. Anything but a regular file is recorded by its mode alone.
    if (::lstat(path.c_str(), &st) != 0) return s;
    s.mode = st.st_mode & 07777;
    if (!S_ISREG(st.st_mode)) return s;
    std::ifstream in(path, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return s;
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// calling test. The store is closed on return, so callers can change the file's mode afterwards.
void MakeStore(const std::string& path) {
    auto store = platform::SqliteStore::Open(path);
    ASSERT_TRUE(store);
    store->SetString("Save", "150=0=0=1,");
}

// Runs fn in a child process, as an unprivileged user when we are root (root passes every
// permission check, and CI runs as root), and returns what it printed into the pipe.
std::string InChild(const std::function<std::string()>& fn, bool unprivileged) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group has to change first: once the user id is no longer root, the process may not
        // change its group.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // fn works on the child's copy of memory, so changes to captured variables are lost; only
        // the returned string reaches the parent.
        const std::string out = fn();
        if (::write(fds[1], out.data(), out.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    // Draining the pipe comes before waitpid, since a child with more output than the pipe holds
    // would block in write and never exit. The loop ends when the child's write end closes.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash or non-zero exit replaces whatever was printed, so partial output cannot pass for a
    // result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed with status " + std::to_string(status);
    return out;
}

// A successful open yields "opened", which holds none of the expected message parts, so a path
// that should be refused but opens fails the checks.
std::string TryOpen(const std::string& path) {
    std::string error;
    auto store = platform::SqliteStore::Open(path, &error);
    return store ? std::string("opened") : error;
}

TEST(StoreSafety, RefusedPathsGiveOneClearMessageAndTouchNothing) {
    platform::InstallPosixFiles();
    struct Case {
        // In the link cases the watched file is the link's target, because that is what an open
        // following the link would alter.
        const char* name;
        // Lays out the case in dir; returns the path to open and the file to watch.
        std::function<std::pair<std::string, std::string>(const std::string& dir)> make;
        bool unprivileged;   // opened by a user the file's modes apply to
        const char* reason;  // part of the message
    };
    const Case cases[] = {
        {"a link to a text file",
         [](const std::string& d) {
             WriteFile(d + "/notes.txt", "my notes\n");
             ::chmod((d + "/notes.txt").c_str(), 0644);
             fs::create_symlink(d + "/notes.txt", d + "/save.db");
             return std::pair{d + "/save.db", d + "/notes.txt"};
         },
         false, "symbolic link"},
        {"a link to a healthy store",
         [](const std::string& d) {
             MakeStore(d + "/real.db");
             ::chmod((d + "/real.db").c_str(), 0664);
             fs::create_symlink(d + "/real.db", d + "/save.db");
             return std::pair{d + "/save.db", d + "/real.db"};
         },
         false, "symbolic link"},
        {"a folder",
         [](const std::string& d) {
             fs::create_directory(d + "/save.db");
             return std::pair{d + "/save.db", d + "/save.db"};
         },
         false, "is a folder"},
        {"a read-only file",
         [](const std::string& d) {
             // The store has to exist before its mode drops to 0444, which denies writing to the
             // owner as well, so the case also holds when the tests do not run as root.
             MakeStore(d + "/save.db");
             ::chmod((d + "/save.db").c_str(), 0444);
             return std::pair{d + "/save.db", d + "/save.db"};
         },
         true, "cannot read and write"},
        {"a file in a read-only folder",
         [](const std::string& d) {
             // The store is made while the folder is still writable. The file itself ends up 0666,
             // so only the folder's 0555 can cause the refusal; SQLite needs to create side files
             // next to the database.
             fs::create_directory(d + "/ro");
             MakeStore(d + "/ro/save.db");
             ::chmod((d + "/ro/save.db").c_str(), 0666);
             ::chmod((d + "/ro").c_str(), 0555);
             return std::pair{d + "/ro/save.db", d + "/ro/save.db"};
         },
         true, "cannot write in the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the system's temporary folder: the checkout's may be closed to other users.
        TempDir dir{"zv-safety", "/tmp"};
        ::chmod(dir.path.c_str(), 0777);  // reachable for the unprivileged user
        // Not a structured binding: clang 14 cannot capture one in a lambda.
        const auto made = c.make(dir.path);
        const std::string& path = made.first;
        const std::string& watched = made.second;
        // Taken after make has set the final modes and before the child runs, so a difference can
        // only come from the attempt to open.
        const Snapshot before = Take(watched);
        const std::string result = InChild([&] { return TryOpen(path); }, c.unprivileged);
        EXPECT_NE(result.find("cannot open store '" + path + "'"), std::string::npos) << result;
        EXPECT_NE(result.find(c.reason), std::string::npos) << result;
        EXPECT_EQ(result.find('\n'), std::string::npos) << "one line: " << result;
        // Comparing modes matters as much as bytes: an open that tightened permissions before
        // refusing would turn the linked store's 0664 into something else.
        EXPECT_EQ(Take(watched), before);
        ::chmod((dir.path + "/ro").c_str(), 0755);  // so the folder can be removed
    }
}

// A file-size limit stands in for a full disk: saves are refused, the game goes on, and
// the file keeps the last save that landed.
TEST(StoreSafety, AFullDiskRefusesSavesAndKeepsTheLastOneThatLanded) {
    platform::InstallPosixFiles();
    TempDir dir{"zv-safety"};
    const std::string path = dir.path + "/save.db";
    MakeStore(path);
    const std::string result = InChild(
        [&] {
            // Both the soft and hard limits become 65,536 bytes, in the child only, so the parent
            // can reopen the file freely. The kernel answers a write past the limit with SIGXFSZ,
            // which kills a process by default; that would show up as a failed child.
            struct rlimit limit {64 * 1024, 64 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
            auto store = platform::SqliteStore::Open(path);
            if (!store) return std::string("not opened");
            int landed = 0, refused = 0;
            std::string last;
            for (int i = 1; i <= 400; ++i) {
                // The number comes first so it can be read back from the prefix. Values grow from
                // 41 bytes at i = 1 to 16,003 at i = 400, so none exceeds the limit alone; it is
                // the files that grow into it.
                const std::string value = std::to_string(i) + std::string(static_cast<std::size_t>(i) * 40, 'x');
                // Save and n share one transaction per round, so a refused round must leave both
                // at the values of the last round that landed.
                engine::StoreTransaction t(*store);
                store->SetString("Save", value);
                store->SetInt("n", i);
                if (t.Commit()) {
                    ++landed;
                    last = std::to_string(i);
                } else {
                    ++refused;
                }
            }
            return std::to_string(landed) + " " + std::to_string(refused) + " " + last;
        },
        false);
    int landed = 0, refused = 0, last = 0;
    // Texts such as "not opened" convert no number, and if nothing landed, last is empty and only
    // two convert. Either way the test stops here and prints the result.
    ASSERT_EQ(std::sscanf(result.c_str(), "%d %d %d", &landed, &refused, &last), 3) << result;
    // Both counts must be positive: no refusals would mean the limit was never reached, and no
    // landed saves would leave nothing to compare.
    EXPECT_GT(landed, 0);
    EXPECT_GT(refused, 0);
    auto store = platform::SqliteStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("n"), last);
    EXPECT_EQ(store->GetString("Save").substr(0, std::to_string(last).size()), std::to_string(last));
}

TEST(StoreSafety, DataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/zarvello"},
        {nullptr, "/home/u", "/home/u/.local/share/zarvello"},
        {"", "/home/u", "/home/u/.local/share/zarvello"},
        {"relative/data", "/home/u", "/home/u/.local/share/zarvello"},  // relative XDG paths are ignored
    };
    // Copies the value, because the pointer from getenv may not survive the setenv calls below.
    // nullopt keeps an unset variable distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto oldXdg = saved("XDG_DATA_HOME");
    const auto oldHome = saved("HOME");
    // One object serves all the cases, so DataDir has to read the environment on each call.
    // PortableFiles is held to the same expected paths.
    platform::PosixFiles posix;
    for (const Case& c : cases) {
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(posix.DataDir("zarvello"), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(platform::PortableFiles().DataDir("zarvello"), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset before is unset again, not set to empty. The loop uses only EXPECT
    // checks, so a mismatch there does not skip this.
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    };
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);
}

}  // namespace
