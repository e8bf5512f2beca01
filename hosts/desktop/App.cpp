#include "hosts/desktop/App.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/ArtCache.h"
#include "engine/Clipboard.h"
#include "engine/Gui.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "hosts/desktop/ArtFiles.h"
#include "hosts/desktop/FontFinder.h"
#include "hosts/desktop/LayoutRecord.h"
#include "hosts/desktop/Png.h"
#include "hosts/core/PointerRouter.h"
#include "hosts/desktop/Renderer.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/TextCache.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"
#include "sdk/SimulatedSdk.h"

namespace desktop {

namespace {

constexpr float kCanvasW = scene::kCanvasWidth;
constexpr float kCanvasH = scene::kCanvasHeight;
constexpr engine::Color kLetterbox{0.09f, 0.10f, 0.14f, 1};
constexpr float kVideoSeconds = 8;
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;  // screenshots show the counter only with --fps
#endif

void Fail(const std::string& message) { std::fprintf(stderr, "zarvello: %s\n", message.c_str()); }

class SdlClipboard final : public engine::Clipboard {
public:
    std::string Text() const override {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    void SetText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

// Thrown out of a script's frame callback when the player closes the window.
struct WindowClosed {};

double Seconds(std::uint64_t counts) { return static_cast<double>(counts) / SDL_GetPerformanceFrequency(); }

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}


}  // namespace

App::App(Options options)
    : o_(std::move(options)), viewport_(kCanvasW, kCanvasH), windowPause_([this](bool paused) { SetPaused(paused); }) {}

App::~App() {
    // The session's scene may still hold audio voices: it goes before the device.
    session_.reset();
    router_.reset();
    renderer_.reset();
    text_.reset();
    audio_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    if (artFiles_) engine::SetArtCache(nullptr);
}

bool App::OpenWindow(std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The hidden window of a screenshot needs no GPU driver behind its surface.
    if (offscreen_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::string first = SDL_GetError();
        // Screenshots and benchmarks also work without a display.
        if (!offscreen_ && o_.benchFrames == 0) {
            error = "no display (" + first + "). Set DISPLAY, run under xvfb-run, or play headless with zarvello-sim";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            error = "cannot start video (" + first + "; offscreen: " + SDL_GetError() + ")";
            return false;
        }
    }
    // As big as fits the screen, keeping the portrait shape.
    int w = static_cast<int>(kCanvasW), h = static_cast<int>(kCanvasH);
    SDL_Rect usable;
    if (!offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) {
        float k = std::min(1.f, std::min(usable.h * 0.92f / kCanvasH, usable.w * 0.92f / kCanvasW));
        w = static_cast<int>(kCanvasW * k), h = static_cast<int>(kCanvasH * k);
    }
    if (offscreen_) w *= o_.screenshotScale, h *= o_.screenshotScale;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (offscreen_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow("Zarvello", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (offscreen_ ? 0 : SDL_RENDERER_PRESENTVSYNC);
    // Screenshots use SDL's own software renderer (unless SDL_RENDER_DRIVER says
    // otherwise): the same pixels on every machine, and no GPU driver is loaded.
    if ((!offscreen_ && o_.renderer != "software") || SDL_getenv("SDL_RENDER_DRIVER"))
        sdl_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    // A GL driver that rasterises on the CPU repaints every pixel every frame; SDL's
    // own renderer keeps the picture, so only what changed is drawn again.
    const bool cpuGl = sdl_ && !offscreen_ && o_.renderer == "auto" && IsSoftwareRasteriser(GlRendererName(sdl_));
    if (cpuGl) {
        SDL_DestroyRenderer(sdl_);
        sdl_ = nullptr;
    }
    if (!sdl_ && !offscreen_) {
        // Straight into the window, no GL in between.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_SOFTWARE);
        // A window system without a framebuffer of its own (Wayland): the GL driver after all.
        if (!sdl_ && cpuGl) sdl_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_ACCELERATED);
    }
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, rflags | SDL_RENDERER_SOFTWARE);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    if (offscreen_) {
        target_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target_ || SDL_SetRenderTarget(sdl_, target_) != 0) {
            error = std::string("cannot render off-screen: ") + SDL_GetError();
            return false;
        }
    }
    if (const auto& lib = art::BuildLibrary(); auto icon = lib.Get("coin")) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon->pixels().data()), icon->width,
                                                            icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (s) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }
    UpdateViewport();
    return true;
}

void App::UpdateViewport() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (target_) {
        SDL_QueryTexture(target_, nullptr, nullptr, &pw, &ph);
        ww = pw, wh = ph;
    } else {
        SDL_GetRendererOutputSize(sdl_, &pw, &ph);
        SDL_GetWindowSize(window_, &ww, &wh);
    }
    viewport_.Resize(pw, ph, ww, wh);
}

bool App::Init(int& code) {
    // Before the first picture is drawn (the window's icon is one).
    if (o_.artCache != "none") {
        const std::string folder = o_.artCache.empty()
                                       ? (std::filesystem::path(host::Session::DefaultStorePath()).parent_path() / "art").string()
                                       : o_.artCache;
        artFiles_ = std::make_shared<ArtFiles>(folder, art::Revision());
        engine::SetArtCache(artFiles_);
    }
    offscreen_ = !o_.screenshot.empty();
    drawAll_ = SDL_getenv("ZV_DRAW_ALL") != nullptr;
    FontChoice font;
    std::string error;
    if (!FindFont(o_.font, font, error)) {
        Fail(error);
        code = kExitUsage;
        return false;
    }
    if (!OpenWindow(error)) {
        Fail(error);
        code = kExitFailed;
        return false;
    }
    text_ = std::make_unique<TextCache>(sdl_, font);
    if (!text_->Open(error)) {
        Fail(error);
        code = kExitUsage;
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdl_, *text_);
    partial_ = !offscreen_ && renderer_->software() && !drawAll_;
    if (o_.fps || (kDebugBuild && !offscreen_)) fps_ = std::make_unique<FPSDisplay>();

    // Scripts, screenshots and benchmarks run on the fake clock so they repeat; play
    // uses the wall clock.
    bool deterministic = offscreen_ || !o_.script.empty() || o_.benchFrames > 0;
    try {
        session_ = std::make_unique<host::Session>(host::SessionOptions{o_.store, o_.seed, o_.sdkAuto, !deterministic, o_.reset});
    } catch (const std::exception& e) {
        Fail(e.what());
        code = kExitUsage;
        return false;
    }
    for (const std::string& notice : session_->TakeNotices()) Fail(notice);
    // The save's copy and paste use the system clipboard.
    if (!offscreen_) session_->SetClipboard(std::make_shared<SdlClipboard>());

    audio_ = std::make_shared<SdlAudioOut>();
    if (!o_.mute && !offscreen_) {
        if (!audio_->Open(error)) std::fprintf(stderr, "zarvello: no sound (%s)\n", error.c_str());
    }
    // Rewarded videos of the simulated SDK (policy "ask") play in the overlay.
    session_->sdk().activity().presentVideo = [this](int placement) {
        VideoOverlay::Request r;
        r.seconds = kVideoSeconds;
        r.picture = art::BuildLibrary().Get(std::to_string(++videos_ * 7 % 40));
        r.onClose = [this, placement](bool watched) {
            if (session_) session_->sdk().activity().FinishVideo(placement, watched);
        };
        overlay_.Show(std::move(r));
    };
    WireSession();
    // A new runtime may sit where the old one was, so the address alone cannot tell.
    session_->onNewRuntime = [this](engine::Runtime&) {
        wired_ = nullptr;
        WireSession();
    };
    if (o_.previewVideo) {
        VideoOverlay::Request r;
        r.seconds = kVideoSeconds;
        r.title = "广告（预览）";
        r.picture = art::BuildLibrary().Get("27");
        overlay_.Show(std::move(r));
    }
    return true;
}

// Attaches the host's services to the session's current runtime; a script's restart
// makes a new one.
void App::WireSession() {
    engine::Runtime& rt = session_->runtime();
    if (wired_ == &rt) return;
    wired_ = &rt;
    rt.SetAudio(audio_);
    rt.device().screenWidth = static_cast<int>(kCanvasW);
    rt.device().screenHeight = static_cast<int>(kCanvasH);
    if (!offscreen_) rt.onOpenUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    router_ = std::make_unique<host::PointerRouter>(rt);
}

void App::SetPaused(bool paused) {
    engine::Runtime& rt = session_->runtime();
    if (rt.paused == paused || !session_->started()) return;
    router_->Cancel();
    rt.Pause(paused);
    audio_->SetPaused(paused);
}

void App::HandleEvent(const SDL_Event& e) {
    engine::Runtime& rt = session_->runtime();
    auto canvasAt = [this](int x, int y) { return viewport_.WindowToCanvas(static_cast<float>(x), static_cast<float>(y)); };
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: damage_.Invalidate(); break;
        case SDL_WINDOWEVENT:
            if (offscreen_) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            // A new size is a new window surface: nothing of the old picture is kept.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) damage_.Invalidate();
            windowPause_.Handle(e.window);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                if (!overlay_.Back()) rt.QueueKeyDown(engine::KeyCode::Escape);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (!overlay_.PointerDown(canvasAt(e.button.x, e.button.y))) router_->Down(canvasAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (!overlay_.PointerUp(canvasAt(e.button.x, e.button.y))) router_->Up(canvasAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (!overlay_.visible()) router_->Move(canvasAt(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (overlay_.visible()) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
            router_->Wheel(canvasAt(mx, my), notches);
            break;
        }
        default: break;
    }
}

void App::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void App::Render() {
    const bool timed = o_.benchFrames > 0;
    const double t0 = timed ? ThreadCpuSeconds() : 0;
    UpdateViewport();
    list_.Clear();
    if (!o_.noDraw) {
        builder_.Build(session_->runtime(), viewport_.target(), list_);
        overlay_.Draw(list_);
        // ZV_DRAW_ALL=1 draws the hidden pieces too: the benchmark's reference for the culling.
        if (!drawAll_) culler_.Cull(list_);
        if (fps_) fps_->Draw(session_->runtime(), list_);
    }
    const double t1 = timed ? ThreadCpuSeconds() : 0;
    ++redraws_.frames;
    if (renderer_->DrawFrame(list_, kLetterbox, partial_ ? &damage_ : nullptr, viewport_.pixelWidth(), viewport_.pixelHeight()))
        ++redraws_.whole;
    redraws_.rects += static_cast<int>(renderer_->lastRects());
    const double t2 = timed ? ThreadCpuSeconds() : 0;
    // SDL runs the queued drawing here, then hands the picture to the window system.
    if (!target_) SDL_RenderPresent(sdl_);
    if (timed) {
        redraws_.listSeconds += t1 - t0;
        redraws_.queueSeconds += t2 - t1;
        redraws_.presentSeconds += ThreadCpuSeconds() - t2;
    }
}

// Holds the frame rate the game asked for (60 if it asked for none), on top of vsync.
void App::Pace() {
    int fps = session_->runtime().targetFrameRate > 0 ? session_->runtime().targetFrameRate : 60;
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t period = freq / static_cast<std::uint64_t>(fps);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrame_ == 0 || now > nextFrame_ + 2 * period) nextFrame_ = now;  // first frame, or fell behind
    nextFrame_ += period;
    while ((now = SDL_GetPerformanceCounter()) < nextFrame_) {
        double ms = Seconds(nextFrame_ - now) * 1000;
        if (ms < 1) break;
        SDL_Delay(static_cast<Uint32>(ms));
    }
}

void App::Present(float realDt, bool pump) {
    WireSession();
    if (pump) PumpEvents();
    // A video pauses with the game, as it would in the background on a phone.
    if (!session_->runtime().paused) overlay_.Update(realDt);
    audio_->Collect();
    if (windowPause_.minimised()) return;
    Render();
}

int App::RunScript() {
    std::ifstream in(o_.script, std::ios::binary);
    if (!in) {
        Fail("cannot read the script " + o_.script);
        return kExitUsage;
    }
    std::stringstream text;
    text << in.rdbuf();
    host::ScriptError err;
    auto lines = host::ParseScript(text.str(), err);
    if (!lines) {
        std::fprintf(stderr, "%s:%d: %s\n", o_.script.c_str(), err.line, err.message.c_str());
        return kExitUsage;
    }
    host::ScriptRunner runner(*session_);
    // Every scripted frame is shown; in a window at the game's frame rate.
    runner.onFrame = [this] {
        // A benchmark measures after its script: the frames that set it up go undrawn.
        if (o_.benchFrames > 0) {
            PumpEvents();
            if (closed_) throw WindowClosed{};
            return;
        }
        Present(1.f / 60);
        if (!offscreen_) Pace();
        if (closed_) throw WindowClosed{};
    };
    try {
        return runner.Run(*lines, o_.script);
    } catch (const WindowClosed&) {
        return kExitOk;
    }
}

int App::Loop() {
    lastFrame_ = SDL_GetPerformanceCounter();
    while (!closed_) {
        std::uint64_t now = SDL_GetPerformanceCounter();
        // Real time between frames, held below a tenth of a second so a stall (a
        // dragged window) does not jump the game.
        float dt = static_cast<float>(std::min(0.1, Seconds(now - lastFrame_)));
        lastFrame_ = now;
        // Input first, so a click reaches the game in the frame it happened.
        PumpEvents();
        if (closed_) break;
        engine::Runtime& rt = session_->runtime();
        if (!rt.paused) session_->Step(dt);
        if (rt.quitRequested) break;
        Present(dt, false);
        // A paused game (minimised or in the background) only waits for the player.
        if (rt.paused) SDL_WaitEventTimeout(nullptr, 100);
        else Pace();
    }
    return kExitOk;
}

int App::Screenshot() {
    for (int i = 0; i < o_.frames; ++i) {
        session_->Step(1.f / 60);
        Present(1.f / 60);
    }
    if (!o_.layout.empty()) {
        std::ofstream f(o_.layout, std::ios::binary);
        f << LayoutJson(list_, viewport_.pixelWidth(), viewport_.pixelHeight(), viewport_.scale(),
                        session_->runtime().time().frameCount)
                 .dump(1) << "\n";
        if (!f) {
            Fail("cannot write " + o_.layout);
            return kExitFailed;
        }
    }
    int w = viewport_.pixelWidth(), h = viewport_.pixelHeight();
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) {
        Fail(std::string("cannot read the picture back: ") + SDL_GetError());
        return kExitFailed;
    }
    std::string error;
    if (!WritePng(o_.screenshot, px.data(), w, h, error)) {
        Fail(error);
        return kExitFailed;
    }
    return kExitOk;
}

// CPU time per frame of the real window at the game's frame rate, beside the same
// window presenting empty frames at that rate (no game at all) in the same run.
int App::Bench() {
    const int n = o_.benchFrames;
    double emptyCpu = 0;
    {
        const double proc0 = ProcessCpuSeconds();
        for (int i = 0; i < n && !closed_; ++i) {
            PumpEvents();
            renderer_->BeginFrame(kLetterbox);
            renderer_->EndFrame();
            if (!target_) SDL_RenderPresent(sdl_);
            Pace();
        }
        emptyCpu = ProcessCpuSeconds() - proc0;
    }
    damage_.Invalidate();  // the empty frames painted over the game's picture
    nextFrame_ = 0;
    double stepCpu = 0, drawCpu = 0, procCpu = 0, pixels = 0;
    redraws_ = {};
    renderer_->TakePixelsFilled();
    const std::uint64_t stretches0 = renderer_->stretchesMade();
    std::uint64_t start = SDL_GetPerformanceCounter();
    double proc0 = ProcessCpuSeconds();
    engine::DrawList::Stats last;
    for (int i = 0; i < n && !closed_; ++i) {
        double t0 = ThreadCpuSeconds();
        session_->Step(1.f / 60);
        double t1 = ThreadCpuSeconds();
        Present(1.f / 60);
        double t2 = ThreadCpuSeconds();
        stepCpu += t1 - t0;
        drawCpu += t2 - t1;
        last = list_.stats;
        pixels += renderer_->TakePixelsFilled();
        Pace();
    }
    procCpu = ProcessCpuSeconds() - proc0;
    double wall = Seconds(SDL_GetPerformanceCounter() - start);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    const double screen = static_cast<double>(viewport_.pixelWidth()) * viewport_.pixelHeight();
    char redrawText[200];
    if (partial_)
        std::snprintf(redrawText, sizeof redrawText,
                      "only what changed: %d of %d frames whole, %.1f rects a partial frame, %.1f stretched copies made a frame",
                      redraws_.whole, redraws_.frames,
                      redraws_.frames > redraws_.whole ? double(redraws_.rects) / (redraws_.frames - redraws_.whole) : 0.0,
                      double(renderer_->stretchesMade() - stretches0) / n);
    else
        std::snprintf(redrawText, sizeof redrawText, "every frame whole");
    std::printf(
        "bench: %d frames, %s, renderer %s, %dx%d px\n"
        "  cpu per frame: %.3f ms in all (process), game step %.3f ms, draw+present %.3f ms (main thread)\n"
        "  empty window at the same rate: %.3f ms cpu per frame (process); the game costs %.2f times that\n"
        "  wall per frame: %.3f ms (%.1f frames/s)\n"
        "  drawn per frame: %d objects visited, %d images, %d labels, %d particle effects, %d culled, %d hidden\n"
        "  pixels filled per frame: %.2f screens\n"
        "  redraws: %s\n"
        "  main thread per frame: draw list %.3f ms, damage and queue %.3f ms, drawing and present %.3f ms\n"
        "  sound: %s\n",
        n, o_.noDraw ? "drawing nothing" : "drawing the scene", info.name, viewport_.pixelWidth(),
        viewport_.pixelHeight(), procCpu * 1000 / n, stepCpu * 1000 / n, drawCpu * 1000 / n, emptyCpu * 1000 / n,
        emptyCpu > 0 ? procCpu / emptyCpu : 0, wall * 1000 / n, n / wall, last.objects, last.images, last.texts,
        last.particles, last.culled, culler_.dropped(), screen > 0 ? pixels / n / screen : 0, redrawText, redraws_.listSeconds * 1000 / n,
        redraws_.queueSeconds * 1000 / n, redraws_.presentSeconds * 1000 / n,
        audio_->open() ? SDL_GetCurrentAudioDriver() : "off");
    // ZV_BENCH_TOP=N: the N objects that filled the most pixels in the last frame.
    if (const char* top = SDL_getenv("ZV_BENCH_TOP")) {
        for (const auto& [path, px] : engine::PixelsByElement(list_, static_cast<std::size_t>(std::max(1, std::atoi(top)))))
            std::printf("  %8.3f screens  %s\n", px / screen, path.c_str());
    }
    return kExitOk;
}

int App::Run() {
    int code = kExitOk;
    if (!Init(code)) return code;
    if (!o_.script.empty()) {
        code = RunScript();
        if (code != kExitOk || closed_) return code;
    }
    if (!session_->started()) session_->Start();
    WireSession();
    if (offscreen_) return Screenshot();
    if (o_.benchFrames > 0) return Bench();
    code = Loop();
    engine::Runtime& rt = session_->runtime();
    // A phone's game goes to the background before it ends: that pause saves what no
    // coin change has saved yet (boxes in the storage) and the moment of leaving.
    SetPaused(true);
    if (!rt.quitSent) rt.Quit();
    return code;
}

}  // namespace desktop
