#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"

namespace engine {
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
};

// One game session: the runtime with its services, the scene built into it, and the
// store that outlives restarts.
class Session {
public:
    explicit Session(SessionOptions options);
    ~Session();

    // Opens "memory", a path, or (empty) the default save; null with a message on failure.
    static std::shared_ptr<engine::Store> OpenStore(const std::string& spec, std::string& error);
    static std::string DefaultStorePath();
    static bool ValidSdkPolicy(const std::string& policy);

    engine::Runtime& runtime() { return *runtime_; }
    engine::Store& store() { return *store_; }
    // Null when the session runs on the real clock.
    engine::FakeClock* fakeClock() { return fakeClock_.get(); }
    sdk::SimulatedBridge& sdk() { return *sdk_; }
    const sdk::SimulatedBridge& sdk() const { return *sdk_; }
    const SessionOptions& options() const { return options_; }
    void SetSeed(std::uint64_t seed);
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
    const std::deque<std::string>& logLines() const { return log_; }
    bool verbose = false;

private:
    void MakeRuntime();

    SessionOptions options_;
    std::shared_ptr<engine::Store> store_;
    std::shared_ptr<engine::FakeClock> fakeClock_;
    std::shared_ptr<engine::Clock> clock_;
    std::shared_ptr<sdk::SimulatedBridge> sdk_;
    std::shared_ptr<engine::NotificationScheduler> notifications_;  // outlives restarts, like a device's
    std::unique_ptr<engine::Runtime> runtime_;
    std::deque<std::string> log_;
    int logSink_ = -1;
    bool started_ = false;
};

}  // namespace host
