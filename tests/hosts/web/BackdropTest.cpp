/*
 * Feeds small draw lists to BuildBackdrop and checks the pieces it lays in the room around the
 * canvas. Image, Rect and Road make the commands, Backdrop runs them with the phone's canvas and
 * screen unless told otherwise, and Over lists what covers a point from back to front. Pictures
 * and shades that cover the canvas are expected to go on to the screen's edges, and a road resting
 * on the canvas bottom brings ground below it. The tests share only constant sprites and sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/DrawList.h"
#include "hosts/web/Backdrop.h"

using engine::DrawCmd;
using engine::DrawRect;
using web::BuildBackdrop;
using web::GroundRows;

namespace {

const auto kSky = engine::Sprite::Make("sky", 540, 960);
const auto kGround = engine::Sprite::Make("ground", 540, 160);
const auto kPanel = engine::Sprite::Make("panel", 256, 256);

// A 390 x 844 phone: the canvas as wide as the screen, 75 px of room above and below.
const DrawRect kCanvas{0, 75, 390, 693.33f};
// The canvas is 390 * 960 / 540 = 693.33 px high and ends at 768.33, so y = 769 lies just below
// it, with 75.67 px of room left there.
constexpr int kW = 390, kH = 844;

DrawCmd Image(const engine::Sprite* s, DrawRect rect, DrawRect clip = kCanvas) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Image;
    c.texture = s;
    c.rect = rect;
    c.clip = clip;
    c.color = {1, 1, 1, 1};
    return c;
}
DrawCmd Rect(DrawRect rect, engine::Color color, DrawRect clip = kCanvas) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Rect;
    c.rect = rect;
    c.clip = clip;
    c.color = color;
    return c;
}

// The argument is where the road's lower edge lies, since meeting the canvas bottom decides
// whether ground follows. The strip is 65 px high, which sets the scale of the rows below it.
DrawCmd Road(float bottom) { return Image(kGround.get(), {0, bottom - 65, 390, 65}); }

// The ground sprite is passed on its own, apart from the list, so the road can be known by its
// texture; lists without a road pass it too.
std::vector<DrawCmd> Backdrop(const std::vector<DrawCmd>& cmds, DrawRect canvas = kCanvas, int w = kW, int h = kH) {
    engine::DrawList list;
    list.cmds = cmds;
    std::vector<DrawCmd> out;
    BuildBackdrop(list, canvas, w, h, kGround.get(), out);
    return out;
}

// The pieces over a point, in drawing order, by what they show.
std::string Over(const std::vector<DrawCmd>& out, float x, float y) {
    std::string s;
    for (const DrawCmd& c : out) {
        if (!c.rect.Contains(x, y)) continue;
        // Containing the point is not enough for a piece to show: a piece still carrying the
        // canvas's clip would have the right rect and draw nothing out here.
        EXPECT_TRUE(c.clip.Contains(x, y)) << "a piece clipped away where it lies";
        s += s.empty() ? "" : " ";
        s += c.kind == DrawCmd::Kind::Rect ? "shade" : c.texture->name;
    }
    return s;
}

TEST(Backdrop, TheSkyAndAShadeOverTheWholeCanvasGoOnToTheScreensEdgesInTheirOrder) {
    const auto out = Backdrop({Image(kSky.get(), kCanvas), Image(kPanel.get(), {20, 200, 350, 400}),
                               Rect(kCanvas, {0, 0, 0, 0.55f})});
    // Every point around the canvas, at the edges and corners too, shows sky then shade;
    // the panel, smaller than the canvas, stays inside it.
    for (float y : {0.f, 40.f, 74.f, 769.f, 800.f, 843.f})
        for (float x : {0.f, 100.f, 389.f}) EXPECT_EQ(Over(out, x, y), "sky shade") << x << "," << y;
    // Inside, only a pixel's seam along the edge.
    for (const DrawCmd& c : out) {
        // A piece may overlap the canvas by one pixel in width or height to hide the seam; the
        // extra 0.01 allows for float rounding.
        const DrawRect in = c.rect.Intersect(kCanvas);
        EXPECT_TRUE(in.Empty() || in.w <= 1.01f || in.h <= 1.01f) << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
    }
    EXPECT_EQ(Over(out, 195, 400), "");
}

TEST(Backdrop, AboveTheCanvasTheSkysFirstRowIsStretchedAndBelowItsLast) {
    const auto out = Backdrop({Image(kSky.get(), kCanvas)});
    // Returns the first piece over the point. The sky is the only command given here, so that
    // piece has to come from it.
    auto at = [&](float x, float y) -> const DrawCmd& {
        for (const DrawCmd& c : out)
            if (c.rect.Contains(x, y)) return c;
        ADD_FAILURE() << "nothing at " << x << "," << y;
        return out.front();
    };
    const DrawCmd& top = at(195, 10);
    EXPECT_EQ(top.kind, DrawCmd::Kind::Quad);
    EXPECT_FLOAT_EQ(top.v0, 0);
    // The sky is 960 rows high, so one row spans 1/960 of v; stretching that single row fills the
    // room above without repeating the picture.
    EXPECT_FLOAT_EQ(top.v1, 1.f / 960);
    // Across, the texels stay over their own columns of the canvas.
    EXPECT_FLOAT_EQ(top.rect.x, kCanvas.x);
    EXPECT_FLOAT_EQ(top.rect.w, kCanvas.w);
    EXPECT_FLOAT_EQ(top.u0, 0);
    EXPECT_FLOAT_EQ(top.u1, 1);
    const DrawCmd& bottom = at(195, 830);
    EXPECT_FLOAT_EQ(bottom.v0, 1 - 1.f / 960);
    EXPECT_FLOAT_EQ(bottom.v1, 1);
}

TEST(Backdrop, OnlyWhatCoversTheWholeCanvasUnclippedGoesOn) {
    // Covers y from 200 to 600 while the canvas runs from 75 to 768.33, so what is drawn through
    // it stays part of the canvas's own content.
    const DrawRect scrollMask{0, 200, 390, 400};
    DrawCmd flipped = Image(kSky.get(), kCanvas);
    flipped.flipY = true;
    DrawCmd fan = Image(kSky.get(), kCanvas);
    fan.kind = DrawCmd::Kind::Fan;
    const struct {
        const char* what;
        DrawCmd cmd;
    } cases[] = {
        {"a picture smaller than the canvas", Image(kSky.get(), {0, 80, 390, 680})},
        {"a picture the canvas's size drawn inside a smaller mask", Image(kSky.get(), kCanvas, scrollMask)},
        {"a mirrored picture", flipped},
        {"triangles", fan},
        {"a shade inside a smaller mask", Rect(kCanvas, {0, 0, 0, 0.5f}, scrollMask)},
        {"a rect short of the canvas's bottom", Rect({0, 75, 390, 600}, {0, 0, 0, 0.5f})},
    };
    // Each command is alone in its list, so any piece at all would have to come from it.
    for (const auto& c : cases) EXPECT_TRUE(Backdrop({c.cmd}).empty()) << c.what;
    // A rect larger than the canvas does go on (a shade made generous).
    EXPECT_FALSE(Backdrop({Rect({-100, -100, 600, 1100}, {0, 0, 0, 0.5f})}).empty());
}

TEST(Backdrop, UnderTheRoadAlongTheCanvasBottomComePavementAndLawn) {
    const auto out = Backdrop({Image(kSky.get(), kCanvas), Road(kCanvas.y + kCanvas.h)});
    const float bottom = kCanvas.y + kCanvas.h;
    // The rows are fractions of the ground picture's height. Times the road's 65 px they give the
    // pavement's height on screen, so it joins the road at the same scale.
    const float pavement = (GroundRows::kPavementBottom - GroundRows::kPavementTop) * 65;
    const DrawCmd* pave = nullptr;
    const DrawCmd* lawn = nullptr;
    for (const DrawCmd& c : out) {
        if (c.texture != kGround.get()) continue;
        // One pixel below the canvas bottom is pavement, and the screen's last row is lawn; the
        // sky's pieces cover both points too, hence the texture test above.
        if (c.rect.Contains(195, bottom + 1)) pave = &c;
        if (c.rect.Contains(195, kH - 1)) lawn = &c;
    }
    // Stops the test when either piece is absent, before the pointers are followed.
    ASSERT_TRUE(pave && lawn);
    EXPECT_FLOAT_EQ(pave->v0, GroundRows::kPavementTop);
    EXPECT_FLOAT_EQ(pave->v1, GroundRows::kPavementBottom);
    EXPECT_NEAR(pave->rect.y + pave->rect.h, bottom + pavement, 1e-3);  // the road's scale
    EXPECT_FLOAT_EQ(pave->rect.w, kW);
    EXPECT_FLOAT_EQ(lawn->v0, GroundRows::kLawnTop);
    EXPECT_FLOAT_EQ(lawn->v1, GroundRows::kLawnBottom);
    // The lawn starts exactly where the pavement ends, so no strip of sky shows between them.
    EXPECT_NEAR(lawn->rect.y, bottom + pavement, 1e-3);
    EXPECT_FLOAT_EQ(lawn->rect.y + lawn->rect.h, kH);
    // Over the sky's own band: the ground is drawn after the sky.
    EXPECT_EQ(Over(out, 195, kH - 1), "sky ground");
    EXPECT_EQ(Over(out, 195, 10), "sky");
}

TEST(Backdrop, AScrolledRoadLeavesTheSkyBelowTheCanvas) {
    // The canvas bottom is 768.33. A road ending at 900 or 700 does not meet it, so ground below
    // would not join up with anything.
    for (float roadBottom : {900.f, 700.f}) {  // scrolled below the canvas, or up into it
        const auto out = Backdrop({Image(kSky.get(), kCanvas), Road(roadBottom)});
        EXPECT_EQ(Over(out, 195, kH - 1), "sky") << roadBottom;
    }
}

TEST(Backdrop, BesideACanvasInAWideWindowTheEdgeColumnsAndTheRoadGoOn) {
    // 720 px of height give a width of 405; (1280 - 405) / 2 = 437.5 is floored to 437, leaving
    // 437 px on the left and 438 on the right.
    const DrawRect canvas{437, 0, 405, 720};  // 1280 x 720
    DrawCmd sky = Image(kSky.get(), canvas, canvas);
    // The road covers y from 652 to 720: the points at y = 700 lie beside it, those at y = 100
    // beside sky alone.
    DrawCmd road = Image(kGround.get(), {437, 720 - 68, 405, 68}, canvas);
    const auto out = Backdrop({sky, road}, canvas, 1280, 720);
    EXPECT_EQ(Over(out, 10, 100), "sky");
    EXPECT_EQ(Over(out, 1270, 100), "sky");
    EXPECT_EQ(Over(out, 10, 700), "sky ground");
    EXPECT_EQ(Over(out, 1270, 700), "sky ground");
    for (const DrawCmd& c : out) {
        if (!c.rect.Contains(10, 100)) continue;
        EXPECT_FLOAT_EQ(c.u0, 0);
        EXPECT_FLOAT_EQ(c.u1, 1.f / 540);  // the sky's first column
    }
    // No room below the canvas: no pavement, no lawn.
    for (const DrawCmd& c : out) EXPECT_LE(c.rect.y + c.rect.h, 720.f);
}

TEST(Backdrop, AScreenOfTheCanvasShapeNeedsNone) {
    const DrawRect full{0, 0, 540, 960};
    EXPECT_TRUE(Backdrop({Image(kSky.get(), full, full), Rect(full, {0, 0, 0, 0.5f}, full)}, full, 540, 960).empty());
    // An empty canvas lies within any rect, so without a check of its own the sky would count as
    // covering it.
    EXPECT_TRUE(Backdrop({Image(kSky.get(), kCanvas)}, {}, kW, kH).empty()) << "no canvas yet";
}

}  // namespace
