/*
 * Fits the canvas into the page and converts between CSS pixels, device pixels and canvas units.
 * Resize works out the scale and offset that both conversions then read, so they follow its latest
 * call.
 */
#include "hosts/web/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace web {

void PageLayout::Resize(float cssWidth, float cssHeight, float pixelRatio, SafeInsets safe) {
    ratio_ = pixelRatio > 0 && std::isfinite(pixelRatio) ? pixelRatio : 1;
    const float cw = std::isfinite(cssWidth) ? std::max(1.f, cssWidth) : 1.f;
    const float ch = std::isfinite(cssHeight) ? std::max(1.f, cssHeight) : 1.f;
    pw_ = std::max(1, static_cast<int>(std::lround(cw * ratio_)));
    ph_ = std::max(1, static_cast<int>(std::lround(ch * ratio_)));
    // Taken from the rounded size, not from ratio_: 333 CSS pixels at 1.5 round to 500, and 500 /
    // 333 maps the page's far edge exactly onto pw_.
    cssToPx_ = {pw_ / cw, ph_ / ch};

    auto inset = [](float v) { return std::isfinite(v) ? std::max(0.f, v) : 0.f; };
    float l = inset(safe.left) * cssToPx_.x, r = inset(safe.right) * cssToPx_.x;
    float t = inset(safe.top) * cssToPx_.y, b = inset(safe.bottom) * cssToPx_.y;
    if (l + r >= pw_ || t + b >= ph_) l = r = t = b = 0;
    const float sw = pw_ - l - r, sh = ph_ - t - b;
    // The smaller ratio lets both sides fit.
    t_.scale = std::min(sw / t_.canvasWidth, sh / t_.canvasHeight);
    // Whole pixels for the offset keep sprite edges on the pixel grid.
    t_.originX = std::floor(l + (sw - t_.canvasWidth * t_.scale) / 2);
    t_.originY = std::floor(t + (sh - t_.canvasHeight * t_.scale) / 2);
}

engine::DrawRect PageLayout::canvasCss() const {
    const engine::DrawRect r = canvasRect();
    return {r.x / cssToPx_.x, r.y / cssToPx_.y, r.w / cssToPx_.x, r.h / cssToPx_.y};
}

engine::Vec2 PageLayout::CssToCanvas(float x, float y) const {
    const float px = x * cssToPx_.x, py = y * cssToPx_.y;
    // Y turns over here: the canvas's top edge gives +canvasHeight / 2.
    return {(px - t_.originX) / t_.scale - t_.canvasWidth / 2, t_.canvasHeight / 2 - (py - t_.originY) / t_.scale};
}

}  // namespace web
