// The culler leaves out only what cannot be seen, and keeps every element pointing at
// what is left of its own commands.
#include <gtest/gtest.h>

#include "render/DrawCull.h"

using namespace engine;

namespace {

// A w x h picture, opaque everywhere, or clear inside [cx0, cx1) x [cy0, cy1).
SpritePtr Picture(const char* name, int w, int h, int cx0 = 0, int cy0 = 0, int cx1 = 0, int cy1 = 0, std::uint8_t alpha = 255) {
    auto s = Sprite::Make(name, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &s->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = 200, p[1] = 100, p[2] = 50;
            p[3] = x >= cx0 && x < cx1 && y >= cy0 && y < cy1 ? 0 : alpha;
        }
    return s;
}

struct List {
    DrawList list;
    List() { list.target = {100, 100, 1, 0, 0}; }
    // One element of one command.
    int Add(DrawCmd::Kind kind, const Sprite* tex, DrawRect rect, float alpha = 1) {
        DrawElement& e = list.elements.emplace_back();
        e.firstCmd = static_cast<int>(list.cmds.size());
        DrawCmd& c = list.cmds.emplace_back();
        c.kind = kind;
        c.texture = tex;
        c.rect = rect;
        c.clip = {0, 0, 100, 100};
        c.color = {1, 1, 1, alpha};
        e.cmdCount = 1;
        e.rect = rect;
        return static_cast<int>(list.elements.size()) - 1;
    }
    const DrawElement& E(int i) const { return list.elements[static_cast<std::size_t>(i)]; }
};

TEST(DrawCull, WhatLiesWhollyUnderLaterOpaquePixelsGoes) {
    const SpritePtr solid = Picture("solid", 8, 8), faint = Picture("faint", 8, 8, 0, 0, 0, 0, 200);
    List l;
    const int under = l.Add(DrawCmd::Kind::Rect, nullptr, {10, 10, 20, 20});
    const int partly = l.Add(DrawCmd::Kind::Image, solid.get(), {5, 5, 10, 10});  // reaches past the cover
    const int underFaint = l.Add(DrawCmd::Kind::Rect, nullptr, {60, 60, 10, 10});
    const int faintOver = l.Add(DrawCmd::Kind::Image, faint.get(), {50, 50, 30, 30});  // lets it show
    const int cover = l.Add(DrawCmd::Kind::Image, solid.get(), {8, 8, 30, 30});
    const int halfAlpha = l.Add(DrawCmd::Kind::Rect, nullptr, {0, 90, 10, 10}, 0.5f);
    DrawCuller culler;
    culler.Cull(l.list);
    EXPECT_EQ(l.E(under).cmdCount, 0);
    EXPECT_EQ(l.E(partly).cmdCount, 1);
    EXPECT_EQ(l.E(underFaint).cmdCount, 1);
    EXPECT_EQ(l.E(faintOver).cmdCount, 1);
    EXPECT_EQ(l.E(cover).cmdCount, 1);
    EXPECT_EQ(l.E(halfAlpha).cmdCount, 1);
    EXPECT_EQ(l.list.cmds.size(), 5u);
    EXPECT_EQ(l.list.cmds[static_cast<std::size_t>(l.E(cover).firstCmd)].texture, solid.get());
    EXPECT_EQ(culler.dropped(), 1);
    // Only what fills opaque pixels everywhere may be drawn without blending.
    auto opaque = [&](int e) { return l.list.cmds[static_cast<std::size_t>(l.E(e).firstCmd)].opaque; };
    EXPECT_TRUE(opaque(cover));
    EXPECT_TRUE(opaque(partly));
    EXPECT_FALSE(opaque(faintOver));
    EXPECT_TRUE(opaque(underFaint));
    EXPECT_FALSE(opaque(halfAlpha));
}

TEST(DrawCull, APictureWithAClearMiddleIsDrawnAsTheBandsAroundIt) {
    // 40 x 40 with a clear 20 x 20 middle; drawn at twice its size, mirrored sideways.
    const SpritePtr frame = Picture("frame", 40, 40, 10, 10, 30, 30);
    List l;
    const int e = l.Add(DrawCmd::Kind::Image, frame.get(), {10, 10, 80, 80});
    l.list.cmds[0].flipX = true;
    DrawCuller culler;
    culler.Cull(l.list);
    ASSERT_EQ(l.E(e).cmdCount, 4);
    double area = 0;
    for (const DrawCmd& q : l.list.cmds) {
        EXPECT_EQ(q.kind, DrawCmd::Kind::Quad);
        area += q.rect.w * q.rect.h;
        // Each band shows the same texels at the same place as the whole picture did:
        // mirrored, u runs from 1 at the left edge to 0 at the right.
        const float uLeft = 1 - (q.rect.x - 10) / 80, uRight = 1 - (q.rect.x + q.rect.w - 10) / 80;
        EXPECT_NEAR(q.u0, uLeft, 1e-5f);
        EXPECT_NEAR(q.u1, uRight, 1e-5f);
        EXPECT_NEAR(q.v0, (q.rect.y - 10) / 80, 1e-5f);
        EXPECT_NEAR(q.v1, (q.rect.y + q.rect.h - 10) / 80, 1e-5f);
    }
    // The middle left out is the clear one less a texel all round (filtering reads it).
    EXPECT_NEAR(area, 80.0 * 80 - 36.0 * 36, 1e-3);
}

TEST(DrawCull, ClearPartsOfPicturesAreNotDrawn) {
    const SpritePtr clear = Picture("clear", 8, 8, 0, 0, 8, 8);
    const SpritePtr frame = Picture("panel", 30, 30, 5, 5, 25, 25);
    List l;
    const int empty = l.Add(DrawCmd::Kind::Image, clear.get(), {0, 0, 50, 50});
    // A nine-slice's centre piece and one of its corners.
    const int centre = l.Add(DrawCmd::Kind::Quad, frame.get(), {40, 40, 20, 20});
    l.list.cmds[1].u0 = l.list.cmds[1].v0 = 10.f / 30, l.list.cmds[1].u1 = l.list.cmds[1].v1 = 20.f / 30;
    const int corner = l.Add(DrawCmd::Kind::Quad, frame.get(), {30, 30, 10, 10});
    l.list.cmds[2].u0 = l.list.cmds[2].v0 = 0, l.list.cmds[2].u1 = l.list.cmds[2].v1 = 10.f / 30;
    DrawCuller culler;
    culler.Cull(l.list);
    EXPECT_EQ(l.E(empty).cmdCount, 0);
    EXPECT_EQ(l.E(centre).cmdCount, 0);
    EXPECT_EQ(l.E(corner).cmdCount, 1);
}

TEST(DrawCull, ALargePictureIsCutDownToWhatShowsAroundAColumnOfOpaqueFloors) {
    const SpritePtr sky = Picture("sky", 10, 10), wall = Picture("wall", 10, 10);
    List l;
    const int back = l.Add(DrawCmd::Kind::Image, sky.get(), {0, 0, 100, 100});
    l.Add(DrawCmd::Kind::Image, wall.get(), {20, 0, 60, 40});
    l.Add(DrawCmd::Kind::Image, wall.get(), {20, 40, 60, 40});  // meets the one above edge to edge
    DrawCuller culler;
    culler.Cull(l.list);
    double area = 0;
    for (int i = 0; i < l.E(back).cmdCount; ++i) {
        const DrawCmd& q = l.list.cmds[static_cast<std::size_t>(l.E(back).firstCmd + i)];
        EXPECT_EQ(q.kind, DrawCmd::Kind::Quad);
        EXPECT_NEAR(q.u0, q.rect.x / 100, 1e-5f);
        EXPECT_NEAR(q.v1, (q.rect.y + q.rect.h) / 100, 1e-5f);
        area += q.rect.w * q.rect.h;
    }
    EXPECT_NEAR(area, 100.0 * 100 - 60.0 * 80, 1e-3);
    EXPECT_NEAR(PixelsDrawn(l.list), 100.0 * 100, 1e-3);
}

// Opaque rects join into one occluder only where they meet edge to edge along a whole
// side: what lies across their seam goes, what shows through a gap between them stays.
TEST(DrawCull, OpaqueRectsJoinOnlyWhereTheyMeetAlongAWholeSide) {
    struct Case {
        const char* what;
        DrawRect a, b;
        bool probeCulled;  // the probe across the seam, {30, 30, 20, 20}
    };
    const Case cases[] = {
        {"a column, edge to edge", {20, 0, 60, 40}, {20, 40, 60, 40}, true},
        {"a row, edge to edge", {0, 20, 40, 60}, {40, 20, 40, 60}, true},
        {"a column with a gap", {20, 0, 60, 38}, {20, 42, 60, 38}, false},
        {"a row with a gap", {0, 20, 38, 60}, {42, 20, 38, 60}, false},
        {"a column of different widths", {20, 0, 60, 40}, {20, 40, 50, 40}, false},
        {"a row of different heights", {0, 20, 40, 60}, {40, 20, 40, 50}, false},
    };
    for (const Case& c : cases) {
        List l;
        const int probe = l.Add(DrawCmd::Kind::Rect, nullptr, {30, 30, 20, 20});
        l.Add(DrawCmd::Kind::Rect, nullptr, c.a);
        l.Add(DrawCmd::Kind::Rect, nullptr, c.b);
        DrawCuller culler;
        culler.Cull(l.list);
        EXPECT_EQ(l.E(probe).cmdCount == 0, c.probeCulled) << c.what;
    }
}

}  // namespace
