#pragma once
#include "render/DrawList.h"
#include "engine/Math.h"

namespace web {

// The screen's edges a notch, a rounded corner or the home bar may cover, in CSS
// pixels (the page reads them from CSS's env(safe-area-inset-*)).
struct SafeInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};

// Where the portrait canvas lands on the page: the largest centred rect of its aspect
// inside the safe area, in device pixels; the page's canvas element covers the whole
// screen, and what lies around the game's canvas is the backdrop (Backdrop.h).
class PageLayout {
public:
    PageLayout(float canvasWidth, float canvasHeight) {
        t_.canvasWidth = canvasWidth;
        t_.canvasHeight = canvasHeight;
    }

    // The page's size in CSS pixels, device pixels per CSS pixel, and the safe insets.
    // Insets that leave no room are ignored (the whole screen is used).
    void Resize(float cssWidth, float cssHeight, float pixelRatio, SafeInsets safe);

    const engine::DrawTarget& target() const { return t_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }
    float pixelRatio() const { return ratio_; }
    engine::DrawRect canvasRect() const { return t_.canvasRect(); }  // device pixels
    engine::DrawRect canvasCss() const;                               // CSS pixels
    // A point of the page (CSS pixels) in canvas units (centre origin, y up).
    engine::Vec2 CssToCanvas(float x, float y) const;

private:
    engine::DrawTarget t_;
    int pw_ = 1, ph_ = 1;
    float ratio_ = 1;
    engine::Vec2 cssToPx_{1, 1};
};

}  // namespace web
