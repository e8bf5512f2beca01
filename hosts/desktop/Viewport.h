#pragma once
#include "engine/Math.h"

namespace desktop {

// A rectangle in output pixels (y down).
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    PixelRect Intersect(const PixelRect& o) const;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Maps the portrait canvas (centre origin, y up, canvas units) into the largest
// centred rectangle of the output that keeps its aspect: the rest is letterbox.
class Viewport {
public:
    Viewport(float canvasWidth, float canvasHeight) : cw_(canvasWidth), ch_(canvasHeight) {}

    // Output size in pixels; window size in the units mouse events use (they differ on
    // high-DPI screens).
    void Resize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

    float scale() const { return scale_; }  // pixels per canvas unit
    PixelRect canvasRect() const { return {ox_, oy_, cw_ * scale_, ch_ * scale_}; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

    engine::Vec2 ToPixels(engine::Vec2 canvas) const {
        return {ox_ + (canvas.x + cw_ / 2) * scale_, oy_ + (ch_ / 2 - canvas.y) * scale_};
    }
    // Rect of a canvas-space centre and size (a negative size is a mirrored rect).
    PixelRect ToPixels(engine::Vec2 centre, engine::Vec2 size) const;
    engine::Vec2 PixelsToCanvas(engine::Vec2 px) const {
        return {(px.x - ox_) / scale_ - cw_ / 2, ch_ / 2 - (px.y - oy_) / scale_};
    }
    engine::Vec2 WindowToCanvas(float wx, float wy) const {
        return PixelsToCanvas({wx * winToPx_.x, wy * winToPx_.y});
    }

private:
    float cw_, ch_;
    int pw_ = 0, ph_ = 0;
    float scale_ = 1, ox_ = 0, oy_ = 0;
    engine::Vec2 winToPx_{1, 1};
};

}  // namespace desktop
