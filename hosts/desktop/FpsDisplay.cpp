#include "hosts/desktop/FpsDisplay.h"

#include <SDL.h>

#include <cmath>
#include <algorithm>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "hosts/desktop/TextCache.h"
#include "hosts/desktop/Viewport.h"

namespace desktop {

FpsArea FpsLayout(int w, int h) { return {0, 150, w, h * 2 / 100, h * 2 / 50}; }

std::string FpsText(float deltaTime) {
    const double ms = static_cast<double>(deltaTime) * 1000;
    const double fps = 1.0 / static_cast<double>(deltaTime);
    // No frame measured yet reads as an infinite rate, as the division gives.
    std::string rate = std::isfinite(fps) ? engine::FormatGeneral(std::round(fps)) : "\xE2\x88\x9E";
    return engine::FormatF1(ms) + " ms (" + rate + " fps)";
}

void FPSDisplay::Draw(engine::Runtime& rt, SDL_Renderer* sdl, TextCache& text, const Viewport& viewport) {
    const engine::TimeState& t = rt.time();
    if (t.frameCount != lastFrame_) {
        lastFrame_ = t.frameCount;
        Tick(t.unscaledDeltaTime);
    }
    // The game's screen is the canvas; its pixels map onto the window like the scene's.
    const engine::DeviceInfo& device = rt.device();
    const FpsArea area = FpsLayout(device.screenWidth, device.screenHeight);
    const PixelRect canvas = viewport.canvasRect();
    const float k = canvas.h / static_cast<float>(std::max(1, device.screenHeight));
    const std::string label = FpsText(deltaTime);
    TextRequest req;
    req.text = label;
    req.pixelSize = std::max(1, static_cast<int>(std::lround(area.fontSize * k)));
    req.bestFit = false;
    req.align = HAlign::Right;
    const TextTexture* tex = text.Get(req);
    if (!tex || !tex->fill) return;
    const float right = canvas.x + static_cast<float>(area.x + area.width) * k;
    const float top = canvas.y + static_cast<float>(area.y) * k;
    // Upper right: the glyphs' block starts at the band's top and ends at its right edge;
    // like the original overlay, the text may reach below the band.
    SDL_FRect dst{right - static_cast<float>(tex->width), top - static_cast<float>(tex->visualTop),
                  static_cast<float>(tex->width), static_cast<float>(tex->height)};
    SDL_SetTextureColorMod(tex->fill, 255, 0, 0);
    SDL_SetTextureAlphaMod(tex->fill, 255);
    SDL_RenderCopyF(sdl, tex->fill, nullptr, &dst);
}

}  // namespace desktop
