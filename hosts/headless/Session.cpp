/*
 * Keeps the services of a headless game alive (store, clock, simulated SDK, notifications) and
 * sets a replaceable runtime on top of them. The constructor opens the services and then makes the
 * first runtime; a restart swaps the runtime alone, so saved data and clock time carry over. A
 * step starts the game if needed, moves the fake clock, pumps the SDK and then advances the
 * runtime.
 */
#include "hosts/headless/Session.h"

#include <filesystem>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Random.h"
#include "engine/SqliteStore.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "hosts/headless/Dump.h"
#include "hosts/headless/StoredNotifications.h"
#include "scene/GameScene.h"
#include "sdk/SimulatedSdk.h"

namespace host {

namespace {
constexpr std::size_t kMaxLogLines = 2000;
// Where a fresh headless clock starts: fixed, so every run repeats.
constexpr const char* kDefaultStart = "2026-01-01T09:00:00Z";
}  // namespace

std::string Session::DefaultStorePath() {
    return (std::filesystem::path(engine::DefaultDataDir()) / "save.db").string();
}

std::shared_ptr<engine::Store> Session::OpenStore(const std::string& spec, std::string& error) {
    if (spec == "memory") return std::make_shared<engine::MemoryStore>();
    std::string path = spec.empty() ? DefaultStorePath() : spec;
    std::string why;
    std::shared_ptr<engine::Store> s(engine::SqliteStore::Open(path, &why));
    if (!s) error = "cannot open the store " + path + ": " + why;
    return s;
}

bool Session::ValidSdkPolicy(const std::string& p) { return sdk::SimulatedActivity::ValidPolicy(p); }

Session::Session(SessionOptions options) : options_(std::move(options)) {
    std::string error;
    store_ = OpenStore(options_.store, error);
    // The destructor does not run when a constructor throws; at this point no log sink is
    // registered yet, so none is left behind.
    if (!store_) throw std::runtime_error(error);
    if (options_.realClock) {
        clock_ = std::make_shared<engine::SystemClock>();
    } else {
        fakeClock_ = std::make_shared<engine::FakeClock>();
        // Dereferenced unchecked, so kDefaultStart has to stay a parsable ISO 8601 time.
        fakeClock_->Set(*engine::DateTime::ParseIso8601(kDefaultStart));
        clock_ = fakeClock_;
    }
    sdk_ = std::make_shared<sdk::SimulatedBridge>();
    notifications_ = std::make_shared<StoredNotifications>(store_);
    sdk_->activity().policy = options_.sdkAuto;
    // The SDK's exit flow ends in the app quitting.
    sdk_->activity().onQuitGame = [this] {
        if (runtime_) runtime_->Quit();
    };
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
        static const char* names[] = {"info", "warning", "error"};
        // The level is the index into names, so its values must keep to that order.
        std::string text = std::string("[") + names[static_cast<int>(level)] + "] " + line;
        if (verbose) std::fprintf(stderr, "%s\n", text.c_str());
        // Dropping the oldest line first keeps the buffer at kMaxLogLines or fewer.
        if (log_.size() >= kMaxLogLines) log_.pop_front();
        log_.push_back(std::move(text));
    });
    MakeRuntime();
}

Session::~Session() {
    // The runtime goes first so that what it logs while closing still reaches the sink, which
    // captures this and must not outlive the session.
    runtime_.reset();
    engine::Log::RemoveSink(logSink_);
}

void Session::MakeRuntime() {
    // Without this reset the new runtime would be built while the old one still exists.
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->SetStore(store_);
    runtime_->SetClock(clock_);
    runtime_->SetJava(sdk_);
    runtime_->SetNotifications(notifications_);
    runtime_->random().Seed(options_.seed);
    started_ = false;
    if (onNewRuntime) onNewRuntime(*runtime_);
}

void Session::SetSeed(std::uint64_t seed) {
    // Stored as well as applied, so a restart seeds the next runtime with the same number.
    options_.seed = seed;
    runtime_->random().Seed(seed);
}

void Session::SetSdkPolicy(const std::string& policy) {
    options_.sdkAuto = policy;
    sdk_->activity().policy = policy;
}

void Session::Start() {
    if (started_) return;
    started_ = true;
    runtime_->MakeCurrent();
    scene::BuildGameScene(*runtime_);
    runtime_->Boot();
}

void Session::Restart() {
    MakeRuntime();
    Start();
}

void Session::Step(float dt) {
    if (!started_) Start();
    // The wall clock moves with the frames.
    if (fakeClock_) fakeClock_->Advance(dt);
    runtime_->MakeCurrent();
    sdk_->activity().Pump();
    runtime_->Step(dt);
}

nlohmann::json Session::Dump() const { return DumpSession(*this); }

}  // namespace host
