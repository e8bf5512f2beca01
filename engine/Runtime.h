#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/RuntimeLocal.h"
#include "engine/Scene.h"

namespace engine {

class Store;
class Clock;
class Clipboard;
class Random;
class AudioOut;
class NotificationScheduler;
class JavaBridge;
class TweenManager;
struct GuiLabel;

struct TimeState {
    float deltaTime = 0;          // scaled
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;              // game time since start
    double unscaledTime = 0;      // real time since start
    int frameCount = 0;
};

// Static face of the current runtime's clock, as game code reads it.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static int frameCount();
};

enum class KeyCode { Escape, A, D, S, Count };

struct Input {
    // True during the one frame after the key went down.
    static bool GetKeyDown(KeyCode key);
};

// Thrown by Runtime::Current() when no runtime exists.
class NoRuntime : public std::logic_error {
public:
    NoRuntime() : std::logic_error("NoRuntime: no runtime is current") {}
};

struct DeviceInfo {
    std::string operatingSystem = "Linux";
    std::string deviceModel = "Desktop";
    int screenWidth = 540;
    int screenHeight = 960;
    std::string identifier = "com.zarvello.game";
    std::string version = "0.1.0";
};

struct Application {
    static void Quit();
    static bool quitRequested();
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    // Hands the link to the host (the device's handler); also recorded for tests.
    static void OpenURL(const std::string& url);
    static const DeviceInfo& device();
    static bool isEditor() { return false; }
};

// One frame, in this order: first-frame steps of newly enabled components, input
// events, queued bridge messages, first-frame steps of what they enabled, per-frame
// steps in scene order, routines and delayed calls, tweens, deferred destruction.
// Drawing is the host's, after Step.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime game code talks to; the last one constructed unless set. Throws
    // NoRuntime when there is none.
    static Runtime& Current();
    static bool HasCurrent();
    void MakeCurrent();

    Scene& scene() { return *scene_; }
    TimeState& time() { return time_; }
    TweenManager& tweens() { return *tweens_; }
    Resources& resources() { return resources_; }
    // What the layers above keep per runtime under static names (RuntimeLocal).
    RuntimeLocals& locals() { return locals_; }

    // Services. The runtime starts with in-memory defaults; hosts replace them.
    Store& store() { return *store_; }
    void SetStore(std::shared_ptr<Store> store);
    Clock& clock() { return *clock_; }
    void SetClock(std::shared_ptr<Clock> clock);
    Random& random() { return *random_; }
    AudioOut& audio() { return *audio_; }
    void SetAudio(std::shared_ptr<AudioOut> audio);
    NotificationScheduler& notifications() { return *notifications_; }
    void SetNotifications(std::shared_ptr<NotificationScheduler> n);
    JavaBridge* java() { return java_.get(); }
    void SetJava(std::shared_ptr<JavaBridge> java);
    Clipboard& clipboard() { return *clipboard_; }
    void SetClipboard(std::shared_ptr<Clipboard> clipboard);
    DeviceInfo& device() { return device_; }

    // Scene start: Awake/OnEnable of every active object, then the resume notice that a
    // device sends right after start-up.
    void Boot();
    void Step(float unscaledDt);
    void Pause(bool paused);
    // Sends the quit notice once; the host then closes.
    void Quit();

    // Input queued by the host, dispatched at the start of the next frame.
    void QueuePointerDown(Vec2 canvasPoint);
    void QueuePointerUp(Vec2 canvasPoint);
    void QueueKeyDown(KeyCode key);
    // Text from the Java side to `handler` on the object named `objectName`.
    void QueueMessage(std::string objectName, std::string handler, std::string text);
    // Scripted input: press = pointer-down and click on the object itself. Pending
    // Starts run first, as they do before a frame's input.
    bool Press(GameObject& obj);
    bool PointerDownOn(GameObject& obj);
    // Topmost raycast target under a canvas point.
    GameObject* HitTest(Vec2 canvasPoint);
    // Forgets the pending click (the pointer turned into a drag).
    void CancelPress();

    // Immediate-mode labels drawn over the scene this frame (calls OnGUI).
    std::vector<GuiLabel> CollectGui();

    // Application state
    bool quitRequested = false;
    bool quitSent = false;
    // Set by the game when its save was replaced: the host starts it again after the frame.
    bool restartRequested = false;
    bool paused = false;
    int targetFrameRate = -1;
    std::vector<std::string> openedUrls;
    std::function<void(const std::string&)> onOpenUrl;
    bool keyDown[static_cast<int>(KeyCode::Count)] = {};

private:
    struct InputEvent {
        enum class Kind { Down, Up, Key } kind;
        Vec2 point;
        KeyCode key = KeyCode::Escape;
    };
    struct Message {
        std::string objectName, handler, text;
    };
    void DispatchInput();
    void DeliverMessages();

    TimeState time_;
    RuntimeLocals locals_;  // before the scene: still there while the scene tears down
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<TweenManager> tweens_;
    Resources resources_;
    std::shared_ptr<Store> store_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Random> random_;
    std::shared_ptr<AudioOut> audio_;
    std::shared_ptr<NotificationScheduler> notifications_;
    std::shared_ptr<JavaBridge> java_;
    std::shared_ptr<Clipboard> clipboard_;
    DeviceInfo device_;
    std::deque<InputEvent> input_;
    std::deque<Message> messages_;
    Ref<GameObject> pressed_;
    bool booted_ = false;
};

}  // namespace engine
