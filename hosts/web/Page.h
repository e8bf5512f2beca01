#pragma once
#include <memory>
#include <string>

#include "render/DrawCull.h"
#include "render/DrawList.h"
#include "hosts/core/PointerRouter.h"
#include "hosts/core/Session.h"
#include "hosts/web/PageLayout.h"
#include "hosts/web/WebAudioOut.h"
#include "hosts/web/WebRenderer.h"

namespace web {

struct PageOptions {
    bool memoryStore = false;  // ?store=memory: keep nothing (tests, demos)
    bool reset = false;        // ?reset: a new game (the old save is kept aside first)
    std::string sdkAuto = "ask";
    std::uint64_t seed = 0;    // 0: from the clock
    float videoSeconds = 8;    // the simulated video's length, as on the desktop
    // Tests: play this many frames of 1/60 s on the fake clock at once, then hold the
    // picture still, so the page shows the very scene a desktop screenshot shows.
    int fixedFrames = 0;
};

// The game in a browser page: one session on the real clock, driven by the page's
// animation frames. Input, visibility and video answers come in from the page's
// script through the functions in main.cpp.
class Page {
public:
    explicit Page(PageOptions options);

    void Frame(double nowMs);
    void Resize(float cssWidth, float cssHeight, float pixelRatio, SafeInsets safe);
    void Pointer(int kind, float cssX, float cssY);
    void Wheel(float cssX, float cssY, float notches);
    void Back();
    void SetHidden(bool hidden);
    void VideoFinished(int placement, bool watched);

    host::Session& session() { return *session_; }
    const PageLayout& layout() const { return layout_; }
    WebAudioOut& audio() { return *audio_; }
    const engine::DrawList& drawList() const { return list_; }
    const WebRenderer& renderer() const { return renderer_; }
    // Milliseconds the last frame's game step and draw took.
    double stepMs() const { return stepMs_; }
    double drawMs() const { return drawMs_; }
    bool quit() const { return quit_; }
    float pixelRatio() const { return layout_.pixelRatio(); }

private:
    void Wire();
    void Render();

    PageOptions o_;
    PageLayout layout_;
    std::shared_ptr<WebAudioOut> audio_;
    std::unique_ptr<host::Session> session_;
    std::unique_ptr<host::PointerRouter> router_;
    engine::DrawListBuilder builder_;
    engine::DrawList list_;
    engine::DrawCuller culler_;
    WebRenderer renderer_;
    std::vector<engine::DrawCmd> backdrop_;
    int rendered_ = 0;
    double stepMs_ = 0, drawMs_ = 0;
    bool hidden_ = false;
    engine::Runtime* wired_ = nullptr;
    double lastMs_ = -1;
    int videos_ = 0;
    bool quit_ = false;
};

}  // namespace web
