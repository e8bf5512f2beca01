#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Bridge.h"

namespace sdk {

struct SdkCall {
    std::string method;
    std::vector<engine::JavaArg> args;
    int frame = 0;
};

// A report on its way back to the game.
struct PendingReport {
    int framesLeft;
    std::string handler;
    std::string json;
};

// Stands in for the Android activity the game's ad/pay bridge talks to: it answers
// methods by name, records every call with its arguments, and answers show requests
// with the reports a real SDK sends, a few frames later, by its policy:
//   complete  rewarded: show, complete, close; others: show, close
//   close     show, close (a video closed early: no reward)
//   fail      failed
//   none      silence
//   ask       rewarded videos go to `presentVideo` (a host's overlay), which answers
//             through FinishVideo; everything else as `complete`
class SimulatedActivity : public engine::JavaObject {
public:
    std::optional<std::string> Call(const std::string& method, const std::vector<engine::JavaArg>& args) override;

    std::string channel = "xiaomi";
    std::string policy = "complete";
    std::vector<SdkCall> calls;
    std::vector<std::string> toasts;

    // Host hooks.
    std::function<void(int placement)> presentVideo;
    std::function<void()> onQuitGame;
    // The overlay's answer: watched to the end or closed early.
    void FinishVideo(int placement, bool watched);

    // Hands due reports to the runtime's message channel; call once before each frame.
    void Pump();
    const std::deque<PendingReport>& pending() const { return pending_; }
    // The app's process ended: the SDK lives in it, so nothing it meant to report arrives.
    void DropPending() { pending_.clear(); }

    nlohmann::json CallsJson() const;
    static bool ValidPolicy(const std::string& p);

private:
    void Report(int afterFrames, const std::string& handler, int placement, const std::string& type);
    std::deque<PendingReport> pending_;
};

class SimulatedBridge : public engine::JavaBridge {
public:
    SimulatedBridge() : activity_(std::make_shared<SimulatedActivity>()) {}
    std::shared_ptr<engine::JavaObject> CurrentActivity() override { return activity_; }
    SimulatedActivity& activity() { return *activity_; }
    const SimulatedActivity& activity() const { return *activity_; }

private:
    std::shared_ptr<SimulatedActivity> activity_;
};

}  // namespace sdk
