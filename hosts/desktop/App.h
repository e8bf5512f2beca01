#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/DrawCull.h"
#include "render/DrawDamage.h"
#include "hosts/desktop/FpsDisplay.h"
#include "render/DrawList.h"
#include "hosts/desktop/Options.h"
#include "hosts/core/Viewport.h"
#include "hosts/desktop/VideoOverlay.h"
#include "hosts/desktop/WindowPause.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace host {
class Session;
}
namespace engine {
class Runtime;
}

namespace host {
class PointerRouter;
}  // namespace host

namespace desktop {

class ArtFiles;
class TextCache;
class Renderer;
class SdlAudioOut;

// Exit codes of the desktop program.
enum ExitCode { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// The desktop program: one window, one game session, the frame loop.
class App {
public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int Run();

private:
    bool Init(int& code);
    bool OpenWindow(std::string& error);
    void WireSession();
    int RunScript();
    int Loop();
    int Screenshot();
    int Bench();

    // One displayed frame around a session step that has already run.
    void Present(float realDt, bool pump = true);
    void PumpEvents();
    void HandleEvent(const SDL_Event& e);
    void SetPaused(bool paused);
    void Render();
    void Pace();
    void UpdateViewport();

    Options o_;
    bool offscreen_ = false;  // screenshot: render into a texture of the canvas size
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* target_ = nullptr;
    host::Viewport viewport_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<Renderer> renderer_;
    engine::DrawListBuilder builder_;
    engine::DrawList list_;
    engine::DrawCuller culler_;
    bool drawAll_ = false;
    // With SDL's software renderer the window keeps its picture between presents, so
    // a frame redraws only what changed since the last one.
    bool partial_ = false;
    engine::DrawDamage damage_;
    struct RedrawStats {
        int frames = 0, whole = 0, rects = 0;
        double listSeconds = 0, queueSeconds = 0, presentSeconds = 0;  // main thread, when benchmarking
    } redraws_;
    std::shared_ptr<ArtFiles> artFiles_;  // null with --art-cache none
    std::shared_ptr<SdlAudioOut> audio_;
    std::unique_ptr<host::Session> session_;
    std::unique_ptr<host::PointerRouter> router_;
    engine::Runtime* wired_ = nullptr;  // the runtime the router and audio are attached to
    VideoOverlay overlay_;
    std::unique_ptr<FPSDisplay> fps_;  // null when hidden
    int videos_ = 0;  // picks a different product for each video
    bool closed_ = false;     // the window was closed
    WindowPause windowPause_;
    std::uint64_t nextFrame_ = 0;
    std::uint64_t lastFrame_ = 0;
};

}  // namespace desktop
