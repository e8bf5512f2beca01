// zv-killtest: the game on its SQLite save, killed again and again, and every save
// checked afterwards.
//
//   zv-killtest --runs N [--seed S] [--dir D]   N kills at random moments of play
//   zv-killtest --faults [--saves K]            a kill at every write and sync of K saves
//
// The player runs in a child process on a store that tells the parent, through a pipe,
// the state each commit is about to land ("A digest") and the state that landed ("C
// digest"). After the kill the parent opens the file: it must open, hold exactly the last
// landed state or the one that was landing, and load into a game that plays on with sound
// amounts. Exit status 0 when every run held, 1 otherwise.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "platform/SqliteStore.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/progression/Lvl.h"
#include "platform/PosixFiles.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"

namespace fs = std::filesystem;

namespace {

std::string Digest(const engine::Store& store) {
    std::string text;
    for (const engine::StoreEntry& e : store.Entries()) {
        text += e.key + '\x1f' + std::to_string(static_cast<int>(e.type)) + '\x1f';
        if (auto* i = std::get_if<std::int32_t>(&e.value)) text += std::to_string(*i);
        if (auto* f = std::get_if<float>(&e.value)) text += engine::FormatGeneral(*f);
        if (auto* s = std::get_if<std::string>(&e.value)) text += *s;
        text += '\x1e';
    }
    char out[20];
    std::snprintf(out, sizeof out, "%016zx", std::hash<std::string>{}(text));
    return out;
}

// The SQLite store with a mirror in memory; reports every landing to the parent.
class JournalStore final : public engine::Store {
public:
    JournalStore(std::unique_ptr<platform::SqliteStore> inner, int fd) : inner_(std::move(inner)), fd_(fd) {
        for (const engine::StoreEntry& e : inner_->Entries()) std::visit([&](const auto& v) { Put(mirror_, e.key, v); }, e.value);
    }
    bool HasKey(const std::string& k) const override { return mirror_.HasKey(k); }
    std::int32_t GetInt(const std::string& k, std::int32_t d) const override { return mirror_.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return mirror_.GetFloat(k, d); }
    std::string GetString(const std::string& k, std::string d) const override { return mirror_.GetString(k, d); }
    std::vector<engine::StoreEntry> Entries() const override { return mirror_.Entries(); }
    void SetInt(const std::string& k, std::int32_t v) override { Write([&](engine::Store& s) { s.SetInt(k, v); }); }
    void SetFloat(const std::string& k, float v) override { Write([&](engine::Store& s) { s.SetFloat(k, v); }); }
    void SetString(const std::string& k, const std::string& v) override { Write([&](engine::Store& s) { s.SetString(k, v); }); }
    void DeleteKey(const std::string& k) override { Write([&](engine::Store& s) { s.DeleteKey(k); }); }
    void DeleteAll() override { Write([&](engine::Store& s) { s.DeleteAll(); }); }

protected:
    void OnBegin() override {
        inner_->BeginTransaction();
        mirror_.BeginTransaction();
    }
    bool OnCommit() override {
        Tell('A');
        const bool ok = inner_->Commit();
        if (ok) {
            mirror_.Commit();
            Tell('C');
        } else {
            mirror_.Rollback();
        }
        return ok;
    }
    void OnRollback() override {
        inner_->Rollback();
        mirror_.Rollback();
    }

private:
    template <class T>
    static void Put(engine::Store& s, const std::string& k, const T& v) {
        if constexpr (std::is_same_v<T, std::int32_t>) s.SetInt(k, v);
        else if constexpr (std::is_same_v<T, float>) s.SetFloat(k, v);
        else s.SetString(k, v);
    }
    void Write(const std::function<void(engine::Store&)>& w) {
        // Outside a transaction every write lands on its own.
        if (!InTransaction()) {
            engine::MemoryStore after;
            for (const engine::StoreEntry& e : mirror_.Entries()) std::visit([&](const auto& v) { Put(after, e.key, v); }, e.value);
            w(after);
            Tell('A', Digest(after));
            w(*inner_);
            w(mirror_);
            Tell('C');
            return;
        }
        w(*inner_);
        w(mirror_);
    }
    void Tell(char what, const std::string& digest = "") {
        const std::string line = std::string(1, what) + " " + (digest.empty() ? Digest(mirror_) : digest) + "\n";
        if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(5);
    }

    std::unique_ptr<platform::SqliteStore> inner_;
    engine::MemoryStore mirror_;
    int fd_;
};

// ---- fault injection: a VFS over the default one that kills the process at the k-th
// write or sync of the main file or its log ----

sqlite3_vfs* baseVfs = nullptr;
long killAt = -1;  // -1: never
long ioCount = 0;

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

void CountAndMaybeDie() {
    if (killAt >= 0 && ++ioCount == killAt) ::raise(SIGKILL);
}

sqlite3_io_methods shimMethods;

int ShimWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 off) {
    CountAndMaybeDie();
    auto* s = reinterpret_cast<ShimFile*>(f);
    return s->real->pMethods->xWrite(s->real, data, n, off);
}
int ShimSync(sqlite3_file* f, int flags) {
    CountAndMaybeDie();
    auto* s = reinterpret_cast<ShimFile*>(f);
    return s->real->pMethods->xSync(s->real, flags);
}

int ShimOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* s = reinterpret_cast<ShimFile*>(file);
    s->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(ShimFile));
    int rc = baseVfs->xOpen(baseVfs, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK || !s->real->pMethods) {
        s->base.pMethods = nullptr;
        return rc;
    }
    (void)vfs;
    s->base.pMethods = &shimMethods;
    return rc;
}

// The remaining methods forward to the real file.
#define FORWARD(name, sig, call)                                 \
    int Shim##name sig {                                         \
        auto* s = reinterpret_cast<ShimFile*>(f);                \
        return s->real->pMethods->x##name call;                  \
    }
FORWARD(Close, (sqlite3_file * f), (s->real))
FORWARD(Read, (sqlite3_file * f, void* d, int n, sqlite3_int64 o), (s->real, d, n, o))
FORWARD(Truncate, (sqlite3_file * f, sqlite3_int64 size), (s->real, size))
FORWARD(FileSize, (sqlite3_file * f, sqlite3_int64 * size), (s->real, size))
FORWARD(Lock, (sqlite3_file * f, int l), (s->real, l))
FORWARD(Unlock, (sqlite3_file * f, int l), (s->real, l))
FORWARD(CheckReservedLock, (sqlite3_file * f, int* r), (s->real, r))
FORWARD(FileControl, (sqlite3_file * f, int op, void* a), (s->real, op, a))
FORWARD(SectorSize, (sqlite3_file * f), (s->real))
FORWARD(DeviceCharacteristics, (sqlite3_file * f), (s->real))
FORWARD(ShmMap, (sqlite3_file * f, int r, int sz, int e, void volatile** p), (s->real, r, sz, e, p))
FORWARD(ShmLock, (sqlite3_file * f, int o, int n, int fl), (s->real, o, n, fl))
FORWARD(ShmUnmap, (sqlite3_file * f, int d), (s->real, d))
#undef FORWARD
void ShimShmBarrier(sqlite3_file* f) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real->pMethods->xShmBarrier(s->real);
}

void InstallFaultVfs() {
    static sqlite3_vfs shim;
    baseVfs = sqlite3_vfs_find(nullptr);
    shim = *baseVfs;
    shim.zName = "zv-kill";
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + baseVfs->szOsFile;
    shim.xOpen = ShimOpen;
    sqlite3_vfs_register(&shim, 1);
}

// Every method passes through to the real file; write and sync count first. Version 2:
// no memory-mapped reads, which would bypass the shim.
void PatchForwards() {
    shimMethods = sqlite3_io_methods{};
    shimMethods.iVersion = 2;
    shimMethods.xWrite = ShimWrite;
    shimMethods.xSync = ShimSync;
    shimMethods.xClose = ShimClose;
    shimMethods.xRead = ShimRead;
    shimMethods.xTruncate = ShimTruncate;
    shimMethods.xFileSize = ShimFileSize;
    shimMethods.xLock = ShimLock;
    shimMethods.xUnlock = ShimUnlock;
    shimMethods.xCheckReservedLock = ShimCheckReservedLock;
    shimMethods.xFileControl = ShimFileControl;
    shimMethods.xSectorSize = ShimSectorSize;
    shimMethods.xDeviceCharacteristics = ShimDeviceCharacteristics;
    shimMethods.xShmMap = ShimShmMap;
    shimMethods.xShmLock = ShimShmLock;
    shimMethods.xShmBarrier = ShimShmBarrier;
    shimMethods.xShmUnmap = ShimShmUnmap;
}

// ---- the player ----

// Plays until killed (or, with a limit, for `saves` coin changes, then exits 0).
[[noreturn]] void Play(const std::string& path, int fd, long saves) {
    engine::Log::ClearSinks();
    engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    std::string error;
    auto sqlite = platform::SqliteStore::Open(path, &error);
    if (!sqlite) {
        std::fprintf(stderr, "child: %s\n", error.c_str());
        ::_exit(3);
    }
    auto store = std::make_shared<JournalStore>(std::move(sqlite), fd);
    auto clock = std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10));
    engine::Runtime rt;
    rt.SetStore(store);
    rt.SetClock(clock);
    scene::BuildGameScene(rt);
    rt.Boot();
    if (::write(fd, "R\n", 2) != 2) ::_exit(4);
    for (long frame = 0, done = 0;; ++frame) {
        clock->Advance(1.f / 60);
        rt.Step(1.f / 60);
        for (int k = 0; k < 3; ++k) {
            Lvl::LV->currentExp += 1 + frame % 5;
            Income::I->ChangeCoins(1 + static_cast<double>(frame % 7));
            if (saves >= 0 && ++done >= saves) ::_exit(0);
        }
    }
}

struct Journal {
    std::string landed, landing;  // digests
    bool ready = false;
};

Journal ReadJournal(int fd) {
    Journal j;
    std::string buffer;
    char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t pos = 0;
    for (std::size_t end; (end = buffer.find('\n', pos)) != std::string::npos; pos = end + 1) {
        const std::string line = buffer.substr(pos, end - pos);
        if (line == "R") j.ready = true;
        if (line.size() > 2 && line[0] == 'A') j.landing = line.substr(2);
        if (line.size() > 2 && line[0] == 'C') {
            j.landed = line.substr(2);
            j.landing.clear();
        }
    }
    return j;
}

void Seed(const std::string& path) {
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    auto store = platform::SqliteStore::Open(path);
    store->SetString("Save", "0=0=0=1,");
    store->SetString("Products", "0,");
    store->SetString("Workers", "0,");
    store->SetString("Walls", "0,");
    store->SetInt("Lvl", 1);
    store->SetString("Exp", "0");
    store->SetInt("TutorialStep", 5);
}

// Opens what the dead player left and checks it; empty when it holds.
std::string Verify(const std::string& path, const Journal& j, const std::string& before) {
    std::string error;
    auto store = platform::SqliteStore::Open(path, &error);
    if (!store) return "the save does not open: " + error;
    const std::string found = Digest(*store);
    const std::string landed = j.landed.empty() ? before : j.landed;
    if (found != landed && found != j.landing)
        return "the save holds neither the last landed state nor the landing one (" + found + " vs " + landed + "/" +
               j.landing + ")";
    // And it loads into a game that plays on.
    std::shared_ptr<engine::Store> shared(std::move(store));
    const long faults = engine::guardedFaults;
    {
        engine::Runtime rt;
        rt.SetStore(shared);
        rt.SetClock(std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 24, 10)));
        scene::BuildGameScene(rt);
        rt.Boot();
        for (int i = 0; i < 30; ++i) rt.Step(1.f / 60);
        const double coins = GameManager::GM->coins;
        if (GameManager::GM->openFloors != 1) return "the loaded game has " + std::to_string(GameManager::GM->openFloors) + " floors";
        if (!std::isfinite(coins) || coins < 0) return "the loaded game has " + std::to_string(coins) + " coins";
    }
    if (engine::guardedFaults != faults) return "a fault while the loaded game played";
    return "";
}

struct Outcome {
    int killedMidSave = 0;  // a commit was landing when the player died
    int clean = 0;
    bool finished = false;  // the last player ended by itself, not killed
};

// One child: plays, dies (by the parent's kill after `delayMs`, or by the fault shim),
// and the parent checks the file. `saves` >= 0 ends the child by itself after that many.
bool RunOnce(const std::string& path, int delayMs, long faultAt, long saves, Outcome& out, std::string& why) {
    std::string before;
    {
        auto s = platform::SqliteStore::Open(path);
        if (!s) {
            why = "the save does not open before the run";
            return false;
        }
        before = Digest(*s);
    }
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        killAt = faultAt;
        ioCount = 0;
        Play(path, fds[1], saves);
    }
    ::close(fds[1]);
    if (delayMs >= 0) {
        // Wait for the player to be up, then let it play for delayMs.
        char c[2];
        if (::read(fds[0], c, 2) != 2) {
            why = "the player ended before it was ready";
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        }
        ::kill(child, SIGKILL);
    }
    Journal j = ReadJournal(fds[0]);
    if (delayMs >= 0) j.ready = true;  // its "R" was read above
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    out.finished = !killed;
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        why = "the player failed with status " + std::to_string(status);
        return false;
    }
    if (!j.landing.empty()) ++out.killedMidSave;
    else ++out.clean;
    why = Verify(path, j, before);
    return why.empty();
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 0, seed = 1, faultSaves = -1;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--runs") runs = std::atol(next().c_str());
        else if (a == "--seed") seed = std::atol(next().c_str());
        else if (a == "--dir") dir = next();
        else if (a == "--faults") faultSaves = 20;
        else if (a == "--saves") faultSaves = std::atol(next().c_str());
        else {
            std::fprintf(stderr, "usage: zv-killtest --runs N [--seed S] [--dir D] | --faults [--saves K]\n");
            return 2;
        }
    }
    platform::InstallPosixFiles();
    engine::Log::ClearSinks();
    engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    art::BuildLibrary();  // drawn once; every player inherits it
    InstallFaultVfs();
    PatchForwards();
    if (dir.empty()) {
        char pattern[] = "/tmp/zv-kill-XXXXXX";
        if (!::mkdtemp(pattern)) return 2;
        dir = pattern;
    }
    fs::create_directories(dir);
    const std::string path = dir + "/save.db";
    Seed(path);

    Outcome out;
    int failures = 0;
    std::mt19937 random(static_cast<unsigned>(seed));
    for (long r = 0; r < runs; ++r) {
        // Random moments from the first save on to a few seconds of play.
        const int delay = std::uniform_int_distribution<int>(0, 300)(random);
        std::string why;
        if (!RunOnce(path, delay, -1, -1, out, why)) {
            std::printf("kill %ld (after %d ms): %s\n", r + 1, delay, why.c_str());
            ++failures;
            Seed(path);
        }
    }
    if (runs > 0)
        std::printf("%ld random kills: %ld held, %d failed; %d landed inside a save, %d between saves\n", runs,
                    runs - failures, failures, out.killedMidSave, out.clean);

    long faultRuns = 0;
    if (faultSaves >= 0) {
        // Kill at the 1st, 2nd, ... write or sync until a player meets no k-th one and
        // finishes its saves: then every write and sync has been a kill point once.
        Outcome faults;
        int faultFailures = 0;
        for (long k = 1; k < 100000; ++k) {
            Seed(path);
            std::string why;
            const bool held = RunOnce(path, -1, k, faultSaves, faults, why);
            ++faultRuns;
            if (!held) {
                std::printf("kill at write or sync %ld: %s\n", k, why.c_str());
                ++faultFailures;
            }
            if (faults.finished) break;
        }
        std::printf("kills at each of the %ld writes and syncs of %ld saves: %ld held, %d failed; %d inside a save\n",
                    faultRuns - 1, faultSaves, faultRuns - faultFailures, faultFailures, faults.killedMidSave);
        failures += faultFailures;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("%ld passed, %d failed\n", runs + faultRuns - failures, failures);
    return failures == 0 ? 0 : 1;
}
