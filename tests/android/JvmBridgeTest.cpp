// The JNI bridge in a real JVM, run with -Xcheck:jni, against the Java stand-in of the
// SDK's activity (tests/android/java). One JVM serves the whole program: a process can
// create only one. Anything the VM prints (its JNI checks report that way) fails the run.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/ads/AdsMgr.h"
#include "hosts/android/jni/JniBridge.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"
#include "sdk/SimulatedSdk.h"

namespace {

// Set by main before the tests run; Env and NewBridge depend on it.
JavaVM* gVm = nullptr;
// The VM may print from threads of its own, so `gVmOutput` is touched only under this lock.
std::mutex gVmOutputMutex;
std::string gVmOutput;

// The VM calls this in place of vfprintf. A message longer than 4095 characters is cut both in the
// record and on the stream, but the returned length is that of the whole text, as vfprintf would
// give. Formatting from a copy leaves the caller's argument list unread.
jint JNICALL CaptureVmOutput(FILE* stream, const char* format, va_list args) {
    char line[4096];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    {
        std::lock_guard<std::mutex> lock(gVmOutputMutex);
        gVmOutput += line;
    }
    std::fputs(line, stream);
    return n;
}

// JNI environments belong to one thread. The main thread is attached because it created the VM; on
// a thread that is not attached GetEnv would leave this null.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// A fresh stand-in activity; the bridge takes its own global reference.
std::shared_ptr<android::JniBridge> NewBridge() {
    JNIEnv* env = Env();
    jclass cls = env->FindClass("zarvello/SdkActivity");
    if (!cls) return nullptr;
    jmethodID init = env->GetMethodID(cls, "<init>", "()V");
    jobject activity = init ? env->NewObject(cls, init) : nullptr;
    // Covers both a constructor that was not found and one that threw. The null result is what the
    // ASSERT_TRUE at the start of each test catches.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return nullptr;
    }
    auto bridge = std::make_shared<android::JniBridge>(gVm, activity);
    // No Java caller's frame is here to release local references on return; they would pile up
    // until the thread detaches, so they are dropped by hand.
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(cls);
    return bridge;
}

// For calls whose result a test does not check: a void or failed call gives the text "(no result)"
// instead of an empty optional.
std::string Call(android::JniBridge& bridge, const std::string& method, const std::vector<engine::JavaArg>& args = {}) {
    return bridge.CurrentActivity()->Call(method, args).value_or("(no result)");
}

std::vector<std::string> CallLog(android::JniBridge& bridge) {
    std::vector<std::string> lines;
    std::istringstream in(Call(bridge, "callLog"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A session of the game whose Java side is the JVM.
struct JvmGame {
    // Declared before the session so that it is built first and destroyed last: the session's
    // runtime uses it.
    std::shared_ptr<android::JniBridge> bridge = NewBridge();
    host::Session session{{"memory", 1, "complete", false}};

    JvmGame() {
        // The session already has a runtime here, so that one gets the bridge directly; the hook
        // below gives it to those created later. The hook captures `this`, so a JvmGame must stay
        // where it was built.
        session.runtime().SetJava(bridge);
        session.onNewRuntime = [this](engine::Runtime& rt) { rt.SetJava(bridge); };
        session.beforeFrame = [](engine::Runtime& rt) { android::JniBridge::Pump(rt); };
    }
    // Returns 2 for a script that does not parse, otherwise the runner's own code. Parse errors
    // and failed script steps are also added as test failures, so the reason shows up beside the
    // code.
    int RunScript(const std::string& file) {
        std::ifstream in(std::string(ZV_TESTS_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        host::ScriptError error;
        auto lines = host::ParseScript(text.str(), error);
        if (!lines) {
            ADD_FAILURE() << file << ":" << error.line << ": " << error.message;
            return 2;
        }
        host::ScriptRunner runner(session);
        runner.writeOut = [](const std::string&) {};
        int rc = runner.Run(*lines, file);
        for (const std::string& f : runner.failures) ADD_FAILURE() << f;
        return rc;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : session.logLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(JvmBridge, ANewGameReachesItsFirstRewardedVideoThroughTheJvm) {
    JvmGame game;
    ASSERT_TRUE(game.bridge);
    EXPECT_EQ(game.RunScript("first-rewarded-video.scn"), 0);
    // The SDK's method table: names, argument order and Java types, in the order sent.
    const std::vector<std::string> expected = {
        "getChannel()",
        R"(initWaterFallBannerAd(String "Banner1", String "", int 1200, int -1))",
        R"(initWaterFallPatchAd(String "Patch1", String "", int 10001, int -1))",
        R"(initWaterFallRewardAd(String "RewardVideo1", String "", int 101, int -1))",
        R"(initWaterFallFloatIconAd(String "Float", String "", int 1400, int -1))",
        R"(initWaterFallInterstitialAd(String "Insert1", String "", int 16, int -1))",
        "showWaterFallRewardAd(int 101)",
        "showWaterFallFloatIconAd(int 1400)",
        "showWaterFallBannerAd(int 1200)",
    };
    // The whole list is compared, so an extra, missing or reordered call fails as well as a wrong
    // argument.
    EXPECT_EQ(CallLog(*game.bridge), expected);
    // The reward came from Java's report, not from the simulated SDK.
    EXPECT_TRUE(game.Logged(R"(onAdComplete {"type":"RewardVideo","param":"101","msg":""})"));
    // The session still owns its simulated SDK; an empty record shows that the bridge really took
    // its place.
    EXPECT_TRUE(game.session.sdk().activity().calls.empty());
}

// Counts the warnings written while it lives.
struct Warnings {
    std::vector<std::string> lines;
    // The sink holds `this`, so the destructor must remove it before `lines` goes away. Everything
    // above Info counts, errors included.
    int sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) lines.push_back(line);
    });
    ~Warnings() { engine::Log::RemoveSink(sink); }
};

// Every Java method of the SDK's table, sent by the game's own operations: each must find
// its Java method with the table's argument types (a mismatch would be a "not found" line).
TEST(JvmBridge, EveryMethodOfTheSdkTableIsFoundWithItsArgumentTypes) {
    JvmGame game;
    ASSERT_TRUE(game.bridge);
    Call(*game.bridge, "setPolicy", {"none"});  // no answers: only the calls matter here
    game.session.Start();
    game.session.Step(1.f / 60);
    AdsMgr& ads = *AdsMgr::ins;
    // The event table is replaced by a single entry, which gives type 7 the name the tdEvent row
    // below expects.
    ads.tdDataItems = {{static_cast<TDDataType>(7), "level_up"}};
    Call(*game.bridge, "clearLog");
    // Created after the start and the first frame, so only what the rows themselves log can fail
    // the test.
    Warnings w;

    // `logged` is the exact line Java must record for `send`; empty means that nothing may reach
    // Java.
    struct Row {
        std::function<void()> send;
        std::string logged;
    };
    std::vector<Row> rows;
    // RequestAds: each member of AdsType but Null with its Java method and the placement.
    const std::pair<AdsType, const char*> byType[] = {
        {AdsType::ShowBanner, "showBanner"},
        {AdsType::CloseBanner, "closeBanner"},
        {AdsType::ShowNativeBanner, "showNativeBanner"},
        {AdsType::CloseNativeBanner, "closeNativeBanner"},
        {AdsType::ShowInterstitialAd, "showInterstitialAd"},
        {AdsType::ShowReward, "showRewardVideo"},
        {AdsType::ShowFullScreenVideo, "showFullVideo"},
        {AdsType::ShowNativeInterstitialAd, "showNativeInterstitialAd"},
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
    // Each type gets a number of its own, 501 for ShowBanner, 502 for CloseBanner and so on, so a
    // placement mixed up between rows would show.
    int placement = 500;
    for (const auto& [type, method] : byType) {
        const int p = ++placement;
        // The lambda runs after this loop has ended, so the type and placement are copied into it.
        // `type = type` is needed because C++17 does not let a lambda capture a structured binding
        // by its plain name.
        rows.push_back({[&ads, type = type, p] { ads.RequestAds(type, p); }, std::string(method) + "(int " + std::to_string(p) + ")"});
    }
    // The splash call takes no arguments in Java, so the 9 must not appear in the log.
    rows.push_back({[&ads] { ads.RequestAds(AdsType::ShowSplashAd, 9); }, "showSplashAd()"});
    rows.push_back({[&ads] { ads.RequestAds(AdsType::Null, 5); }, ""});  // calls nothing
    rows.push_back({[&ads] { ads.getWaterFallSetting(3, 4); }, "getWaterFallSetting(int 3, int 4)"});
    // The log adds code points to text that goes beyond ASCII, and then for the whole string: the
    // "100 " of the second argument is listed too, as U+0031 U+0030 U+0030 U+0020.
    rows.push_back({[&ads] { ads.ShowPay("金币包", "100 金币", 600, 2); }, R"(pay(String "金币包" [U+91D1 U+5E01 U+5305], String "100 金币" [U+0031 U+0030 U+0030 U+0020 U+91D1 U+5E01], int 600, int 2))"});
    rows.push_back({[&ads] { ads.RealName(); }, "verified()"});
    rows.push_back({[&ads] { ads.ShowPrivacyDialog(1); }, "showPrivacyDialog(int 1)"});
    rows.push_back({[&ads] { ads.Jump(4); }, "jump(int 4)"});
    rows.push_back({[&ads] { ads.ReportTalkingDataEvent(static_cast<TDDataType>(7)); }, R"(tdEvent(String "level_up", String "1:1"))"});
    rows.push_back({[&ads] { ads.InitializeAds("initWaterFallPatchAd", std::vector<std::string>{"Patch1", "Patch2"}, "id", 10001, 2); },
                    R"(initWaterFallPatchAd(String[] {"Patch1", "Patch2"}, String "id", int 10001, int 2))"});
    rows.push_back({[&ads] { ads.Quit(); }, "onQuitGame()"});

    for (const Row& r : rows) {
        // Emptied for each row, so the comparison below sees exactly the calls of this one
        // operation.
        Call(*game.bridge, "clearLog");
        r.send();
        const std::vector<std::string> log = CallLog(*game.bridge);
        if (r.logged.empty()) EXPECT_TRUE(log.empty());
        else EXPECT_EQ(log, std::vector<std::string>{r.logged});
    }
    for (const std::string& line : w.lines) ADD_FAILURE() << line;
}

// Characters outside the basic plane are two UTF-16 units each: modified UTF-8 would
// turn them into six-byte pairs, which Android's checked JNI refuses.
TEST(JvmBridge, AToastOfFourByteCharactersReachesJavaIntact) {
    JvmGame game;
    ASSERT_TRUE(game.bridge);
    game.session.Start();
    game.session.Step(1.f / 60);
    Call(*game.bridge, "clearLog");
    AdsMgr::ins->ShowToast("金币 😀𝄞🀄");
    // Each character must be listed as one code point: U+1F600, not the surrogate halves U+D83D
    // and U+DE00 it is made of in UTF-16.
    EXPECT_EQ(CallLog(*game.bridge),
              std::vector<std::string>{R"(showToast(String "金币 😀𝄞🀄" [U+91D1 U+5E01 U+0020 U+1F600 U+1D11E U+1F004]))"});
}

TEST(JvmBridge, AFailedVideoReportWithFourByteCharactersShowsTheGamesToast) {
    JvmGame game;
    ASSERT_TRUE(game.bridge);
    Call(*game.bridge, "setPolicy", {"fail"});
    Call(*game.bridge, "setReportMessage", {"没有 🎬 广告"});
    game.session.Start();
    for (int i = 0; i < 2; ++i) game.session.Step(1.f / 60);
    // Drops the calls made while starting, so the list below begins with the video request.
    Call(*game.bridge, "clearLog");
    AdsMgr::ins->RequestRewardVideoAd([] { ADD_FAILURE() << "a failed video must not reward"; });
    // Enough frames for Java's report to come back and for the game to answer it with its toast.
    // The toast carries the game's own text; Java's message is looked for in the log only.
    for (int i = 0; i < 3; ++i) game.session.Step(1.f / 60);
    EXPECT_EQ(CallLog(*game.bridge), (std::vector<std::string>{
                                         "showWaterFallRewardAd(int 101)",
                                         R"(showToast(String "暂无广告资源" [U+6682 U+65E0 U+5E7F U+544A U+8D44 U+6E90]))",
                                     }));
    // Java's text came back to the game byte for byte.
    EXPECT_TRUE(game.Logged(R"(onAdFailed {"type":"RewardVideo","param":"101","msg":"没有 🎬 广告"})"));
}

TEST(JvmBridge, MissingWrongAndThrowingMethodsAreOneLogLineEachAndNoCrash) {
    auto bridge = NewBridge();
    ASSERT_TRUE(bridge);
    // CurrentActivity returns a temporary shared pointer, so this reference is good only while the
    // bridge keeps its own share of the object.
    engine::JavaObject& activity = *bridge->CurrentActivity();
    struct Row {
        const char* method;
        std::vector<engine::JavaArg> args;
        const char* logged;
    };
    // The lookup signature follows the C++ argument types: the integer 5 asks for showToast(I),
    // and the text "101" asks for a String version of a method that takes an int.
    const Row rows[] = {
        {"noSuchMethod", {}, "Java method noSuchMethod() not found"},
        {"showToast", {5}, "Java method showToast(I) not found"},                // the SDK takes a String
        {"showWaterFallRewardAd", {"101"}, "Java method showWaterFallRewardAd(Ljava/lang/String;) not found"},
        {"explode", {"boom"}, "threw java.lang.IllegalStateException: boom"},
    };
    for (const Row& r : rows) {
        for (int attempt = 0; attempt < 2; ++attempt) {  // the second from the method cache
            // A new counter for each attempt: a repeated failure must log its one line again, not
            // stay silent because the first was remembered.
            Warnings w;
            EXPECT_EQ(activity.Call(r.method, r.args), std::nullopt) << r.method;
            // Stops the test here if the count is wrong, because the next line reads the first
            // element.
            ASSERT_EQ(w.lines.size(), 1u) << r.method;
            EXPECT_NE(w.lines[0].find(r.logged), std::string::npos) << w.lines[0];
        }
    }
    // The exceptions were cleared: the activity still answers.
    EXPECT_EQ(activity.Call("getChannel", {}), "xiaomi");
    // The failed calls left no entry in Java's record.
    EXPECT_EQ(CallLog(*bridge), std::vector<std::string>{"getChannel()"});
}

TEST(JvmBridge, TextArraysBooleansAndResultsOfEveryKind) {
    auto bridge = NewBridge();
    ASSERT_TRUE(bridge);
    engine::JavaObject& activity = *bridge->CurrentActivity();
    // A vector of strings arrives as a Java String[], and an empty one as an array without
    // elements.
    EXPECT_EQ(activity.Call("initWaterFallBannerAd", {std::vector<std::string>{"Banner1", "横幅😀"}, "", 1200, -1}), std::nullopt);
    EXPECT_EQ(activity.Call("initWaterFallRewardAd", {std::vector<std::string>{}, "open", 101, 3}), std::nullopt);
    EXPECT_EQ(CallLog(*bridge), (std::vector<std::string>{
                                    R"(initWaterFallBannerAd(String[] {"Banner1", "横幅😀" [U+6A2A U+5E45 U+1F600]}, String "", int 1200, int -1))",
                                    R"(initWaterFallRewardAd(String[] {}, String "open", int 101, int 3))",
                                }));
    EXPECT_EQ(activity.Call("describe", {true, false, -7}), "true false -7");  // String
    // One unit for the letter and two for the emoji make 3; results that are not text come back as
    // text.
    EXPECT_EQ(activity.Call("utf16Length", {"a😀"}), "3");                   // int
    EXPECT_EQ(activity.Call("isEmpty", {""}), "true");                       // boolean
    EXPECT_EQ(activity.Call("getWaterFallSetting", {1, 2}), "");
    // A void method gives no value at all, unlike the empty String just above, so callers can tell
    // the two apart.
    EXPECT_EQ(activity.Call("verified", {}), std::nullopt);                  // void
}

// Keeps each text together with the thread its handler ran on. Only "onText" is registered, so a
// message for another name finds no handler here.
class TextReceiver : public engine::Component, public engine::MessageTarget {
public:
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    TextReceiver() {
        RegisterHandler("onText", [this](const std::string& t) {
            got.push_back(t);
            threads.push_back(std::this_thread::get_id());
        });
    }
};

TEST(JvmBridge, MessagesFromAJavaThreadArriveOnTheMainThreadInTheNextFrame) {
    auto bridge = NewBridge();
    ASSERT_TRUE(bridge);
    engine::Runtime rt;
    auto* receiver = rt.scene().Create("Receiver", rt.scene().Create("Canvas"))->AddComponent<TextReceiver>();
    rt.Boot();
    // Pump can take only what has been posted by then, so the test relies on this call returning
    // after Java's thread has posted.
    Call(*bridge, "postFromOtherThread", {"Receiver", "onText", "来自 Java 🚚"});
    // A message nobody handles must neither reach `got` nor hold up the good one.
    Call(*bridge, "postFromOtherThread", {"Receiver", "notInTheTable", "x"});
    EXPECT_TRUE(receiver->got.empty());  // nothing runs on Java's thread
    // Pump only moves Java's messages into the runtime's queue; the handlers run inside Step.
    android::JniBridge::Pump(rt);
    EXPECT_TRUE(receiver->got.empty());  // nor before the frame
    rt.Step(1.f / 60);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"来自 Java 🚚"});
    ASSERT_EQ(receiver->threads.size(), 1u);
    EXPECT_EQ(receiver->threads[0], std::this_thread::get_id());
    android::JniBridge::Pump(rt);
    rt.Step(1.f / 60);
    EXPECT_EQ(receiver->got.size(), 1u);  // each message once
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string classPath = std::string("-Djava.class.path=") + ZV_JAVA_CLASSES;
    JavaVMOption options[] = {
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureVmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the VM does not know makes its creation fail, so the JNI checks cannot be dropped
    // unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        std::fprintf(stderr, "cannot create the JVM\n");
        return 1;
    }
    // Binds the native method through which Java posts its messages; it has to be in place before
    // a test makes Java report something.
    if (!android::RegisterMessageNative(env, "zarvello/GameBridge")) return 1;
    int rc = RUN_ALL_TESTS();
    // The VM is still running and may print from its own threads, so the text is read under the
    // lock too.
    std::lock_guard<std::mutex> lock(gVmOutputMutex);
    if (!gVmOutput.empty()) {
        std::fprintf(stderr, "The JVM reported (a -Xcheck:jni finding fails the run):\n%s\n", gVmOutput.c_str());
        // Output from the VM fails the run even when every test has passed.
        rc = 1;
    }
    return rc;
}
