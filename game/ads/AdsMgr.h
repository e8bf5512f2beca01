#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Bridge.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RuntimeLocal.h"

// Selects the SDK method of AdsMgr::RequestAds.
enum class AdsType {
    Null = 0,
    ShowBanner = 1,
    CloseBanner = 2,
    ShowNativeBanner = 3,
    CloseNativeBanner = 4,
    ShowInterstitialAd = 5,
    ShowReward = 6,
    ShowFullScreenVideo = 7,
    ShowNativeInterstitialAd = 8,
    ShowSplashAd = 9,
    ShowMultipleNativeInterstitialAd = 10,
    ShowNativePatch = 11,
    CloseNativePatch = 12,
    ShowWaterFallBanner = 13,
    CloseWaterFallBanner = 14,
    ShowWaterFallInterstitialAd = 15,
    ShowWaterFallReward = 16,
    ShowWaterFallPatch = 17,
    CloseWaterFallPatch = 18,
    ShowWaterFallFloatIconAd = 19,
    CloseWaterFallFloatIconAd = 20,
};

// The member name and the Java method of a type; null method for Null and unknown values.
struct AdsTypeInfo {
    const char* name;
    const char* javaMethod;
};
AdsTypeInfo DescribeAdsType(AdsType type);

// Analytics event types: the values are whatever the event table uses.
enum class TDDataType : int {};

struct TDDataItem {
    TDDataType type{};
    std::string evtId;
};

// Records the SDK sends back; every member is text.
struct CallBackJson {
    std::string type, param, msg;
};
struct payCallBackInfo {
    std::string param, msg;
};
struct callBackInfo {
    std::string type, param, msg;
};
struct loginOrRealNameCallBackInfo {
    std::string code, msg;
};

// The SDK's result codes for start-up, login and identity verification.
struct callBcakState {
    static constexpr int CODE_INIT_SDK_ACTIVITY_SUCCESS = 101;
    static constexpr int CODE_INIT_SDK_ACTIVITY_FAILED = 110;
    static constexpr int CODE_LOGIN_SUCCESS = 301;
    static constexpr int CODE_LOGIN_FAILED = 310;
    static constexpr int CODE_LOGIN_CANCEL = 320;
    static constexpr int CODE_VERIFIED_SUCCESS_18_TO_MAX = 401;
    static constexpr int CODE_VERIFIED_SUCCESS_16_TO_18 = 402;
    static constexpr int CODE_VERIFIED_SUCCESS_0_TO_16 = 403;
    static constexpr int CODE_VERIFIED_FAILED_RESUME_GAME = 410;
    static constexpr int CODE_VERIFIED_FAILED_STOP_GAME = 411;
};

// The game's one link to the Android ad, pay and analytics SDK: requests go out as
// Java calls on the current activity; the SDK's reports come back as messages to the
// object named "SDKManager" and run the actions registered for their placement.
class AdsMgr : public engine::Component, public engine::MessageTarget {
public:
    using Action = std::function<void()>;

    static inline engine::RuntimeRef<AdsMgr> ins;

    bool isDemoAPK = false;
    bool isWin = false;
    bool isReadPanel = true;
    bool isShowInsert = false;
    int Count = 0;
    bool isRequestAble = true;
    bool isRunning = false;
    engine::JavaBridge* ac = nullptr;
    std::shared_ptr<engine::JavaObject> ao;
    bool isEditor = true;
    std::string channel;
    bool isRefreshBanner1 = true;
    float bannerRefreshMaxTime = 15;
    float bannerRefreshCurTime1 = 0;
    float InterstitialAdRefreshMaxTime = 30;
    float InterstitialAdRefreshCurTime = 0;
    bool isUpdateToQuit = true;
    bool isQuitByPlatform = true;
    bool isNativeBanner = false;
    std::map<int, Action> onAdCompleteDic;
    std::map<int, Action> onAdFailedDic;
    std::map<int, Action> onAdShowDic;
    std::map<int, Action> onAdCloseDic;

    const int m_BannerAdParam1 = 1200;
    const int m_BannerAdParam2 = 1300;
    const int m_InterstitialAdParam = 16;
    const int m_InterstitialAdParam2 = 17;
    const int m_InterstitialAdParam3 = 18;
    const int m_FullScreenAdParam = 1001;
    static constexpr int m_PatchAdParam1 = 10001;
    const int m_PatchAdParam2 = 10002;
    const int m_PatchAdParam3 = 10003;
    const int m_PatchAdParam4 = 10004;
    const int m_PatchAdParam5 = 10005;
    const int m_PatchAdParam6 = 10006;
    const int m_PatchAdParam7 = 10007;
    const int m_PatchAdParam8 = 10008;
    const int m_PatchAdParam9 = 10009;
    const int m_PatchAdParam10 = 100010;
    const int m_RewardVideoAdParam = 101;
    const int m_FloatIconAdParam = 1400;

    std::vector<TDDataItem> tdDataItems;

    AdsMgr();
    void Awake() override;
    void Start() override;
    void Update() override;

    void RequestRewardVideoAd(Action onCompleteCallBack);
    void RequestNativeInterstitialAd(Action onCloseCallBack);
    void RequestNativeInterstitialAd2(Action onShowCallBack, Action onCloseCallBack);
    void RequestNativeInterstitialAd3(Action onCloseCallBack);
    void RequestWaterFallPatchAd(int param, Action onCloseCallBack);
    void ClosePatchAd(int param);
    void RequreFloatIcon();
    void ShowFloatIcon();
    void CloseFloatIcon();
    void OnUpdateBannerPaused(bool pause, int param);
    void ShowBanner(int param);
    void CloseBanner(int param);
    void ShowToast(const std::string& str);
    void ShowPay(const std::string& productName, const std::string& productDesc, int amount, int param);
    void RealName();
    void ShowPrivacyDialog(int type);
    void Jump(int type);
    void Quit();
    void ReportTalkingDataEvent(TDDataType type, const std::string& desc);
    void ReportTalkingDataEvent(TDDataType type);
    std::string getWaterFallSetting(int param1, int param2);
    void InitializeAds(const std::string& Method, const std::string& adId, const std::string& openId, int param, int limit);
    void InitializeAds(const std::string& Method, const std::vector<std::string>& adIds, const std::string& openId, int param,
                       int limit);
    std::string GetChannel();
    engine::Routine CorAction(Action action, float time);
    void Clear();
    void RequestAds(AdsType Type, int param);

    // Report handlers, reached through the message channel by these names only.
    void onAdReady(const std::string& message);
    void onAdShow(const std::string& message);
    void onAdClick(const std::string& message);
    void onAdClose(const std::string& message);
    void onAdFailed(const std::string& message);
    void onAdComplete(const std::string& message);
    void paySuccess(const std::string& message);
    void payFailed(const std::string& message);
    void payCancel(const std::string& message);

private:
    engine::Routine ReleaseRequestLock();
    void RegisterInterstitial(int placement, Action onShow, Action onClose);
    // Calls a Java method on the activity; skipped when there is none.
    std::optional<std::string> CallJava(const std::string& method, const std::vector<engine::JavaArg>& args);
    // True on a host with a Java side (the device, or the simulated SDK).
    bool OnAndroid() const;
    static void RunIfSet(const std::map<int, Action>& dic, int key);
};
