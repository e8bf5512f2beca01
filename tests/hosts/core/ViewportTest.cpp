/*
 * Checks the mapping between a window and a fixed 540x960 canvas, both ways: canvas units to
 * pixels, and window points back to canvas units. Resize takes the size in pixels and then in
 * window points, and the results checked here follow from those.
 */
#include <gtest/gtest.h>

#include "hosts/core/Viewport.h"

using host::Viewport;
using engine::Vec2;

TEST(DesktopViewport, LetterboxesKeepingThePortraitShape) {
    struct Case {
        int w, h;
        float scale, x, y, cw, ch;
    };
    // The scale is the smaller of w/540 and h/960. For 270x960 that is 0.5, so the canvas takes
    // 270x480 and the 480 pixels left over split into two bars of 240.
    const Case cases[] = {
        {540, 960, 1, 0, 0, 540, 960},
        {1080, 1920, 2, 0, 0, 1080, 1920},
        {1000, 960, 1, 230, 0, 540, 960},   // bars left and right
        {540, 1200, 1, 0, 120, 540, 960},   // bars above and below
        {270, 960, 0.5f, 0, 240, 270, 480},
    };
    for (const Case& c : cases) {
        Viewport v(540, 960);
        v.Resize(c.w, c.h, c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.canvasRect().x, c.x);
        EXPECT_FLOAT_EQ(v.canvasRect().y, c.y);
        EXPECT_FLOAT_EQ(v.canvasRect().w, c.cw);
        EXPECT_FLOAT_EQ(v.canvasRect().h, c.ch);
    }
}

TEST(DesktopViewport, CanvasIsCentredWithYUp) {
    Viewport v(540, 960);
    v.Resize(1000, 960, 1000, 960);
    Vec2 topLeft = v.ToPixels(Vec2{-270, 480});
    EXPECT_FLOAT_EQ(topLeft.x, 230);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    Vec2 centre = v.ToPixels(Vec2{0, 0});
    EXPECT_FLOAT_EQ(centre.x, 500);
    EXPECT_FLOAT_EQ(centre.y, 480);
    // The point is the centre of the rectangle, at pixel (500, 380). The negative width counts by
    // its size, so the left edge is 500 - 20 and the top 380 - 10.
    host::PixelRect r = v.ToPixels(Vec2{0, 100}, Vec2{-40, 20});  // mirrored width
    EXPECT_FLOAT_EQ(r.x, 480);
    EXPECT_FLOAT_EQ(r.y, 370);
    EXPECT_FLOAT_EQ(r.w, 40);
    EXPECT_FLOAT_EQ(r.h, 20);
}

TEST(DesktopViewport, MouseOnAHighDpiWindowMapsBackToTheCanvas) {
    Viewport v(540, 960);
    // The window reports 600x960 points for 1200x1920 pixels.
    v.Resize(1200, 1920, 600, 960);
    for (Vec2 p : {Vec2{0, 0}, Vec2{-270, 480}, Vec2{123.5f, -301}}) {
        Vec2 px = v.ToPixels(p);
        // Two pixels make one point here, hence the halving. The scale is also 2, with bars of 60
        // pixels, so (-270, 480) becomes pixel (60, 0), point (30, 0) and then itself again.
        Vec2 back = v.WindowToCanvas(px.x / 2, px.y / 2);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}
