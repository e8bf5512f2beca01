/*
 * Drives one running game: Step advances the clock, drains the input and messages queued since the
 * last frame, then runs updates, routines, tweens and the removal of destroyed objects in a fixed
 * order. The static faces such as Time and Application hold nothing themselves; they forward to
 * the current runtime, a process-wide pointer set by the constructor and by Boot, Step, Pause,
 * Quit and CollectGui. Pointer events find their object by a walk over the scene tree, and the
 * object held down is remembered between frames until the release decides whether it was a click.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <atomic>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Bridge.h"
#include "engine/Clipboard.h"
#include "engine/Clock.h"
#include "engine/Guard.h"
#include "engine/Gui.h"
#include "engine/Log.h"
#include "engine/Notifications.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace engine {

namespace {
// The latest runtime built or made current. A plain pointer without a lock, so runtimes have to be
// driven from one thread.
Runtime* g_current = nullptr;
// Set only while CollectGui runs; a label drawn at any other time is dropped.
std::vector<GuiLabel>* g_gui = nullptr;
}  // namespace

// ---- per-runtime values ----

namespace detail {
// Indices count up from 0 over the whole process and are not reused; the atomic keeps two
// concurrent callers from getting the same one.
std::size_t NextRuntimeLocalIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
bool HasCurrentRuntime() { return g_current != nullptr; }
RuntimeLocals& CurrentRuntimeLocals() { return Runtime::Current().locals(); }
}  // namespace detail

// ---- static faces ----

float Time::deltaTime() { return Runtime::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Runtime::Current().time().timeScale; }
// A negative scale becomes 0. The current frame's deltaTime is already computed, so a change shows
// there from the next Step.
void Time::SetTimeScale(float s) { Runtime::Current().time().timeScale = std::max(0.f, s); }
double Time::time() { return Runtime::Current().time().time; }
double Time::unscaledTime() { return Runtime::Current().time().unscaledTime; }
int Time::frameCount() { return Runtime::Current().time().frameCount; }

// True only in the frame whose Step dispatched the key, since each Step clears the flags before it
// reads the queue.
bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().keyDown[static_cast<int>(key)]; }

// Only raises the flag; components get OnApplicationQuit when Runtime::Quit is called.
void Application::Quit() { Runtime::Current().quitRequested = true; }
bool Application::quitRequested() { return Runtime::Current().quitRequested; }
void Application::SetTargetFrameRate(int fps) { Runtime::Current().targetFrameRate = fps; }
int Application::targetFrameRate() { return Runtime::Current().targetFrameRate; }
void Application::OpenURL(const std::string& url) {
    Runtime& rt = Runtime::Current();
    rt.openedUrls.push_back(url);
    if (rt.onOpenUrl) rt.onOpenUrl(url);
}
const DeviceInfo& Application::device() { return Runtime::Current().device(); }

void Gui::Label(Vec2 topLeft, Vec2 size, std::string text, int fontSize, Color color) {
    if (g_gui) g_gui->push_back({topLeft, size, std::move(text), fontSize, color});
}

// ---- runtime ----

Runtime::Runtime()
    : scene_(std::make_unique<Scene>(*this)),
      tweens_(std::make_unique<TweenManager>()),
      store_(std::make_shared<MemoryStore>()),
      clock_(std::make_shared<FakeClock>()),
      random_(std::make_unique<Random>(1)),
      audio_(std::make_shared<AudioOut>()),
      notifications_(std::make_shared<NotificationScheduler>()),
      clipboard_(std::make_shared<MemoryClipboard>()) {
    // Set last: while the members above are built, Current() still gives the earlier runtime, or
    // throws if there is none.
    g_current = this;
}

Runtime::~Runtime() {
    Runtime* previous = g_current;
    g_current = this;  // teardown may still read time or audio
    // Tweens go while the scene's objects still exist.
    tweens_->Clear();
    scene_->Teardown();
    // Destroying a runtime that was not current leaves the current one in place. Destroying the
    // current one leaves none, even if others are alive, so one of them must be made current
    // again.
    g_current = previous == this ? nullptr : previous;
}

Runtime& Runtime::Current() {
    if (!g_current) throw NoRuntime();
    return *g_current;
}
bool Runtime::HasCurrent() { return g_current != nullptr; }
void Runtime::MakeCurrent() { g_current = this; }

void Runtime::SetStore(std::shared_ptr<Store> s) { store_ = std::move(s); }
void Runtime::SetClock(std::shared_ptr<Clock> c) { clock_ = std::move(c); }
void Runtime::SetAudio(std::shared_ptr<AudioOut> a) { audio_ = std::move(a); }
void Runtime::SetNotifications(std::shared_ptr<NotificationScheduler> n) { notifications_ = std::move(n); }
void Runtime::SetJava(std::shared_ptr<JavaBridge> j) { java_ = std::move(j); }
// Null is ignored, so the clipboard set by the constructor stays; the other setters store a null
// as given.
void Runtime::SetClipboard(std::shared_ptr<Clipboard> c) {
    if (c) clipboard_ = std::move(c);
}

void Runtime::Boot() {
    MakeCurrent();
    if (booted_) return;
    // Set before Start, so a component that calls Boot or Step from there does not start the scene
    // a second time.
    booted_ = true;
    scene_->Start();
    // Devices report one resume right after start-up, before the first frame.
    scene_->Broadcast([](Component& c) { c.OnApplicationPause(false); });
}

void Runtime::Step(float dt) {
    MakeCurrent();
    if (!booted_) Boot();
    dt = std::max(0.f, dt);
    for (bool& k : keyDown) k = false;
    time_.unscaledDeltaTime = dt;
    // With dt 0.02 and scale 0.5, game time moves by 0.01 and unscaled time by 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    ++time_.frameCount;

    // Starts first, so a tap never reaches a component whose references are not set
    // yet; again after input and messages, for what they enabled.
    scene_->RunStarts();
    DispatchInput();
    DeliverMessages();
    scene_->RunStarts();
    scene_->RunUpdates();
    scene_->RunRoutines();
    tweens_->Step(time_.deltaTime, time_.unscaledDeltaTime);
    // Last, so an object destroyed during the frame stays valid for the raw pointers used in the
    // steps above.
    scene_->FlushDestroyed();
}

void Runtime::Pause(bool p) {
    MakeCurrent();
    // Components hear only of changes. The resume sent by Boot does not go through here and leaves
    // the flag alone.
    if (paused == p) return;
    paused = p;
    scene_->Broadcast([p](Component& c) { c.OnApplicationPause(p); });
}

void Runtime::Quit() {
    MakeCurrent();
    if (quitSent) return;
    quitSent = true;
    quitRequested = true;
    scene_->Broadcast([](Component& c) { c.OnApplicationQuit(); });
}

void Runtime::QueuePointerDown(Vec2 p) { input_.push_back({InputEvent::Kind::Down, p}); }
void Runtime::QueuePointerUp(Vec2 p) { input_.push_back({InputEvent::Kind::Up, p}); }
void Runtime::QueueKeyDown(KeyCode k) { input_.push_back({InputEvent::Kind::Key, {}, k}); }
void Runtime::QueueMessage(std::string objectName, std::string handler, std::string text) {
    messages_.push_back({std::move(objectName), std::move(handler), std::move(text)});
}

namespace {

// Edges count as inside. Rectangles that do not overlap intersect to an inverted one, such as x0 =
// 20 and x1 = 10 from 0..10 and 20..30, which contains no point.
struct Rect {
    float x0, y0, x1, y1;
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    Rect Intersect(const Rect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

Rect RectOf(const GameObject& o) {
    Vec2 c = o.CanvasCentre();
    Vec2 s = o.CanvasSize();
    // A negative size still gives ordered edges: centre x 100 and width -40 span 80 to 120.
    float hw = std::abs(s.x) / 2, hh = std::abs(s.y) / 2;
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

// The last hit in drawing order is the one on top.
void Raycast(GameObject& o, Vec2 p, Rect clip, GameObject*& hit) {
    if (!o.activeInHierarchy()) return;
    Rect r = RectOf(o);
    // The clip is passed by value, so a mask limits its own graphic and its descendants but not
    // its siblings.
    if (o.GetComponent<RectMask>()) clip = clip.Intersect(r);
    if (auto* g = o.GetComponent<Graphic>(); g && g->enabled() && g->raycastTarget && r.Contains(p) && clip.Contains(p))
        hit = &o;
    for (std::size_t i = 0; i < o.children().size(); ++i) Raycast(*o.children()[i], p, clip, hit);
}

// Finds the nearest object, from this one upwards, with an active and enabled component that
// implements H. The owner is returned too, so callers can tell a handler on the object itself from
// one on an ancestor.
template <class H>
std::pair<GameObject*, H*> FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return {o, h};
    return {nullptr, nullptr};
}

GameObject* ClickTarget(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        // A button ends the walk even when it is not interactable, so the press does not pass
        // through to a parent.
        if (o->GetComponent<Button>()) return o;
        auto [obj, h] = FindHandler<IPointerClickHandler>(o);
        // FindHandler also looks at ancestors; only a handler on this very object counts here.
        if (obj == o) return o;
    }
    return nullptr;
}

bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    // The object counts as within itself; a null object, from a release over nothing, is within
    // none.
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

GameObject* Runtime::HitTest(Vec2 p) {
    GameObject* hit = nullptr;
    Rect all{-1e30f, -1e30f, 1e30f, 1e30f};
    for (std::size_t i = 0; i < scene_->roots().size(); ++i) Raycast(*scene_->roots()[i], p, all, hit);
    return hit;
}

bool Runtime::PointerDownOn(GameObject& obj) {
    // Before Boot, pending starts are left for Boot to run.
    if (booted_) scene_->RunStarts();
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    IPointerDownHandler* handler = FindHandler<IPointerDownHandler>(&obj).second;
    if (!handler) return false;
    Guarded(dynamic_cast<const Component*>(handler), "OnPointerDown", [&, handler = handler] { handler->OnPointerDown({obj.CanvasCentre(), &obj}); });
    return true;
}

// A click by code, without hit test or held state: the pointer position is the object's centre.
// True when the button accepted the click or a click handler was called.
bool Runtime::Press(GameObject& obj) {
    PointerDownOn(obj);  // runs pending Starts first
    GameObject* target = ClickTarget(&obj);
    if (!target) return false;
    bool clicked = false;
    if (auto* b = target->GetComponent<Button>()) clicked = b->Click();
    // An object with both a button and a click handler gets both calls.
    if (auto found = FindHandler<IPointerClickHandler>(target); found.second && found.first == target) {
        auto* h = found.second;
        Guarded(dynamic_cast<const Component*>(h), "OnPointerClick", [&] { h->OnPointerClick({target->CanvasCentre(), target}); });
        clicked = true;
    }
    return clicked;
}

namespace {
// A held button plays "Pressed" on its animator, a released one "Normal", where the
// animator has those states.
void ShowPressed(GameObject& o, bool pressed) {
    auto* b = o.GetComponent<Button>();
    if (!b) return;
    b->pressed = pressed && b->IsInteractable();
    auto* a = o.GetComponent<Animator>();
    const char* state = b->pressed ? "Pressed" : "Normal";
    // Playing the current state again is avoided, so its motion is not restarted.
    if (a && a->isActiveAndEnabled() && a->motions.count(state) && a->currentState() != state) a->Play(state);
}
}  // namespace

void Runtime::CancelPress() {
    if (auto* o = pressed_.get()) ShowPressed(*o, false);
    pressed_.Reset();
}

void Runtime::DispatchInput() {
    // Most frames have none; moving a deque out allocates a fresh one in its place.
    if (input_.empty()) return;
    // Handlers below may queue more input. Taking the batch first keeps this loop valid and leaves
    // the new events for the next Step.
    auto events = std::move(input_);
    input_.clear();
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::Key: keyDown[static_cast<int>(e.key)] = true; break;
            case InputEvent::Kind::Down: {
                // One press is held at a time; a second down without an up drops the first without
                // a click.
                CancelPress();
                GameObject* hit = HitTest(e.point);
                if (!hit) break;
                if (auto* h = FindHandler<IPointerDownHandler>(hit).second) Guarded(dynamic_cast<const Component*>(h), "OnPointerDown", [&] { h->OnPointerDown({e.point, hit}); });
                if (GameObject* t = ClickTarget(hit)) {
                    pressed_ = t;
                    ShowPressed(*t, true);
                }
                break;
            }
            case InputEvent::Kind::Up: {
                // Read before CancelPress clears it. The Ref reads null if the object was
                // destroyed between down and up, and then there is no click.
                GameObject* t = pressed_.get();
                CancelPress();
                if (!t || !t->activeInHierarchy()) break;
                GameObject* hit = HitTest(e.point);
                // A release over a child, such as a button's caption, still counts.
                if (!IsWithin(hit, t)) break;  // released elsewhere: no click
                if (auto* b = t->GetComponent<Button>()) b->Click();
                if (auto found = FindHandler<IPointerClickHandler>(t); found.second && found.first == t)
                    Guarded(dynamic_cast<const Component*>(found.second), "OnPointerClick", [&, h = found.second] { h->OnPointerClick({e.point, t}); });
                break;
            }
        }
    }
}

void Runtime::DeliverMessages() {
    if (messages_.empty()) return;
    // As with input, messages queued by a handler wait for the next Step.
    auto batch = std::move(messages_);
    messages_.clear();
    for (const Message& m : batch) {
        GameObject* obj = scene_->FindByName(m.objectName);
        if (!obj) {
            Log::Warning("message for missing object '" + m.objectName + "' dropped");
            continue;
        }
        bool handled = false;
        // Targets are asked in component order until one accepts. A handler that throws leaves
        // handled false, so the next one is still tried.
        for (auto& c : obj->components())
            if (auto* t = dynamic_cast<MessageTarget*>(c.get()); t && !handled) Guarded(c.get(), "message handler", [&] { handled = t->ReceiveMessage(m.handler, m.text); });
        if (!handled) Log::Warning("no handler '" + m.handler + "' on '" + m.objectName + "'; message dropped");
    }
}

std::vector<GuiLabel> Runtime::CollectGui() {
    MakeCurrent();
    std::vector<GuiLabel> labels;
    g_gui = &labels;
    scene_->Broadcast([](Component& c) {
        if (c.enabled()) c.OnGUI();
    }, [](const Component& c) { return c.hasGui(); });
    // Points at a local vector, so it must not outlive this call.
    g_gui = nullptr;
    return labels;
}

}  // namespace engine
