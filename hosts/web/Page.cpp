#include "hosts/web/Page.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "hosts/web/BrowserItems.h"
#include "hosts/web/LocalStorageStore.h"
#include "scene/GameScene.h"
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

namespace web {

namespace {
constexpr engine::Color kLetterbox{0.09f, 0.10f, 0.14f, 1};  // as on the desktop
enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };
}  // namespace

Page::Page(PageOptions options) : o_(std::move(options)), viewport_(scene::kCanvasWidth, scene::kCanvasHeight) {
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
    builder_.Build(session_->runtime(), viewport_.target(), list_);
    culler_.Cull(list_);  // nothing drawn that a later opaque picture hides, as on the desktop
    renderer_.Submit(list_, viewport_.pixelWidth(), viewport_.pixelHeight(), kLetterbox);
}

void Page::Resize(float cssWidth, float cssHeight, float pixelRatio) {
    pixelRatio_ = pixelRatio > 0 ? pixelRatio : 1;
    pixelRatio = pixelRatio_;
    const int pw = std::max(1, static_cast<int>(cssWidth * pixelRatio + 0.5f));
    const int ph = std::max(1, static_cast<int>(cssHeight * pixelRatio + 0.5f));
    viewport_.Resize(pw, ph, static_cast<int>(cssWidth + 0.5f), static_cast<int>(cssHeight + 0.5f));
}

void Page::Pointer(int kind, float cssX, float cssY) {
    if (quit_ || session_->runtime().paused) return;
    const engine::Vec2 p = viewport_.WindowToCanvas(cssX, cssY);
    switch (kind) {
        case kDown: router_->Down(p); break;
        case kMove: router_->Move(p); break;
        case kUp: router_->Up(p); break;
        default: router_->Cancel(); break;
    }
}

void Page::Wheel(float cssX, float cssY, float notches) {
    if (quit_) return;
    router_->Wheel(viewport_.WindowToCanvas(cssX, cssY), notches);
}

void Page::Back() {
    if (!quit_) session_->runtime().QueueKeyDown(engine::KeyCode::Escape);
}

void Page::SetHidden(bool hidden) {
    engine::Runtime& rt = session_->runtime();
    if (quit_ || hidden_ == hidden) return;
    router_->Cancel();
    if (rt.paused != hidden) rt.Pause(hidden);
    audio_->paused = hidden;
    hidden_ = hidden;
    lastMs_ = -1;  // the time away is not a frame
}

void Page::VideoFinished(int placement, bool watched) { session_->sdk().activity().FinishVideo(placement, watched); }

}  // namespace web
