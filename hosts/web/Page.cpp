#include "hosts/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "hosts/web/BrowserItems.h"
#include "hosts/web/LocalStorageStore.h"
#include "hosts/web/Backdrop.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"
#include "sdk/SimulatedSdk.h"

EM_JS(void, zv_js_show_video, (int placement, double seconds, const char* title), {
    Module.zvShowVideo(placement, seconds, UTF8ToString(title));
});
EM_JS(void, zv_js_open_url, (const char* url), {
    Module.zvOpenUrl(UTF8ToString(url));
});
EM_JS(void, zv_js_log, (int level, const char* line), {
    Module.zvLog(level, UTF8ToString(line));
});
// The game's canvas on the page, in CSS pixels, for what the page lays over it.
EM_JS(void, zv_js_canvas_rect, (double x, double y, double w, double h), {
    Module.zvCanvasRect(x, y, w, h);
});
// A clip to be made off the page's thread (shell/synth-worker.js); the page answers
// through zv_audio_buffer and zv_audio_written, or zv_audio_here.
EM_JS(void, zv_js_need_samples, (const char* name), {
    Module.zvNeedSamples(UTF8ToString(name));
});

namespace web {

namespace {
// Under everything: the page's backdrop covers it wherever the scene draws a sky.
constexpr engine::Color kClear{0.09f, 0.10f, 0.14f, 1};
enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };
}  // namespace

Page::Page(PageOptions options) : o_(std::move(options)), layout_(scene::kCanvasWidth, scene::kCanvasHeight) {
    engine::Log::AddSink([](engine::LogLevel level, const std::string& line) {
        zv_js_log(static_cast<int>(level), line.c_str());
    });
    std::shared_ptr<engine::Store> store;
    if (o_.memoryStore) {
        store = std::make_shared<engine::MemoryStore>();
    } else {
        auto items = std::make_shared<BrowserItems>();
        if (o_.reset) {
            // Kept aside like an unreadable save, so a reset never loses the old game.
            if (auto old = items->Get(LocalStorageStore::kDefaultItem)) {
                std::string error, aside;
                for (int n = 1; aside.empty() || items->Get(aside); ++n)  // never over an older one
                    aside = std::string(LocalStorageStore::kDefaultItem) + ".before-reset-" + std::to_string(n);
                if (items->Set(aside, *old, error)) {
                    items->Remove(LocalStorageStore::kDefaultItem);
                    engine::Log::Info("new game; the old save is kept as '" + aside + "'");
                } else {
                    engine::Log::Error("reset refused: the old save cannot be kept aside (" + error + ")");
                }
            }
        }
        store = std::make_shared<LocalStorageStore>(items);
    }
    const std::uint64_t seed = o_.seed ? o_.seed : static_cast<std::uint64_t>(std::time(nullptr));
    host::SessionOptions so{"memory", seed, o_.sdkAuto, /*realClock=*/o_.fixedFrames == 0};
    so.storeInstance = store;
    session_ = std::make_unique<host::Session>(so);
    audio_ = std::make_shared<WebAudioOut>();
    audio_->requestSamples = [](const std::string& name) { zv_js_need_samples(name.c_str()); };
    session_->sdk().activity().presentVideo = [this](int placement) {
        zv_js_show_video(placement, o_.videoSeconds, "广告");
        ++videos_;
    };
    session_->onNewRuntime = [this](engine::Runtime&) {
        wired_ = nullptr;
        Wire();
    };
    Wire();
    session_->Start();
    Wire();
    for (int i = 0; i < o_.fixedFrames; ++i) session_->Step(1.f / 60);
}

void Page::Wire() {
    engine::Runtime& rt = session_->runtime();
    if (wired_ == &rt) return;
    wired_ = &rt;
    rt.SetAudio(audio_);
    rt.device().screenWidth = static_cast<int>(scene::kCanvasWidth);
    rt.device().screenHeight = static_cast<int>(scene::kCanvasHeight);
    rt.onOpenUrl = [](const std::string& url) { zv_js_open_url(url.c_str()); };
    router_ = std::make_unique<host::PointerRouter>(rt);
}

void Page::Frame(double nowMs) {
    // Real time between frames, held below a tenth of a second so a stalled tab
    // does not jump the game.
    float dt = lastMs_ < 0 ? 1.f / 60 : static_cast<float>(std::min(0.1, (nowMs - lastMs_) / 1000));
    lastMs_ = nowMs;
    if (quit_) return;
    Wire();
    engine::Runtime& rt = session_->runtime();
    const double t0 = emscripten_get_now();
    if (!rt.paused && o_.fixedFrames == 0) session_->Step(dt);
    const double t1 = emscripten_get_now();
    audio_->Collect();
    // Quit is sent once. This frame can still be drawn; the next one returns before stepping.
    if (rt.quitRequested) {
        if (!rt.quitSent) rt.Quit();
        quit_ = true;
    }
    if (!hidden_) Render();
    stepMs_ = t1 - t0;
    drawMs_ = emscripten_get_now() - t1;
}

void Page::Render() {
    list_.Clear();
    builder_.Build(session_->runtime(), layout_.target(), list_);
    // From the whole list: culling cuts the sky around what covers it.
    static const engine::SpritePtr ground = art::BuildLibrary().Get("ground");
    BuildBackdrop(list_, layout_.canvasRect(), layout_.pixelWidth(), layout_.pixelHeight(), ground.get(), backdrop_);
    // Nothing drawn that a later opaque picture hides, as on the desktop; from the second
    // frame on, since learning each picture's clear and opaque parts would hold up the first.
    if (rendered_++ > 0) culler_.Cull(list_);
    renderer_.Submit(list_, layout_.pixelWidth(), layout_.pixelHeight(), kClear, backdrop_);
}

void Page::Resize(float cssWidth, float cssHeight, float pixelRatio, SafeInsets safe) {
    layout_.Resize(cssWidth, cssHeight, pixelRatio, safe);
    const engine::DrawRect r = layout_.canvasCss();
    zv_js_canvas_rect(r.x, r.y, r.w, r.h);
}

void Page::Pointer(int kind, float cssX, float cssY) {
    if (quit_ || session_->runtime().paused) return;
    const engine::Vec2 p = layout_.CssToCanvas(cssX, cssY);
    switch (kind) {
        case kDown: router_->Down(p); break;
        case kMove: router_->Move(p); break;
        case kUp: router_->Up(p); break;
        default: router_->Cancel(); break;
    }
}

void Page::Wheel(float cssX, float cssY, float notches) {
    if (quit_) return;
    router_->Wheel(layout_.CssToCanvas(cssX, cssY), notches);
}

void Page::Back() {
    if (!quit_) session_->runtime().QueueKeyDown(engine::KeyCode::Escape);
}

void Page::SetHidden(bool hidden) {
    engine::Runtime& rt = session_->runtime();
    if (quit_ || hidden_ == hidden) return;
    // A press under way is dropped first, because Pointer ignores its release while the runtime is
    // paused.
    router_->Cancel();
    if (rt.paused != hidden) rt.Pause(hidden);
    audio_->paused = hidden;
    hidden_ = hidden;
    lastMs_ = -1;  // the time away is not a frame
}

// placement has to be the number that presentVideo handed to the page for this video.
void Page::VideoFinished(int placement, bool watched) { session_->sdk().activity().FinishVideo(placement, watched); }

}  // namespace web
