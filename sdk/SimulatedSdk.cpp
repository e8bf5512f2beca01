/*
 * Answers the game's calls by method name and turns ad and pay requests into delayed reports. Call
 * records the request and puts its reports in `pending_` with a frame countdown. Pump counts them
 * down and queues the due ones as messages for "SDKManager". Under the "ask" policy the host
 * decides a video's outcome through FinishVideo, which feeds the same queue.
 */
#include "sdk/SimulatedSdk.h"

#include "engine/Runtime.h"

namespace sdk {

namespace {

// A missing argument, or one of another type, reads as 0, so an odd call is still answered;
// TextArg does the same with empty text.
int IntArg(const std::vector<engine::JavaArg>& args, std::size_t i) {
    if (i < args.size())
        if (const int* v = std::get_if<int>(&args[i])) return *v;
    return 0;
}
std::string TextArg(const std::vector<engine::JavaArg>& args, std::size_t i) {
    if (i < args.size())
        if (const std::string* v = std::get_if<std::string>(&args[i])) return *v;
    return "";
}
}  // namespace

bool SimulatedActivity::ValidPolicy(const std::string& p) {
    return p == "complete" || p == "close" || p == "fail" || p == "none" || p == "ask";
}

void SimulatedActivity::Report(int afterFrames, const std::string& handler, int placement, const std::string& type) {
    nlohmann::json j{{"type", type}, {"param", std::to_string(placement)}, {"msg", ""}};
    pending_.push_back({afterFrames, handler, j.dump()});
}

std::optional<std::string> SimulatedActivity::Call(const std::string& method, const std::vector<engine::JavaArg>& args) {
    // Recorded before any branch, so calls that get no answer are listed too.
    calls.push_back({method, args, engine::Runtime::HasCurrent() ? engine::Time::frameCount() : 0});
    if (method == "getChannel") return channel;
    if (method == "getWaterFallSetting") return "";
    if (method == "showToast") {
        toasts.push_back(TextArg(args, 0));
        return std::nullopt;
    }
    if (method == "onQuitGame") {
        // The real SDK shows its exit dialog; ours leaves at once.
        if (onQuitGame) onQuitGame();
        return std::nullopt;
    }
    if (method == "pay") {
        nlohmann::json j{{"param", std::to_string(IntArg(args, 3))}, {"msg", TextArg(args, 0)}};
        if (policy == "complete" || policy == "ask") pending_.push_back({3, "paySuccess", j.dump()});
        else if (policy == "close") pending_.push_back({3, "payCancel", j.dump()});
        else if (policy == "fail") pending_.push_back({3, "payFailed", j.dump()});
        return std::nullopt;
    }

    int placement = IntArg(args, 0);
    bool rewarded = method == "showWaterFallRewardAd";
    bool shows = rewarded || method == "showWaterFallInterstitialAd" || method == "showWaterFallPatchAd" ||
                 method == "showWaterFallBannerAd" || method == "showWaterFallFloatIconAd";
    bool closesPatch = method == "closeWaterFallPatchAd";
    // The methods handled above are still answered under "none", except that a payment gets no
    // report.
    if (policy == "none" || (!shows && !closesPatch)) return std::nullopt;

    std::string type = rewarded ? "RewardVideo" : method.substr(4);
    if (closesPatch) {
        if (policy != "fail") Report(2, "onAdClose", placement, type);
        return std::nullopt;
    }
    if (policy == "fail") {
        Report(2, "onAdFailed", placement, type);
        return std::nullopt;
    }
    // Without a `presentVideo` hook, "ask" falls through and the video completes by itself.
    if (rewarded && policy == "ask" && presentVideo) {
        Report(1, "onAdShow", placement, type);
        presentVideo(placement);
        return std::nullopt;
    }
    Report(2, "onAdShow", placement, type);
    bool closes = rewarded || method == "showWaterFallInterstitialAd";
    if (rewarded && policy != "close") Report(4, "onAdComplete", placement, type);
    if (closes) Report(5, "onAdClose", placement, type);
    return std::nullopt;
}

void SimulatedActivity::FinishVideo(int placement, bool watched) {
    // Completion is due at the next Pump and the close one Pump later, so the reward comes first.
    if (watched) Report(0, "onAdComplete", placement, "RewardVideo");
    Report(1, "onAdClose", placement, "RewardVideo");
}

void SimulatedActivity::Pump() {
    if (!engine::Runtime::HasCurrent()) return;
    engine::Runtime& rt = engine::Runtime::Current();
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The count is tested before it is lowered: 0 goes out at the next Pump, 2 at the third.
        // Reports due together keep their queue order.
        if (it->framesLeft-- <= 0) {
            rt.QueueMessage("SDKManager", it->handler, it->json);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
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
