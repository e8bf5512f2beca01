/*
 * Exercises the ad bridge from both sides: what it sends to a simulated Java SDK, and what it does
 * with the reports that come back as named messages with a JSON text. A request stores the
 * caller's action under a placement number and closes a lock; a report carrying that number runs
 * the action. The fixture drives both sides frame by frame, and its policy decides whether the SDK
 * answers by itself or stays silent so that a test can inject reports. The static instance
 * outlives a single test, so it is cleared before a new manager is created.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/ads/AdsMgr.h"
#include "sdk/SimulatedSdk.h"

namespace {

struct Fixture {
    engine::Runtime rt;
    std::shared_ptr<sdk::SimulatedBridge> bridge = std::make_shared<sdk::SimulatedBridge>();
    // Refers into the bridge, so it has to be declared after it: members are initialised in the
    // order of declaration.
    sdk::SimulatedActivity& sdk = bridge->activity();
    AdsMgr* ads = nullptr;
    int rewards = 0;

    explicit Fixture(const std::string& policy = "complete", bool demo = false) {
        // A manager that finds another instance removes itself, so a leftover from an earlier test
        // must be cleared before the new component starts.
        AdsMgr::ins = nullptr;
        rt.SetJava(bridge);
        sdk.policy = policy;
        sdk.onQuitGame = [this] { rt.Quit(); };
        engine::GameObject* o = rt.scene().Create("Ads");
        ads = o->AddComponent<AdsMgr>();
        // Set before Boot, because start-up already depends on it: a demo build must not make even
        // the first SDK call.
        ads->isDemoAPK = demo;
        rt.Boot();
        Frame();
    }
    // The SDK side runs first, then the game advances by 1/60 s.
    void Frame() {
        sdk.Pump();
        rt.Step(1.f / 60);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under an
        // integer loses none: 9.9 s gives 594 frames and 0.2 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame();
    }
    // The action counts into this fixture, so rewards shows how often a granted action really ran,
    // not how often a reward was asked for.
    void AskReward() {
        ads->RequestRewardVideoAd([this] { ++rewards; });
    }
    int Calls(const std::string& method) const {
        int n = 0;
        for (auto& c : sdk.calls) n += c.method == method;
        return n;
    }
    // Delivers a report the way the Java side does, by object name and handler name. The target is
    // SDKManager because the manager renames its object from Ads at start-up; the frame afterwards
    // lets the queued message arrive.
    void Report(const std::string& handler, const std::string& json) {
        rt.QueueMessage("SDKManager", handler, json);
        Frame();
    }
};

}  // namespace

TEST(AdsMgr, StartUpRenamesConnectsAndInitialisesPlacementsInOrder) {
    Fixture f;
    EXPECT_EQ(f.ads->gameObject()->name, "SDKManager");
    EXPECT_FALSE(f.ads->isEditor);
    EXPECT_EQ(f.ads->channel, "xiaomi");
    std::vector<std::pair<std::string, std::string>> inits;
    for (auto& c : f.sdk.calls)
        if (c.method.rfind("init", 0) == 0) {
            ASSERT_EQ(c.args.size(), 4u);
            EXPECT_EQ(std::get<std::string>(c.args[1]), "");  // open id
            EXPECT_EQ(std::get<int>(c.args[3]), -1);          // limit
            inits.push_back({c.method, std::get<std::string>(c.args[0]) + "@" + std::to_string(std::get<int>(c.args[2]))});
        }
    // Compared as a list, so a changed order fails as surely as a changed name or number.
    EXPECT_EQ(inits, (std::vector<std::pair<std::string, std::string>>{{"initWaterFallBannerAd", "Banner1@1200"},
                                                                       {"initWaterFallPatchAd", "Patch1@10001"},
                                                                       {"initWaterFallRewardAd", "RewardVideo1@101"},
                                                                       {"initWaterFallFloatIconAd", "Float@1400"},
                                                                       {"initWaterFallInterstitialAd", "Insert1@16"}}));
    EXPECT_EQ(f.Calls("showWaterFallFloatIconAd"), 0);
    // The float icon is not requested during start-up but within the next three seconds, and only
    // once; by then the banner has also been shown once.
    f.Run(3);
    EXPECT_EQ(f.Calls("showWaterFallFloatIconAd"), 1);
    EXPECT_EQ(f.Calls("showWaterFallBannerAd"), 1);
}

// Built by hand because Fixture boots in its constructor, which would be too late to change the
// channel. The full call list proves that no placement was initialised, while a request still goes
// out.
TEST(AdsMgr, OtherChannelSkipsInitialisationButStillSendsRequests) {
    engine::Runtime rt;
    auto bridge = std::make_shared<sdk::SimulatedBridge>();
    bridge->activity().channel = "huawei";
    rt.SetJava(bridge);
    AdsMgr::ins = nullptr;
    auto* ads = rt.scene().Create("Ads")->AddComponent<AdsMgr>();
    rt.Boot();
    rt.Step(1.f / 60);
    ads->RequestNativeInterstitialAd(nullptr);
    std::vector<std::string> methods;
    for (auto& c : bridge->activity().calls) methods.push_back(c.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"getChannel", "showWaterFallInterstitialAd"}));
}

TEST(AdsMgr, JavaMethodNamesOfEveryAdsType) {
    const std::pair<AdsType, const char*> table[] = {
        {AdsType::ShowBanner, "showBanner"},
        {AdsType::CloseBanner, "closeBanner"},
        {AdsType::ShowNativeBanner, "showNativeBanner"},
        {AdsType::CloseNativeBanner, "closeNativeBanner"},
        {AdsType::ShowInterstitialAd, "showInterstitialAd"},
        {AdsType::ShowReward, "showRewardVideo"},
        {AdsType::ShowFullScreenVideo, "showFullVideo"},
        {AdsType::ShowNativeInterstitialAd, "showNativeInterstitialAd"},
        {AdsType::ShowSplashAd, "showSplashAd"},
        {AdsType::ShowMultipleNativeInterstitialAd, "showMultipleNativeInterstitialAd"},
        {AdsType::ShowNativePatch, "showNativePatch"},
        {AdsType::CloseNativePatch, "closeNativePatch"},
        {AdsType::ShowWaterFallBanner, "showWaterFallBannerAd"},
        {AdsType::CloseWaterFallBanner, "closeWaterFallBannerAd"},
        {AdsType::ShowWaterFallInterstitialAd, "showWaterFallInterstitialAd"},
        {AdsType::ShowWaterFallReward, "showWaterFallRewardAd"},
        {AdsType::ShowWaterFallPatch, "showWaterFallPatchAd"},
        {AdsType::CloseWaterFallPatch, "closeWaterFallPatchAd"},
        {AdsType::ShowWaterFallFloatIconAd, "showWaterFallFloatIconAd"},
        {AdsType::CloseWaterFallFloatIconAd, "closeWaterFallFloatIconAd"},
    };
    Fixture f("none");
    for (auto [type, method] : table) {
        // Start-up has already logged calls, and each row expects to find its own call alone.
        f.sdk.calls.clear();
        f.ads->RequestAds(type, 77);
        ASSERT_EQ(f.sdk.calls.size(), 1u) << method;
        EXPECT_EQ(f.sdk.calls[0].method, method);
        // The splash request is the exception: it drops the placement number and sends no
        // arguments.
        if (type == AdsType::ShowSplashAd) {
            EXPECT_TRUE(f.sdk.calls[0].args.empty());
        } else {
            ASSERT_EQ(f.sdk.calls[0].args.size(), 1u);
            EXPECT_EQ(std::get<int>(f.sdk.calls[0].args[0]), 77);
        }
    }
    // Null and a value outside the enum must both fall through without a call.
    f.sdk.calls.clear();
    f.ads->RequestAds(AdsType::Null, 5);
    f.ads->RequestAds(static_cast<AdsType>(99), 5);
    EXPECT_TRUE(f.sdk.calls.empty());
}

TEST(AdsMgr, ShellOperationsSendTheirArgumentsInOrder) {
    Fixture f("none");
    // Events are looked up by type in this list; type 3 finds evt3, and type 4 has no entry.
    f.ads->tdDataItems = {{static_cast<TDDataType>(3), "evt3"}};
    f.sdk.calls.clear();
    f.ads->ShowPay("Gold", "100 gold", 600, 7);
    f.ads->RealName();
    f.ads->ShowPrivacyDialog(1);
    f.ads->Jump(2);
    // Without a second argument the event goes out with the detail 1:1, as the expected list
    // shows.
    f.ads->ReportTalkingDataEvent(static_cast<TDDataType>(3));
    f.ads->ReportTalkingDataEvent(static_cast<TDDataType>(4), "x");  // no such entry: nothing
    f.ads->ShowToast("hi");
    EXPECT_EQ(f.ads->getWaterFallSetting(1, 2), "");
    using A = std::vector<engine::JavaArg>;
    std::vector<std::pair<std::string, A>> expected = {
        {"pay", A{std::string("Gold"), std::string("100 gold"), 600, 7}},
        {"verified", A{}},
        {"showPrivacyDialog", A{1}},
        {"jump", A{2}},
        {"tdEvent", A{std::string("evt3"), std::string("1:1")}},
        {"showToast", A{std::string("hi")}},
        {"getWaterFallSetting", A{1, 2}},
    };
    // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(f.sdk.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(f.sdk.calls[i].method, expected[i].first);
        EXPECT_EQ(f.sdk.calls[i].args, expected[i].second) << expected[i].first;
    }
}

// With the policy "none" no report can open the lock early, so time alone decides. A request at 0
// s closes it, one at 9.9 s is dropped, and one at 10.1 s passes and closes it again.
TEST(AdsMgr, RequestLockDropsASecondRequestAndOpensAfterTenSecondsOfGameTime) {
    Fixture f("none");
    f.AskReward();
    f.AskReward();
    EXPECT_EQ(f.Calls("showWaterFallRewardAd"), 1);
    f.Run(9.9f);
    f.AskReward();
    EXPECT_EQ(f.Calls("showWaterFallRewardAd"), 1);
    f.Run(0.2f);
    f.AskReward();
    EXPECT_EQ(f.Calls("showWaterFallRewardAd"), 2);
    EXPECT_EQ(f.rewards, 0);
    // Game time: at scale 2 the lock holds 5 s of real time.
    f.Run(10.1f);
    f.rt.time().timeScale = 2;
    // This is the third call that gets through. 5.1 s of real time at scale 2 make 10.2 s of game
    // time, so the next request is the fourth.
    f.AskReward();
    f.Run(5.1f);
    f.AskReward();
    EXPECT_EQ(f.Calls("showWaterFallRewardAd"), 4);
}

TEST(AdsMgr, RewardsOnlyOnCompletion) {
    struct Case {
        const char* policy;
        int rewards;
        // Completion opens the lock at once, whereas a close or a failure leaves it to run out.
        bool lockOpenAfterReports;
        int toasts;
    };
    const Case cases[] = {{"complete", 1, true, 0}, {"close", 0, false, 0}, {"fail", 0, false, 1}, {"none", 0, false, 0}};
    for (const Case& c : cases) {
        Fixture f(c.policy);
        f.AskReward();
        // Long enough for the simulated answer but far below the ten seconds of the lock, so an
        // open lock here can only come from a report.
        f.Run(0.5f);
        EXPECT_EQ(f.rewards, c.rewards) << c.policy;
        EXPECT_EQ(f.ads->isRequestAble, c.lockOpenAfterReports) << c.policy;
        EXPECT_EQ(static_cast<int>(f.sdk.toasts.size()), c.toasts) << c.policy;
        if (c.toasts) {
            EXPECT_EQ(f.sdk.toasts[0], "暂无广告资源");
        }
    }
}

// A completion uses up the waiting request, so a repeat finds nothing and is logged as ignored. In
// "rcc" the first report pays and the second is ignored. In "rwrcc" two requests went out for the
// same placement, but they leave one waiting entry, so two reports still pay once. In "rwc" the
// reopened lock does not cancel the request, and the late report pays.
TEST(AdsMgr, OneRewardPerRequestWhateverTheSdkRepeatsOrDelays) {
    // r: a rewarded request; c: a completion report for 101; w: 10.1 s pass (the lock reopens).
    struct Case {
        const char* name;
        const char* events;
        int rewards;
        int ignored;  // completions no request waited for
    };
    const Case cases[] = {
        {"one request, one report", "rc", 1, 0},
        {"a repeated report", "rcc", 1, 1},
        {"ten reports of one video", "rcccccccccc", 1, 9},
        {"a report before any request", "c", 0, 1},
        {"a late report, nothing asked since", "rwc", 1, 0},
        {"a late report while the player has asked again", "rwrcc", 1, 1},
        {"a request dropped by the lock, then two reports", "rrcc", 1, 1},
        {"interleaved requests and reports", "rcrcrcc", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f("none");
        int ignored = 0;
        // Ignored reports are counted by the wording of their warning, so a change to that text
        // must be made here too. The sink holds a reference to a local of this loop pass and is
        // removed before the pass ends.
        const int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning && line.find("no request waits for it") != std::string::npos) ++ignored;
        });
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'r') f.AskReward();
            if (*e == 'c') f.Report("onAdComplete", R"({"type":"","param":"101","msg":""})");
            if (*e == 'w') f.Run(10.1f);
        }
        engine::Log::RemoveSink(sink);
        EXPECT_EQ(f.rewards, c.rewards);
        EXPECT_EQ(ignored, c.ignored);
        // Each sequence ends in a completion, and that opens the lock even when a request closed
        // it just before.
        EXPECT_TRUE(f.ads->isRequestAble);
    }
}

// The close action is removed once a close report has run it, while the show action and the action
// run by a failure stay registered and answer repeated reports.
TEST(AdsMgr, CloseRunsOnceAndShowAndFailureStay) {
    Fixture f("none");
    int closes = 0, shows = 0;
    f.ads->RequestNativeInterstitialAd([&] { ++closes; });
    f.Report("onAdClose", R"({"type":"","param":"16","msg":""})");
    f.Report("onAdClose", R"({"type":"","param":"16","msg":""})");
    EXPECT_EQ(closes, 1);

    f.ads->RequestNativeInterstitialAd2([&] { ++shows; }, [&] { ++closes; });
    f.Report("onAdShow", R"({"param":"17"})");
    f.Report("onAdShow", R"({"param":"17"})");
    f.Report("onAdComplete", R"({"param":"17"})");  // interstitials register no completion
    EXPECT_EQ(shows, 2);
    f.Report("onAdFailed", R"({"param":"17"})");     // failure runs the close action; the entry stays
    f.Report("onAdFailed", R"({"param":"17"})");
    // One from the first interstitial's close plus two from the failures of the second.
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(f.rewards, 0);
}

// A rewarded request is waiting throughout, so a bad report that slipped past the parser would pay
// at once. The list covers text that is no JSON object, a param that is a number and not a string,
// digits mixed with letters, blanks alone, a value too large for a 32-bit int, a type field of the
// wrong kind, and a missing brace.
TEST(AdsMgr, MalformedReportsAreIgnored) {
    Fixture f("none");
    f.AskReward();
    const char* bad[] = {"", "not json", "[1,2]", R"({"param":101})", R"({"param":"10x1"})", R"({"param":"  "})",
                         R"({"param":"99999999999"})", R"({"type":3,"param":"101"})", "{\"param\":\"101\""};
    for (const char* m : bad) f.Report("onAdComplete", m);
    f.Report("onAdFailed", "oops");
    f.Report("noSuchHandler", R"({"param":"101"})");
    EXPECT_EQ(f.rewards, 0);
    // A failure report that cannot be read shows no toast either, unlike a valid one.
    EXPECT_TRUE(f.sdk.toasts.empty());
    f.Report("onAdComplete", R"({"param":" 101 "})");  // decimal with blanks, as the parser allows
    // The good report still finds its request, so none of the bad ones had used it up.
    EXPECT_EQ(f.rewards, 1);
}

// No lock applies here: two requests in a row pay twice, where a normal build would drop the
// second. The empty call list covers start-up as well, and the back key does not quit.
TEST(AdsMgr, DemoBuildRunsActionsAtOnceAndNeverCallsTheSdk) {
    Fixture f("complete", true);
    int closes = 0;
    f.AskReward();
    f.AskReward();
    f.ads->RequestNativeInterstitialAd([&] { ++closes; });
    f.rt.QueueKeyDown(engine::KeyCode::Escape);
    f.Frame();
    EXPECT_EQ(f.rewards, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(f.sdk.calls.empty());
    EXPECT_FALSE(f.rt.quitRequested);
}

TEST(AdsMgr, BackKeyQuitsThroughThePlatformOrDirectly) {
    // The simulated platform answers onQuitGame by quitting the runtime, so both ways end in the
    // same flag; the call count tells them apart.
    for (bool byPlatform : {true, false}) {
        Fixture f("none");
        f.ads->isQuitByPlatform = byPlatform;
        f.rt.QueueKeyDown(engine::KeyCode::Escape);
        f.Frame();
        EXPECT_EQ(f.Calls("onQuitGame"), byPlatform ? 1 : 0);
        EXPECT_TRUE(f.rt.quitRequested);
    }
}

TEST(AdsMgr, SecondInstanceRemovesItself) {
    Fixture f("none");
    engine::GameObject* second = f.rt.scene().Create("Ads2");
    auto* other = second->AddComponent<AdsMgr>();
    f.Frame();
    EXPECT_EQ(AdsMgr::ins.get(), f.ads);
    // The second object is gone by now, so its pointer is compared as an address and not followed.
    EXPECT_NE(other, f.ads);
    EXPECT_EQ(f.rt.scene().FindByName("Ads2"), nullptr);
}

// A report of any length is logged once, cut to its first few hundred bytes with its
// length, whatever the handler does with it.
TEST(AdsMgr, EveryReportIsLoggedOnceCutToAFewHundredBytesWithItsLength) {
    Fixture f("none");
    std::vector<std::string> lines;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    // 1 << 20 is 1048576 characters, and a long run of x makes the payload easy to find in the
    // log.
    const std::string big(1 << 20, 'x');
    const std::string withBigMsg = R"({"type":"","param":"101","msg":")" + big + R"("})";
    const struct {
        const char* handler;
        std::string report;
    } cases[] = {
        {"onAdComplete", withBigMsg}, {"onAdComplete", R"({"param":")" + big + R"("})"}, {"onAdFailed", withBigMsg},
        {"onAdShow", withBigMsg},     {"onAdClose", withBigMsg},  {"onAdReady", withBigMsg},
        {"onAdClick", withBigMsg},    {"paySuccess", withBigMsg}, {"payFailed", big},
        {"onAdComplete", big},        {"onAdFailed", big},
    };
    for (const auto& c : cases) {
        // Asked before the lines are cleared, so what the request logs is not counted against the
        // report.
        f.AskReward();
        lines.clear();
        f.Report(c.handler, c.report);
        std::size_t total = 0, mentions = 0;
        for (const std::string& line : lines) {
            total += line.size();
            mentions += line.find("xxxxxxxx") != std::string::npos;
        }
        EXPECT_EQ(mentions, 1u) << c.handler << " " << c.report.substr(0, 20);
        // The limit holds for all lines of the frame together, so a warning about a refused report
        // may not repeat its text either.
        EXPECT_LE(total, 1000u) << c.handler;
        // The length is that of the uncut report: for the bare run of x the log must contain
        // "(1048576 bytes)".
        const std::string length = "(" + std::to_string(c.report.size()) + " bytes)";
        bool named = false;
        for (const std::string& line : lines) named = named || line.find(length) != std::string::npos;
        EXPECT_TRUE(named) << c.handler << " does not give the report's length";
    }
    // A short report is logged whole.
    lines.clear();
    f.Report("onAdClick", R"({"param":"101"})");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(R"({"param":"101"})"), std::string::npos);
    // The sink refers to the local lines, so it must go before the test returns.
    engine::Log::RemoveSink(sink);
}
