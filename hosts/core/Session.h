#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Guard.h"
#include "engine/Runtime.h"

namespace engine {
class Clipboard;
class NotificationScheduler;
class Store;
class FakeClock;
class Clock;
}  // namespace engine

namespace sdk {
class SimulatedBridge;
}

namespace host {

struct SessionOptions {
    // "memory", a file path, or empty for the save in the user's data folder.
    std::string store;
    std::uint64_t seed = 1;
    // complete | close | fail | none: how the simulated SDK answers a show request.
    std::string sdkAuto = "complete";
    // Desktop play uses the real clock; the headless runner a fake one that moves
    // with the frames, so runs repeat exactly.
    bool realClock = false;
    // A new game: the save file (damaged or not) is first moved aside, never deleted.
    bool reset = false;
    // A store the host opened itself (the page's localStorage); used instead of `store`.
    std::shared_ptr<engine::Store> storeInstance = nullptr;
};

// One game session: the runtime with its services, the scene built into it, and the
// store that outlives restarts.
class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();

    // Opens "memory", a path, or (empty) the default save; null with a message on failure,
    // and `damaged` set when the file is there but is no healthy database.
    static std::shared_ptr<engine::Store> OpenStore(const std::string& spec, std::string& error, bool* damaged = nullptr);
    // Renames the file at path and its side files to `aside` (nothing when path is absent).
    static bool MoveAside(const std::string& path, const std::string& aside, std::string& error);
    // save.db in the user's data folder for kAppFolder.
    static std::string DefaultStorePath();
    // The application's folder among the user's data folders.
    static constexpr const char* kAppFolder = "zarvello";
    static bool ValidSdkPolicy(const std::string& policy);

    engine::Runtime& runtime() { return *runtime_; }
    engine::Store& store() { return *store_; }
    // Null when the session runs on the real clock.
    engine::FakeClock* fakeClock() { return fakeClock_.get(); }
    sdk::SimulatedBridge& sdk() { return *sdk_; }
    const sdk::SimulatedBridge& sdk() const { return *sdk_; }
    const SessionOptions& options() const { return options_; }
    void SetSeed(std::uint64_t seed);
    // The clipboard every runtime of the session uses, like a device's it outlives
    // restarts; one in memory unless the host has a system clipboard.
    void SetClipboard(std::shared_ptr<engine::Clipboard> clipboard);
    void SetSdkPolicy(const std::string& policy);

    // Builds the scene and boots it (once).
    void Start();
    bool started() const { return started_; }
    // As if the process had been killed and started again: no quit notice, the same
    // store and clock, a fresh runtime and scene.
    void Restart();
    void Step(float dt);

    nlohmann::json Dump() const;
    // Runs for every runtime made after construction (a restart), before its scene is
    // built, so a host can attach its own services again.
    std::function<void(engine::Runtime&)> onNewRuntime;
    // Runs before every frame: a host with a real Java side hands over what Java sent.
    std::function<void(engine::Runtime&)> beforeFrame;
    const std::deque<std::string>& logLines() const { return log_; }
    // Faults the frames' guard contained since the session began, restarts included.
    long faults() const { return engine::guardedFaults - faultsBefore_; }
    bool verbose = false;
    // What a host tells the player on its command line: where an old save was kept, a
    // damaged save and what to do about it. Taken once.
    std::vector<std::string> TakeNotices() { return std::exchange(notices_, {}); }
    // True while the game runs without its save because the file is damaged (the game
    // shows the recovery panel).
    bool damagedSave() const { return damaged_; }

private:
    void MakeRuntime();
    // The name a file at path gets when it is moved aside, e.g. save.db.damaged-20261224T101500Z.
    std::string AsideName(const std::string& path, const std::string& why) const;
    void StartOver();

    SessionOptions options_;
    std::shared_ptr<engine::Store> store_;
    std::shared_ptr<engine::FakeClock> fakeClock_;
    std::shared_ptr<engine::Clock> clock_;
    std::shared_ptr<sdk::SimulatedBridge> sdk_;
    std::shared_ptr<engine::NotificationScheduler> notifications_;  // outlives restarts, like a device's
    std::shared_ptr<engine::Clipboard> clipboard_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::deque<std::string> log_;
    int logSink_ = -1;
    bool started_ = false;
    std::string storePath_;  // empty for a store in memory
    std::vector<std::string> notices_;
    bool damaged_ = false;
    std::string damagedAside_;  // where a new game will move the damaged file
    bool startOverAsked_ = false;
    long faultsBefore_ = engine::guardedFaults;
};

}  // namespace host
