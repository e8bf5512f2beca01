/*
 * Fits the canvas into the output at one uniform scale and derives the offsets and mouse ratio
 * that the header's conversions use.
 */
#include "hosts/desktop/Viewport.h"

#include <algorithm>
#include <cmath>

namespace desktop {

// Rectangles that do not overlap give a zero width or height, which Empty reports.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void Viewport::Resize(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    // At least one pixel, so the scale stays above zero for PixelsToCanvas, which divides by it.
    pw_ = std::max(1, pixelWidth);
    ph_ = std::max(1, pixelHeight);
    scale_ = std::min(pw_ / cw_, ph_ / ch_);
    // Whole pixels for the offset keep sprite edges on the pixel grid.
    ox_ = std::floor((pw_ - cw_ * scale_) / 2);
    oy_ = std::floor((ph_ - ch_ * scale_) / 2);
    // A 2000 px output in a 1000 unit window gives 2; a window size of zero falls back to 1.
    winToPx_ = {windowWidth > 0 ? static_cast<float>(pw_) / windowWidth : 1.f,
                windowHeight > 0 ? static_cast<float>(ph_) / windowHeight : 1.f};
}

PixelRect Viewport::ToPixels(engine::Vec2 centre, engine::Vec2 size) const {
    engine::Vec2 c = ToPixels(centre);
    float w = std::abs(size.x) * scale_, h = std::abs(size.y) * scale_;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace desktop
