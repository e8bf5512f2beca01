/*
 * Holds everything a running game needs from its host and drives it frame by frame. The store,
 * clock, SDK bridge, notifications and clipboard belong to the session and outlive a restart,
 * while the runtime is thrown away and built anew with the same parts attached. The constructor
 * opens the save and makes the first runtime, Start builds the scene, and Step starts the game if
 * needed, then advances it. Requests that replace the runtime wait until its frame has returned. A
 * damaged save is left in place and the game runs in memory until the player asks for a new one.
 */
#include "hosts/core/Session.h"

#include <filesystem>

#include "engine/Audio.h"
#include "engine/Clipboard.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Random.h"
#include "platform/PortableFiles.h"
#include "platform/PosixFiles.h"
#ifndef ZV_NO_SQLITE
#include "platform/SqliteStore.h"
#endif
#include "engine/Store.h"
#include "engine/UI.h"
#include "hosts/core/Dump.h"
#include "hosts/core/StoredNotifications.h"
#include "scene/GameScene.h"
#include "scene/Recovery.h"
#include "sdk/SimulatedSdk.h"

namespace host {

namespace {
// The log kept in memory drops its oldest line once this many are held, so a long run doesn't grow
// without end.
constexpr std::size_t kMaxLogLines = 2000;
// Where a fresh headless clock starts: fixed, so every run repeats.
constexpr const char* kDefaultStart = "2026-01-01T09:00:00Z";
}  // namespace

#ifdef ZV_NO_SQLITE
// A build without SQLite (the browser's) runs the headless session on memory only.
std::string Session::DefaultStorePath() { return "memory"; }

std::shared_ptr<engine::Store> Session::OpenStore(const std::string& spec, std::string& error, bool* damaged) {
    if (damaged) *damaged = false;
    if (spec == "memory" || spec.empty()) return std::make_shared<engine::MemoryStore>();
    error = "cannot open the store " + spec + ": this build keeps saves in memory only";
    return nullptr;
}
#else
std::string Session::DefaultStorePath() {
    platform::InstallPosixFiles();
    return (std::filesystem::path(platform::StoreFiles().DataDir(kAppFolder)) / "save.db").string();
}

// Returns null and sets error when the file can't be opened; damaged then tells an unreadable save
// from other failures. An empty spec means the default path, and the word memory touches no file.
std::shared_ptr<engine::Store> Session::OpenStore(const std::string& spec, std::string& error, bool* damaged) {
    if (damaged) *damaged = false;
    if (spec == "memory") return std::make_shared<engine::MemoryStore>();
    platform::InstallPosixFiles();
    std::string path = spec.empty() ? DefaultStorePath() : spec;
    std::string why;
    std::shared_ptr<engine::Store> s(platform::SqliteStore::Open(path, &why, damaged));
    if (!s) error = why;
    return s;
}
#endif

// Renames a save and its side files as one unit: either all of them move or those already moved
// are put back. Nothing at the path counts as success, so callers needn't check first.
bool Session::MoveAside(const std::string& path, const std::string& aside, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Looks at a link itself and not at its target, so a link to nothing still counts as present,
    // and it is the link that is renamed.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return true;
    if (fs::is_directory(st)) {
        error = "'" + path + "' is a folder, not a save";
        return false;
    }
    // The side files go first: a new file must never meet the old one's log.
    std::vector<std::string> moved;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!fs::exists(fs::symlink_status(path + suffix, ec))) {
            // Looking up a missing file can leave an error in ec, and the test after the loop
            // would take it for a failed rename.
            ec.clear();
            continue;
        }
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) break;
        moved.push_back(suffix);
    }
    if (!ec) fs::rename(path, aside, ec);
    if (ec) {
        // The message is built before the files are put back, because those renames overwrite ec.
        // If -wal moved and -shm did not, -wal returns to its old name here.
        error = "cannot move '" + path + "' aside to '" + aside + "': " + ec.message();
        for (const std::string& suffix : moved) fs::rename(aside + suffix, path + suffix, ec);
        return false;
    }
    return true;
}

// Builds a free name from the path, the reason and the session's time, with dashes and colons
// taken out. A time of 2026-01-01T09:00:00Z makes save.db into save.db.damaged-20260101T090000Z.
std::string Session::AsideName(const std::string& path, const std::string& why) const {
    std::string stamp;
    for (char c : clock_->NowUtc().ToIso8601())
        if (c != '-' && c != ':') stamp += c;
    std::string name = path + "." + why + "-" + stamp;
    std::error_code ec;
    // The fake clock starts at the same moment in each run, so the same name comes up again; -2,
    // -3 and so on keep earlier copies from being overwritten.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
        name = path + "." + why + "-" + stamp + "-" + std::to_string(n);
    return name;
}

bool Session::ValidSdkPolicy(const std::string& p) { return sdk::SimulatedActivity::ValidPolicy(p); }

// The clock has to be set first, as AsideName reads it, and the reset has to come before the store
// is opened, as it moves the file.
Session::Session(SessionOptions options) : options_(std::move(options)) {
    if (options_.realClock) {
        clock_ = std::make_shared<engine::SystemClock>();
    } else {
        fakeClock_ = std::make_shared<engine::FakeClock>();
        fakeClock_->Set(*engine::DateTime::ParseIso8601(kDefaultStart));
        clock_ = fakeClock_;
    }
    std::string error;
    // Stays empty for a store in memory, which leaves a reset with nothing to move.
    if (options_.store != "memory") storePath_ = options_.store.empty() ? DefaultStorePath() : options_.store;
    if (options_.reset && !storePath_.empty()) {
        const std::string aside = AsideName(storePath_, "before-reset");
        // Asked before the move, since MoveAside also succeeds when there was no save, and then
        // there is no old one to report.
        const bool existed = std::filesystem::exists(std::filesystem::symlink_status(storePath_));
        if (!MoveAside(storePath_, aside, error)) throw std::runtime_error("--reset: " + error);
        if (existed) notices_.push_back("new game; the old save is kept as " + aside);
    }
    bool damaged = false;
    store_ = options_.storeInstance ? options_.storeInstance : OpenStore(options_.store, error, &damaged);
    if (!store_ && damaged) {
        // The game still starts, on a store in memory, and offers a new game.
        damaged_ = true;
        // Chosen once, so the notice, the panel in the game and the later move all give the same
        // name.
        damagedAside_ = AsideName(storePath_, "damaged");
        notices_.push_back(error + ". The save cannot be read: the game offers a new game and keeps the damaged "
                                   "file as " + damagedAside_ + " (--reset does the same).");
        store_ = std::make_shared<engine::MemoryStore>();
    }
    if (!store_) throw std::runtime_error(error);
    sdk_ = std::make_shared<sdk::SimulatedBridge>();
    notifications_ = std::make_shared<StoredNotifications>(store_);
    clipboard_ = std::make_shared<engine::MemoryClipboard>();
    sdk_->activity().policy = options_.sdkAuto;
    // The SDK's exit flow ends in the app quitting.
    sdk_->activity().onQuitGame = [this] {
        // Reads runtime_ when called, so it reaches whichever runtime is current then; the pointer
        // is null while one is being replaced.
        if (runtime_) runtime_->Quit();
    };
    // The sink captures this, so the destructor has to remove it. It is added after the throws
    // above because a constructor that throws never runs its destructor.
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
        static const char* names[] = {"info", "warning", "error"};
        std::string text = std::string("[") + names[static_cast<int>(level)] + "] " + line;
        if (verbose) std::fprintf(stderr, "%s\n", text.c_str());
        if (log_.size() >= kMaxLogLines) log_.pop_front();
        log_.push_back(std::move(text));
    });
    MakeRuntime();
}

Session::~Session() {
    // The runtime goes while the sink is still in place, so lines logged during its destruction
    // still have a live log to go to.
    runtime_.reset();
    engine::Log::RemoveSink(logSink_);
}

void Session::MakeRuntime() {
    // Destroys the old runtime before the new one exists, so the two never overlap.
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->SetStore(store_);
    runtime_->SetClock(clock_);
    runtime_->SetJava(sdk_);
    runtime_->SetNotifications(notifications_);
    runtime_->SetClipboard(clipboard_);
    // Seeds each new runtime with the same stored value, so a restart begins the same random
    // sequence.
    runtime_->random().Seed(options_.seed);
    started_ = false;
    // Called once the parts are attached but before the scene is built, so the callback can still
    // add to the runtime.
    if (onNewRuntime) onNewRuntime(*runtime_);
}

void Session::SetClipboard(std::shared_ptr<engine::Clipboard> clipboard) {
    if (!clipboard) return;
    // Kept in the session as well as handed to the runtime; otherwise the next restart would bring
    // back the old clipboard.
    clipboard_ = std::move(clipboard);
    runtime_->SetClipboard(clipboard_);
}

void Session::SetSeed(std::uint64_t seed) {
    options_.seed = seed;
    runtime_->random().Seed(seed);
}

void Session::SetSdkPolicy(const std::string& policy) {
    options_.sdkAuto = policy;
    sdk_->activity().policy = policy;
}

void Session::Start() {
    if (started_) return;
    // Set before the boot, so a call to Start from within it returns at once instead of building a
    // second scene.
    started_ = true;
    runtime_->MakeCurrent();
    scene::BuildGameScene(*runtime_);
    runtime_->Boot();
    if (damaged_) {
        // The first callback only raises a flag, which Step reads after the frame: starting over
        // at once would destroy the runtime whose panel is making the call.
        scene::ShowDamagedSavePanel(
            *runtime_, std::filesystem::path(damagedAside_).filename().string(), [this] { startOverAsked_ = true; },
            [this] { runtime_->Quit(); });
    }
}

// Out of the frame that asked for it: the runtime is replaced.
void Session::StartOver() {
    // Cleared first, so a refused attempt is not repeated on every frame; the player has to ask
    // again.
    startOverAsked_ = false;
    const std::string aside = damagedAside_;
    std::string error;
    std::shared_ptr<engine::Store> fresh;
    // A new store is opened only after the damaged file has moved away. If either step fails,
    // fresh stays null and the store in memory remains in use.
    if (MoveAside(storePath_, aside, error)) fresh = OpenStore(storePath_, error);
    if (!fresh) {
        // The panel stays; the game goes on in memory.
        engine::Log::Error("new game refused: " + error);
        return;
    }
    store_ = std::move(fresh);
    damaged_ = false;
    // The old object was built on the store in memory, so it is replaced before Restart hands it
    // to the new runtime.
    notifications_ = std::make_shared<StoredNotifications>(store_);
    engine::Log::Warning("new game; the damaged save is kept as " + aside);
    notices_.push_back("new game; the damaged save is kept as " + aside);
    Restart();
}

void Session::Restart() {
    // Drops what the SDK still had waiting for the old game, so it isn't delivered to the new one.
    sdk_->activity().DropPending();
    MakeRuntime();
    Start();
}

void Session::Step(float dt) {
    // Comes before the clock moves, so the game boots at the time that was set and not one frame
    // later.
    if (!started_) Start();
    // The wall clock moves with the frames.
    if (fakeClock_) fakeClock_->Advance(dt);
    runtime_->MakeCurrent();
    sdk_->activity().Pump();
    if (beforeFrame) beforeFrame(*runtime_);
    runtime_->Step(dt);
    // Runs after the runtime's own step has returned, as both branches destroy it. StartOver comes
    // first and restarts by itself when it succeeds.
    if (startOverAsked_) StartOver();
    else if (runtime_->restartRequested) Restart();
}

nlohmann::json Session::Dump() const { return DumpSession(*this); }

}  // namespace host
