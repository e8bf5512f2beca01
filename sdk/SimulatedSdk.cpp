#include "sdk/SimulatedSdk.h"

#include "engine/Runtime.h"

namespace sdk {

std::optional<std::string> SimulatedActivity::Call(const std::string& method, const std::vector<engine::JavaArg>& args) {
    calls.push_back({method, args, engine::Runtime::HasCurrent() ? engine::Time::frameCount() : 0});
    if (method == "getChannel") return channel;
    return std::nullopt;
}

nlohmann::json SimulatedActivity::CallsJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const SdkCall& c : calls) {
        nlohmann::json args = nlohmann::json::array();
        for (const engine::JavaArg& a : c.args) std::visit([&](const auto& v) { args.push_back(v); }, a);
        out.push_back({{"method", c.method}, {"args", args}, {"frame", c.frame}});
    }
    return out;
}

}  // namespace sdk
