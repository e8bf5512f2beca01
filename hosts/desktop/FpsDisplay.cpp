#include "hosts/desktop/FpsDisplay.h"

#include <algorithm>
#include <cmath>

#include "render/DrawList.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"

namespace desktop {

FpsArea FpsLayout(int w, int h) { return {0, 150, w, h * 2 / 100, h * 2 / 50}; }

std::string FpsText(float deltaTime) {
    const double ms = static_cast<double>(deltaTime) * 1000;
    const double fps = 1.0 / static_cast<double>(deltaTime);
    // No frame measured yet reads as an infinite rate, as the division gives.
    std::string rate = std::isfinite(fps) ? engine::FormatGeneral(std::round(fps)) : "\xE2\x88\x9E";
    return engine::FormatF1(ms) + " ms (" + rate + " fps)";
}

void FPSDisplay::Draw(engine::Runtime& rt, engine::DrawList& list) {
    const engine::TimeState& t = rt.time();
    if (t.frameCount != lastFrame_) {
        lastFrame_ = t.frameCount;
        Tick(t.unscaledDeltaTime);
    }
    // The game's screen is the canvas: screen pixels map to canvas units by its height.
    const engine::DeviceInfo& device = rt.device();
    const FpsArea area = FpsLayout(device.screenWidth, device.screenHeight);
    const float k = list.target.canvasHeight / static_cast<float>(std::max(1, device.screenHeight));
    // The text is not shrunk into the band: like the original overlay it reaches below
    // it, so the box it is placed in is as tall as the text.
    const float width = area.width * k, height = area.fontSize * k * 1.5f;
    const float top = list.target.canvasHeight / 2 - area.y * k;
    const engine::Vec2 centre{-list.target.canvasWidth / 2 + area.x * k + width / 2, top - height / 2};
    // Red as asked, with a dark rim so it reads over the scene's light and dark parts alike.
    list.DrawText(FpsText(deltaTime), centre, {width, height}, static_cast<int>(std::lround(area.fontSize * k)),
                  {1, 0, 0, 1}, engine::TextAnchor::UpperRight, false, {0, 0, 0, 1});
}

}  // namespace desktop
