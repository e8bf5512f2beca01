/*
 * Carries ad, payment and shell requests from the game to the Android activity, and turns the
 * SDK's text reports back into game actions. A request stores its callback in a map under the
 * placement number, then calls Java; a later report names the same placement and the matching
 * callback is looked up and run. Start has to fetch the activity first, since every Java call goes
 * through it and does nothing without one. Rewarded videos add a lock that admits one request at a
 * time and reopens on completion or by a timer. In demo mode ad requests never reach Java.
 */
#include "game/ads/AdsMgr.h"
#include "game/stats/Statistics.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Store.h"

namespace {

using engine::Log;

// A report as the log shows it: a report is the SDK's text, of any length, so the log
// keeps its first few hundred bytes and says how long it was.
std::string Clip(const std::string& text) {
    // Limit in bytes, not characters; a text of exactly 240 bytes is still shown whole.
    constexpr std::size_t kShown = 240;
    if (text.size() <= kShown) return text;
    // In a 300-byte text with a three-byte character at bytes 239 to 241, text[240] is a
    // continuation byte, so cut steps back to 239 and the whole character is dropped. The result
    // is 239 bytes followed by "... (300 bytes)". Reading text[cut] stays in bounds because the
    // size is above 240 here.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Reads the flat record of an SDK report; false for anything that is not a JSON
// object whose named members are texts.
bool ReadRecord(const std::string& message, std::initializer_list<std::pair<const char*, std::string*>> members) {
    // The false argument turns off exceptions: malformed JSON comes back as a discarded value,
    // which the next line refuses, so a bad report cannot throw out of a handler.
    nlohmann::json j = nlohmann::json::parse(message, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // Members are written one after another, so a refusal at a later one leaves the earlier ones
    // already filled in. Callers must not use the record when the result is false.
    for (auto& [name, out] : members) {
        auto it = j.find(name);
        // A missing member is no error: its target keeps the value it had.
        if (it == j.end()) continue;
        if (!it->is_string()) return false;
        *out = it->get<std::string>();
    }
    return true;
}

// The placement key of an advertisement report, or false when the message is to be ignored.
bool ReadPlacement(const std::string& message, CallBackJson& record, int& key) {
    if (!ReadRecord(message, {{"type", &record.type}, {"param", &record.param}, {"msg", &record.msg}})) {
        Log::Warning("SDK report ignored, not a record");
        return false;
    }
    // The placement travels as text: {"param":"7"} gives key 7, while {"param":7} was already
    // refused by ReadRecord because the member is a number.
    if (!engine::TryParseInt(record.param, key)) {
        Log::Warning("SDK report ignored, param is not a placement");
        return false;
    }
    return true;
}

}  // namespace

// Pairs each request type with a name for the log and the Java method that carries it out. A null
// method means there is nothing to call, and RequestAds stops after logging.
AdsTypeInfo DescribeAdsType(AdsType type) {
    switch (type) {
        case AdsType::Null: return {"Null", nullptr};
        case AdsType::ShowBanner: return {"ShowBanner", "showBanner"};
        case AdsType::CloseBanner: return {"CloseBanner", "closeBanner"};
        case AdsType::ShowNativeBanner: return {"ShowNativeBanner", "showNativeBanner"};
        case AdsType::CloseNativeBanner: return {"CloseNativeBanner", "closeNativeBanner"};
        case AdsType::ShowInterstitialAd: return {"ShowInterstitialAd", "showInterstitialAd"};
        case AdsType::ShowReward: return {"ShowReward", "showRewardVideo"};
        case AdsType::ShowFullScreenVideo: return {"ShowFullScreenVideo", "showFullVideo"};
        case AdsType::ShowNativeInterstitialAd: return {"ShowNativeInterstitialAd", "showNativeInterstitialAd"};
        case AdsType::ShowSplashAd: return {"ShowSplashAd", "showSplashAd"};
        case AdsType::ShowMultipleNativeInterstitialAd: return {"ShowMultipleNativeInterstitialAd", "showMultipleNativeInterstitialAd"};
        case AdsType::ShowNativePatch: return {"ShowNativePatch", "showNativePatch"};
        case AdsType::CloseNativePatch: return {"CloseNativePatch", "closeNativePatch"};
        case AdsType::ShowWaterFallBanner: return {"ShowWaterFallBanner", "showWaterFallBannerAd"};
        case AdsType::CloseWaterFallBanner: return {"CloseWaterFallBanner", "closeWaterFallBannerAd"};
        case AdsType::ShowWaterFallInterstitialAd: return {"ShowWaterFallInterstitialAd", "showWaterFallInterstitialAd"};
        case AdsType::ShowWaterFallReward: return {"ShowWaterFallReward", "showWaterFallRewardAd"};
        case AdsType::ShowWaterFallPatch: return {"ShowWaterFallPatch", "showWaterFallPatchAd"};
        case AdsType::CloseWaterFallPatch: return {"CloseWaterFallPatch", "closeWaterFallPatchAd"};
        case AdsType::ShowWaterFallFloatIconAd: return {"ShowWaterFallFloatIconAd", "showWaterFallFloatIconAd"};
        case AdsType::CloseWaterFallFloatIconAd: return {"CloseWaterFallFloatIconAd", "closeWaterFallFloatIconAd"};
    }
    // Reached by a value that no case names, such as a number cast to the enum; the null method
    // keeps it from reaching Java.
    return {"(unknown)", nullptr};
}

// Each handler captures this, so the table must not outlive the component.
AdsMgr::AdsMgr() {
    // The explicit table of what the SDK may call: nothing else is reachable by name.
    RegisterHandler("onAdReady", [this](const std::string& m) { onAdReady(m); });
    RegisterHandler("onAdShow", [this](const std::string& m) { onAdShow(m); });
    RegisterHandler("onAdClick", [this](const std::string& m) { onAdClick(m); });
    RegisterHandler("onAdClose", [this](const std::string& m) { onAdClose(m); });
    RegisterHandler("onAdFailed", [this](const std::string& m) { onAdFailed(m); });
    RegisterHandler("onAdComplete", [this](const std::string& m) { onAdComplete(m); });
    RegisterHandler("paySuccess", [this](const std::string& m) { paySuccess(m); });
    RegisterHandler("payFailed", [this](const std::string& m) { payFailed(m); });
    RegisterHandler("payCancel", [this](const std::string& m) { payCancel(m); });
}

// ---- start-up ----

void AdsMgr::Awake() {
    isReadPanel = true;
    // The first instance keeps ins. A later one destroys its own object and returns before the
    // renaming below, so it does not take the name the reports are addressed to.
    if (AdsMgr* existing = ins.get(); existing && existing != this) {
        gameObject()->scene().Destroy(gameObject());
        return;
    }
    ins = this;
    // The SDK addresses its reports to this name.
    gameObject()->name = "SDKManager";
}

// The order matters: GetChannel goes through ao, and without an activity it returns an empty text,
// so the placement set-up below is skipped.
void AdsMgr::Start() {
    if (isDemoAPK) return;
    isEditor = false;
    engine::Runtime& rt = engine::Runtime::Current();
    ac = rt.java();
    ao = ac ? ac->CurrentActivity() : nullptr;
    channel = GetChannel();
    if (!isEditor && channel == "xiaomi") {
        InitializeAds("initWaterFallBannerAd", "Banner1", "", m_BannerAdParam1, -1);
        InitializeAds("initWaterFallPatchAd", "Patch1", "", m_PatchAdParam1, -1);
        InitializeAds("initWaterFallRewardAd", "RewardVideo1", "", m_RewardVideoAdParam, -1);
        InitializeAds("initWaterFallFloatIconAd", "Float", "", m_FloatIconAdParam, -1);
        InitializeAds("initWaterFallInterstitialAd", "Insert1", "", m_InterstitialAdParam, -1);
        // The float icon and the first banner are requested three seconds after the set-up calls
        // above, not together with them.
        StartCoroutine(CorAction([this] { RequreFloatIcon(); }, 3));
    }
}

void AdsMgr::Update() {
    if (isDemoAPK) return;
    if (isUpdateToQuit && engine::Input::GetKeyDown(engine::KeyCode::Escape)) Quit();
    if (isEditor) {
        // The scale is read once per frame and the keys are tested in turn, so the last one held
        // wins: at scale 3 with A and D pressed in one frame, A sets 4 and then D sets 2.
        float scale = engine::Time::timeScale();
        if (engine::Input::GetKeyDown(engine::KeyCode::A)) engine::Time::SetTimeScale(scale + 1);
        if (engine::Input::GetKeyDown(engine::KeyCode::D)) engine::Time::SetTimeScale(scale - 1);
        if (engine::Input::GetKeyDown(engine::KeyCode::S)) engine::Time::SetTimeScale(1);
    }
}

// ---- requests ----

void AdsMgr::RequestAds(AdsType Type, int param) {
    if (isDemoAPK) return;
    AdsTypeInfo info = DescribeAdsType(Type);
    // Logged before the checks below, so a request shows in the log even when there is no activity
    // to receive it.
    Log::Info(std::string("RequestAds ") + info.name + " " + std::to_string(param));
    if (isEditor || !ao || !info.javaMethod) return;
    // The splash method takes no arguments, so param appears only in the log for this type.
    if (Type == AdsType::ShowSplashAd) CallJava(info.javaMethod, {});
    else CallJava(info.javaMethod, {param});
}

// The callback runs when the video completes, or at once in demo mode and in the editor. A request
// made while the lock is closed is dropped and its callback never runs, so callers cannot count on
// being answered.
void AdsMgr::RequestRewardVideoAd(Action onCompleteCallBack) {
    if (isDemoAPK) {
        if (onCompleteCallBack) onCompleteCallBack();
        return;
    }
    if (!isRequestAble) {
        Log::Info("rewarded video request dropped: one is outstanding");
        return;
    }
    isRequestAble = false;
    // isRunning keeps a second timer from starting while one is still waiting.
    if (!isRunning) StartCoroutine(ReleaseRequestLock());
    // The lock reopens only after the callback returns, so a request made from inside the callback
    // is normally dropped. The lambda holds its own copy of the callback, because it runs long
    // after this method has returned.
    Action complete = [this, onCompleteCallBack] {
        if (onCompleteCallBack) onCompleteCallBack();
        isRequestAble = true;
    };
    if (!isEditor) {
        // Stored before the Java call, so that a report finds it however early it comes. A newer
        // request replaces an unanswered one under the same key, so at most one reward waits for
        // this placement.
        onAdCompleteDic[m_RewardVideoAdParam] = complete;
        RequestAds(AdsType::ShowWaterFallReward, m_RewardVideoAdParam);
    } else {
        complete();
    }
}

// Reopens the lock ten seconds after the timer started, even when the SDK never answers. Close and
// failure reports do not touch the lock, so after those this timer is what lets the player ask
// again.
engine::Routine AdsMgr::ReleaseRequestLock() {
    isRunning = true;
    co_await engine::WaitForSeconds{10};
    isRequestAble = true;
    isRunning = false;
}

// onClose is stored for both failure and close, so the caller's flow goes on whether or not an ad
// was shown. In demo mode and in the editor it runs at once, without onShow.
void AdsMgr::RegisterInterstitial(int placement, Action onShow, Action onClose) {
    if (isDemoAPK || isEditor) {
        if (onClose) onClose();
        return;
    }
    onAdFailedDic[placement] = onClose;
    onAdCloseDic[placement] = onClose;
    // A null onShow leaves the placement's earlier show action in place, whereas onClose is
    // overwritten even when null.
    if (onShow) onAdShowDic[placement] = onShow;
    RequestAds(AdsType::ShowWaterFallInterstitialAd, placement);
}

void AdsMgr::RequestNativeInterstitialAd(Action onClose) { RegisterInterstitial(m_InterstitialAdParam, nullptr, std::move(onClose)); }
void AdsMgr::RequestNativeInterstitialAd2(Action onShow, Action onClose) {
    RegisterInterstitial(m_InterstitialAdParam2, std::move(onShow), std::move(onClose));
}
void AdsMgr::RequestNativeInterstitialAd3(Action onClose) { RegisterInterstitial(m_InterstitialAdParam3, nullptr, std::move(onClose)); }

// Only the close action is registered here; a failure report for this placement does not run
// onClose.
void AdsMgr::RequestWaterFallPatchAd(int param, Action onClose) {
    if (isEditor) {
        if (onClose) onClose();
        return;
    }
    onAdCloseDic[param] = onClose;
    RequestAds(AdsType::ShowWaterFallPatch, param);
}

void AdsMgr::ClosePatchAd(int param) { RequestAds(AdsType::CloseWaterFallPatch, param); }

void AdsMgr::RequreFloatIcon() {
    if (isDemoAPK) return;
    ShowFloatIcon();
    OnUpdateBannerPaused(false, m_BannerAdParam1);
}

void AdsMgr::ShowFloatIcon() {
    if (!isDemoAPK) RequestAds(AdsType::ShowWaterFallFloatIconAd, m_FloatIconAdParam);
}

void AdsMgr::CloseFloatIcon() {
    if (!isDemoAPK) RequestAds(AdsType::CloseWaterFallFloatIconAd, m_FloatIconAdParam);
}

// Showing or closing the banner also switches its refresh on or off and restarts the refresh count
// from zero.
void AdsMgr::OnUpdateBannerPaused(bool pause, int param) {
    if (isDemoAPK) return;
    isRefreshBanner1 = !pause;
    bannerRefreshCurTime1 = 0;
    RequestAds(pause ? AdsType::CloseWaterFallBanner : AdsType::ShowWaterFallBanner, param);
}

void AdsMgr::ShowBanner(int param) { OnUpdateBannerPaused(false, param); }
void AdsMgr::CloseBanner(int param) { OnUpdateBannerPaused(true, param); }

// ---- shell operations ----

bool AdsMgr::OnAndroid() const { return engine::Runtime::Current().java() != nullptr; }

// Gives no value when there is no activity; callers that need a text turn that into an empty one.
std::optional<std::string> AdsMgr::CallJava(const std::string& method, const std::vector<engine::JavaArg>& args) {
    if (!ao) return std::nullopt;
    return ao->Call(method, args);
}

void AdsMgr::ShowToast(const std::string& str) {
    if (isDemoAPK || !OnAndroid()) return;
    Log::Info("ShowToast " + str);
    CallJava("showToast", {str});
}

void AdsMgr::ShowPay(const std::string& productName, const std::string& productDesc, int amount, int param) {
    if (!OnAndroid()) return;
    // The activity is fetched afresh for payments.
    if (ac) ao = ac->CurrentActivity();
    CallJava("pay", {productName, productDesc, amount, param});
}

void AdsMgr::RealName() {
    if (!OnAndroid()) return;
    // The fresh activity stays in ao, so all later Java calls use it too.
    if (ac) ao = ac->CurrentActivity();
    CallJava("verified", {});
}

void AdsMgr::ShowPrivacyDialog(int type) {
    if (isDemoAPK || isEditor) return;
    CallJava("showPrivacyDialog", {type});
}

void AdsMgr::Jump(int type) {
    if (!isDemoAPK) CallJava("jump", {type});
}

void AdsMgr::Quit() {
    if (isDemoAPK) {
        engine::Application::Quit();
        return;
    }
    Log::Info("Quit");
    // Here the decision is left to the Java side; this method does not end the application itself.
    if (isQuitByPlatform) CallJava("onQuitGame", {});
    else engine::Application::Quit();
}

void AdsMgr::ReportTalkingDataEvent(TDDataType type, const std::string& desc) {
    // The first item of the type is sent and the search ends; a type without an item sends
    // nothing.
    for (const TDDataItem& item : tdDataItems)
        if (item.type == type) {
            CallJava("tdEvent", {item.evtId, desc});
            return;
        }
}

void AdsMgr::ReportTalkingDataEvent(TDDataType type) { ReportTalkingDataEvent(type, "1:1"); }

std::string AdsMgr::getWaterFallSetting(int param1, int param2) {
    if (isDemoAPK) return "";
    return CallJava("getWaterFallSetting", {param1, param2}).value_or("");
}

void AdsMgr::InitializeAds(const std::string& Method, const std::string& adId, const std::string& openId, int param, int limit) {
    if (isDemoAPK) return;
    Log::Info("InitializeAds " + Method + " " + adId + " " + std::to_string(param));
    CallJava(Method, {adId, openId, param, limit});
}

// The same call for several ids, passed to Java as one list argument in the place of the single
// id.
void AdsMgr::InitializeAds(const std::string& Method, const std::vector<std::string>& adIds, const std::string& openId, int param,
                           int limit) {
    if (isDemoAPK) return;
    CallJava(Method, {adIds, openId, param, limit});
}

std::string AdsMgr::GetChannel() {
    if (isDemoAPK) return "";
    return CallJava("getChannel", {}).value_or("");
}

// The parameters are taken by value so that the routine's frame owns them across the wait; a
// reference could dangle by the time the action runs.
engine::Routine AdsMgr::CorAction(Action action, float time) {
    co_await engine::WaitForSeconds{time};
    if (action) action();
}

// Empties the whole store, the saved game included, not just what concerns ads.
void AdsMgr::Clear() { engine::Runtime::Current().store().DeleteAll(); }

// ---- reports ----

void AdsMgr::RunIfSet(const std::map<int, Action>& dic, int key) {
    auto it = dic.find(key);
    if (it == dic.end() || !it->second) return;
    Action a = it->second;  // the action may register a new one for the same key
    a();
}

// Runs no action: the record is read only so that a malformed report leaves a warning in the log.
void AdsMgr::onAdReady(const std::string& message) {
    Log::Info("onAdReady " + Clip(message));
    CallBackJson record;
    int key;
    ReadPlacement(message, record, key);
}

void AdsMgr::onAdShow(const std::string& message) {
    Log::Info("onAdShow " + Clip(message));
    CallBackJson record;
    int key;
    if (ReadPlacement(message, record, key)) RunIfSet(onAdShowDic, key);
}

void AdsMgr::onAdClick(const std::string& message) { Log::Info("onAdClick " + Clip(message)); }

void AdsMgr::onAdClose(const std::string& message) {
    Log::Info("onAdClose " + Clip(message));
    CallBackJson record;
    int key;
    if (!ReadPlacement(message, record, key)) return;
    auto it = onAdCloseDic.find(key);
    if (it == onAdCloseDic.end() || !it->second) return;
    // The action is taken out and the entry emptied before it runs, because it may request the
    // next ad and register a new close action under the same key. Clearing afterwards would wipe
    // that new one.
    Action a = std::move(it->second);
    it->second = nullptr;  // each close action runs once
    a();
}

void AdsMgr::onAdFailed(const std::string& message) {
    Log::Info("onAdFailed " + Clip(message));
    CallBackJson record;
    // Uses ReadRecord rather than ReadPlacement because the toast compares param as text, before
    // it is parsed as a number.
    if (!ReadRecord(message, {{"type", &record.type}, {"param", &record.param}, {"msg", &record.msg}})) {
        Log::Warning("SDK report ignored, not a record");
        return;
    }
    if (record.param == std::to_string(m_RewardVideoAdParam)) ShowToast("暂无广告资源");
    int key;
    if (!engine::TryParseInt(record.param, key)) return;
    // The reward waiting in onAdCompleteDic is left alone, so a failure neither pays nor cancels
    // it.
    RunIfSet(onAdFailedDic, key);
}

void AdsMgr::onAdComplete(const std::string& message) {
    Log::Info("onAdComplete " + Clip(message));
    CallBackJson record;
    int key;
    if (!ReadPlacement(message, record, key)) return;
    // One reward per request: the completion takes the action out, so a repeated or
    // late report finds nothing to run (the SDK may answer twice, or long after the
    // lock has reopened for another request).
    auto it = onAdCompleteDic.find(key);
    if (it == onAdCompleteDic.end() || !it->second) {
        Log::Warning("onAdComplete for placement " + Clip(record.param) + ": no request waits for it; ignored");
        return;
    }
    Action a = std::move(it->second);
    // Erased before the action runs, so whatever it registers for this placement survives. Of two
    // completions for one request, the first is counted and rewarded and the second ends in the
    // warning above, uncounted.
    onAdCompleteDic.erase(it);
    Statistics::VideoWatched();
    a();
}

namespace {
// The record is read only to check its shape; the log shows the clipped message itself, not the
// parsed members.
void LogPayment(const char* what, const std::string& message) {
    payCallBackInfo info;
    if (!ReadRecord(message, {{"param", &info.param}, {"msg", &info.msg}})) {
        Log::Warning(std::string(what) + " ignored, not a record: " + Clip(message));
        return;
    }
    Log::Info(std::string(what) + " " + Clip(message));
}
}  // namespace

// The three payment reports are only logged: nothing is granted or taken back here.
void AdsMgr::paySuccess(const std::string& message) { LogPayment("paySuccess", message); }
void AdsMgr::payFailed(const std::string& message) { LogPayment("payFailed", message); }
void AdsMgr::payCancel(const std::string& message) { LogPayment("payCancel", message); }
