/*
 * Checks how PageLayout fits a 540 x 960 canvas into a page and turns page points into canvas
 * points. Resize takes CSS sizes, a pixel ratio and safe insets, and the getters read afterwards
 * depend on that call. The first test compares with results worked out by hand, the second goes
 * through the corners and centre, and the third feeds in sizes that cannot be used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hosts/web/PageLayout.h"

using web::PageLayout;
using web::SafeInsets;

namespace {

// Where the 540 x 960 canvas lands (device pixels), worked out by hand: the safe rect's
// limiting side, the scale, the floor of the centred origin.
struct Case {
    const char* what;
    float cssW, cssH, ratio;
    // In CSS pixels like the size, with the top first and the bottom third; both are multiplied by
    // the ratio before the canvas is placed.
    SafeInsets safe;
    int pw, ph;
    float scale, originX, originY;
};

// With the notch, 844 - 59 - 34 leaves 751 rows and the canvas takes 693.33, so its origin is
// floor(59 + 28.83) = 87. In landscape with insets the ratio of 2 turns 44 into 88 and 20 into 40,
// and x is floor(88 + (2384 - 787.5) / 2) = 886.
const Case kCases[] = {
    {"the canvas's own size", 540, 960, 1, {}, 540, 960, 1, 0, 0},
    {"a 390x844 phone at 3x: as wide as the screen", 390, 844, 3, {}, 1170, 2532, 1170.f / 540, 0, std::floor((2532 - 960 * 1170.f / 540) / 2)},
    {"a notch and a home bar: centred in the safe rows", 390, 844, 1, {59, 0, 34, 0}, 390, 844, 390.f / 540, 0,
     std::floor(59 + (844 - 59 - 34 - 960 * 390.f / 540) / 2)},
    {"landscape: as tall as the screen, centred across", 1280, 720, 1, {}, 1280, 720, 0.75f, std::floor((1280 - 405) / 2.f), 0},
    {"landscape with side insets", 1280, 720, 2, {0, 44, 20, 44}, 2560, 1440, (1440 - 40) / 960.f,
     std::floor(88 + (2560 - 176 - 540 * (1400 / 960.f)) / 2), 0},
    {"insets larger than the screen are ignored", 390, 844, 1, {500, 0, 400, 0}, 390, 844, 390.f / 540, 0,
     std::floor((844 - 960 * 390.f / 540) / 2)},
    {"negative insets count as none", 390, 844, 1, {-40, -10, -40, -10}, 390, 844, 390.f / 540, 0,
     std::floor((844 - 960 * 390.f / 540) / 2)},
    {"no pixel ratio: one", 390, 844, 0, {}, 390, 844, 390.f / 540, 0, std::floor((844 - 960 * 390.f / 540) / 2)},
};

TEST(PageLayout, PutsTheCanvasInTheLargestCentredRectOfTheSafeArea) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        PageLayout l(540, 960);
        l.Resize(c.cssW, c.cssH, c.ratio, c.safe);
        EXPECT_EQ(l.pixelWidth(), c.pw);
        EXPECT_EQ(l.pixelHeight(), c.ph);
        EXPECT_FLOAT_EQ(l.target().scale, c.scale);
        EXPECT_FLOAT_EQ(l.target().originX, c.originX);
        EXPECT_FLOAT_EQ(l.target().originY, c.originY);
        // The canvas never leaves the screen.
        const engine::DrawRect r = l.canvasRect();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, c.pw + 1e-3f);
        EXPECT_LE(r.y + r.h, c.ph + 1e-3f);
    }
}

TEST(PageLayout, MapsPagePointsOntoTheCanvasAndBack) {
    PageLayout l(540, 960);
    l.Resize(390, 844, 3, {59, 0, 34, 0});
    const engine::DrawRect css = l.canvasCss();
    EXPECT_NEAR(css.w, 390, 1e-3);
    // The origin is floored in device pixels, which at 3x moves the centre by less than 1/3 of a
    // CSS pixel: 434.33 instead of 434.5, within the tolerance.
    EXPECT_NEAR(css.y + css.h / 2, 59 + (844 - 93) / 2.f, 0.5f);
    // The corners and the centre of the canvas in CSS pixels.
    const struct {
        float x, y, cx, cy;
    } points[] = {
        {css.x, css.y, -270, 480},
        {css.x + css.w, css.y + css.h, 270, -480},
        {css.x + css.w / 2, css.y + css.h / 2, 0, 0},
        {css.x + css.w / 4, css.y + css.h * 3 / 4, -135, -240},
    };
    for (const auto& p : points) {
        // Canvas points count from the centre with y upwards. Three quarters of the way down is
        // 480 - 720 = -240, and a quarter across is -270 + 135 = -135.
        const engine::Vec2 c = l.CssToCanvas(p.x, p.y);
        EXPECT_NEAR(c.x, p.cx, 0.01f) << p.x << "," << p.y;
        EXPECT_NEAR(c.y, p.cy, 0.01f) << p.x << "," << p.y;
    }
    // Above the canvas, in the notch: outside it, so no button is hit.
    EXPECT_GT(l.CssToCanvas(195, 10).y, 480);
}

TEST(PageLayout, SurvivesSizesThatAreNoSize) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const auto& [w, h, ratio] : {std::tuple{0.f, 0.f, 1.f}, {nan, 844.f, 1.f}, {390.f, inf, 1.f}, {390.f, 844.f, nan}, {-5.f, -5.f, -1.f}}) {
        PageLayout l(540, 960);
        // The insets are unusable as well, so a check of width, height and ratio alone would still
        // let NaN into the origin.
        l.Resize(w, h, ratio, {nan, inf, -inf, nan});
        EXPECT_GE(l.pixelWidth(), 1);
        EXPECT_GE(l.pixelHeight(), 1);
        // Mapping a point back divides by the scale, so zero would be as harmful as NaN.
        EXPECT_TRUE(std::isfinite(l.target().scale) && l.target().scale > 0);
        EXPECT_TRUE(std::isfinite(l.target().originX) && std::isfinite(l.target().originY));
        const engine::Vec2 c = l.CssToCanvas(1, 1);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    }
}

}  // namespace
