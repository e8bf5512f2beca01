#pragma once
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

// Stands in for the Android activity the game's ad/pay bridge talks to: it answers
// methods by name and records every call with its arguments.
class SimulatedActivity : public engine::JavaObject {
public:
    std::optional<std::string> Call(const std::string& method, const std::vector<engine::JavaArg>& args) override;

    std::string channel = "xiaomi";
    // complete | close | fail | none: how show requests are answered.
    std::string policy = "complete";
    std::vector<SdkCall> calls;

    nlohmann::json CallsJson() const;
};

class SimulatedBridge : public engine::JavaBridge {
public:
    SimulatedBridge() : activity_(std::make_shared<SimulatedActivity>()) {}
    std::shared_ptr<engine::JavaObject> CurrentActivity() override { return activity_; }
    SimulatedActivity& activity() { return *activity_; }

private:
    std::shared_ptr<SimulatedActivity> activity_;
};

}  // namespace sdk
