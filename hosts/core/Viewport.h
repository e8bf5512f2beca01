#pragma once
#include "render/DrawList.h"
#include "engine/Math.h"

namespace host {

using PixelRect = engine::DrawRect;

// Maps the portrait canvas (centre origin, y up, canvas units) into the largest
// centred rectangle of the output that keeps its aspect: the rest is letterbox.
class Viewport {
public:
    Viewport(float canvasWidth, float canvasHeight) { t_.canvasWidth = canvasWidth, t_.canvasHeight = canvasHeight; }

    // Output size in pixels; window size in the units mouse events use (they differ on
    // high-DPI screens).
    void Resize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

    const engine::DrawTarget& target() const { return t_; }
    float scale() const { return t_.scale; }  // pixels per canvas unit
    PixelRect canvasRect() const { return t_.canvasRect(); }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

    engine::Vec2 ToPixels(engine::Vec2 canvas) const { return t_.ToPixels(canvas); }
    // Rect of a canvas-space centre and size (a negative size is a mirrored rect).
    PixelRect ToPixels(engine::Vec2 centre, engine::Vec2 size) const { return t_.ToPixels(centre, size); }
    engine::Vec2 PixelsToCanvas(engine::Vec2 px) const {
        return {(px.x - t_.originX) / t_.scale - t_.canvasWidth / 2, t_.canvasHeight / 2 - (px.y - t_.originY) / t_.scale};
    }
    engine::Vec2 WindowToCanvas(float wx, float wy) const {
        return PixelsToCanvas({wx * winToPx_.x, wy * winToPx_.y});
    }

private:
    engine::DrawTarget t_;
    int pw_ = 0, ph_ = 0;
    engine::Vec2 winToPx_{1, 1};
};

}  // namespace host
