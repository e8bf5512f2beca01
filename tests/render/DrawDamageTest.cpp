/*
 * Checks the tracker that compares each frame's draw commands with those of the frame before and
 * reports which pixel rectangles to redraw. The tracker tests build frames in which each command
 * is paired with its bounds, hand them to one tracker in turn and read its rectangles after a true
 * result; false means the frame is drawn whole. The tracker remembers the last frame between
 * calls, so the order of the Compare calls matters. The last test covers turning float rectangles
 * into pixel ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "render/DrawDamage.h"

using engine::DrawCmd;
using engine::DrawDamage;
using engine::DrawList;
using engine::PixelRect;

namespace {

constexpr int kW = 200, kH = 300;

// A frame of coloured rectangles (and labels); each one's bounds are its rect.
struct Frame {
    DrawList list;
    std::vector<PixelRect> pieces;

    Frame& Rect(int x, int y, int w, int h, float red = 1) {
        DrawCmd c;
        c.kind = DrawCmd::Kind::Rect;
        c.rect = {float(x), float(y), float(w), float(h)};
        c.clip = {0, 0, kW, kH};
        c.color = {red, 0, 0, 1};
        list.cmds.push_back(c);
        pieces.push_back({x, y, x + w, y + h});
        return *this;
    }
    // The command's first is the index of its run in list.texts, so it is taken before the push.
    // The box is 40x10 whatever the text, so two labels at one place differ only in their string.
    Frame& Label(const std::string& text, int x, int y) {
        DrawCmd c;
        c.kind = DrawCmd::Kind::Text;
        c.rect = {float(x), float(y), 40, 10};
        c.clip = {0, 0, kW, kH};
        c.first = static_cast<int>(list.texts.size());
        engine::TextRun run;
        run.text = text;
        list.texts.push_back(run);
        list.cmds.push_back(c);
        pieces.push_back({x, y, x + 40, y + 10});
        return *this;
    }
};

long long Area(const std::vector<PixelRect>& rects) {
    long long a = 0;
    for (const PixelRect& r : rects) a += r.Area();
    return a;
}

// Goes pixel by pixel, so several rects may cover p together without one of them holding it whole.
bool Covers(const std::vector<PixelRect>& rects, const PixelRect& p) {
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
            bool in = false;
            for (const PixelRect& r : rects) in = in || r.Contains({x, y, x + 1, y + 1});
            if (!in) return false;
        }
    return true;
}

// Five rects down the screen, each 20x20 at (10 + 30i, 10 + 40i).
Frame Column() {
    Frame f;
    for (int i = 0; i < 5; ++i) f.Rect(10 + 30 * i, 10 + 40 * i, 20, 20);
    return f;
}

struct Change {
    const char* name;
    Frame after;
    std::vector<PixelRect> mustCover;  // damaged for sure
    long long maxArea;                 // and not much more
};

TEST(DrawDamage, DamagesWhatChangedAndNoMore) {
    std::vector<Change> cases;
    cases.push_back({"unchanged", Column(), {}, 0});
    {
        Frame f;
        for (int i = 0; i < 5; ++i) f.Rect(10 + 30 * i + (i == 2 ? 5 : 0), 10 + 40 * i, 20, 20);
        // The third rect goes from x 70..90 to 75..95, so old and new places together are 25 x 20
        // = 500 pixels.
        cases.push_back({"one moved: where it was and where it is", f, {{70, 90, 95, 110}}, 25 * 20});
    }
    {
        Frame f;
        for (int i = 0; i < 5; ++i) {
            // Every later command moves up one index; a comparison by index would damage those
            // rects too and break the limit of 100.
            if (i == 1) f.Rect(150, 250, 10, 10);
            f.Rect(10 + 30 * i, 10 + 40 * i, 20, 20);
        }
        cases.push_back({"one added in the middle: the rest are not shifted", f, {{150, 250, 160, 260}}, 100});
    }
    {
        Frame f;
        for (int i = 0; i < 5; ++i)
            if (i != 3) f.Rect(10 + 30 * i, 10 + 40 * i, 20, 20);
        cases.push_back({"one removed", f, {{100, 130, 120, 150}}, 400});
    }
    {
        Frame f;
        for (int i = 0; i < 5; ++i) f.Rect(10 + 30 * i, 10 + 40 * i, 20, 20, i == 4 ? 0.5f : 1);
        cases.push_back({"one recoloured", f, {{130, 170, 150, 190}}, 400});
    }
    for (Change& c : cases) {
        SCOPED_TRACE(c.name);
        DrawDamage d;
        Frame before = Column();
        EXPECT_FALSE(d.Compare(before.list, before.pieces, kW, kH)) << "the first frame is drawn whole";
        ASSERT_TRUE(d.Compare(c.after.list, c.after.pieces, kW, kH));
        for (const PixelRect& p : c.mustCover) EXPECT_TRUE(Covers(d.rects(), p));
        EXPECT_LE(Area(d.rects()), c.maxArea);
    }
}

TEST(DrawDamage, TwoOverlappingPiecesThatSwapOrderAreDamaged) {
    Frame a, b;
    a.Rect(10, 10, 30, 30, 1).Rect(20, 20, 30, 30, 0.5f);
    // The same two commands in the other order: no bounds or colours change, only which one is on
    // top in the shared square 20..40.
    b.Rect(20, 20, 30, 30, 0.5f).Rect(10, 10, 30, 30, 1);
    DrawDamage d;
    d.Compare(a.list, a.pieces, kW, kH);
    ASSERT_TRUE(d.Compare(b.list, b.pieces, kW, kH));
    EXPECT_TRUE(Covers(d.rects(), {20, 20, 40, 40})) << "where they overlap the other one is on top now";
}

TEST(DrawDamage, ALabelWhoseTextChangedIsDamaged) {
    Frame a, b;
    a.Label("12", 50, 50);
    b.Label("13", 50, 50);
    DrawDamage d;
    d.Compare(a.list, a.pieces, kW, kH);
    ASSERT_TRUE(d.Compare(b.list, b.pieces, kW, kH));
    EXPECT_TRUE(Covers(d.rects(), {50, 50, 90, 60}));
    // Equal to b, the frame compared last, so nothing is damaged; a tracker still holding a would
    // report the label again.
    Frame c;
    c.Label("13", 50, 50);
    ASSERT_TRUE(d.Compare(c.list, c.pieces, kW, kH));
    EXPECT_TRUE(d.rects().empty());
}

TEST(DrawDamage, ANewSizeALostPictureOrMostOfTheScreenIsDrawnWhole) {
    Frame a = Column();
    DrawDamage d;
    d.Compare(a.list, a.pieces, kW, kH);
    EXPECT_TRUE(d.Compare(a.list, a.pieces, kW, kH));
    EXPECT_FALSE(d.Compare(a.list, a.pieces, kW + 1, kH)) << "a resized window";
    // The refused frame was still remembered with its new size, so repeating it now compares
    // normally.
    EXPECT_TRUE(d.Compare(a.list, a.pieces, kW + 1, kH));
    d.Invalidate();
    EXPECT_FALSE(d.Compare(a.list, a.pieces, kW + 1, kH));
    Frame big = Column();
    // 180 of the 300 rows over the full width are 60 percent of the screen.
    big.Rect(0, 0, kW + 1, kH * 6 / 10);
    EXPECT_FALSE(d.Compare(big.list, big.pieces, kW + 1, kH)) << "more than half the screen changed";
}

TEST(DrawDamage, ManyScatteredChangesAreMergedToTheLimitAndStayDisjoint) {
    Frame a, b;
    for (int i = 0; i < 40; ++i) {
        a.Rect((i * 37) % 190, (i * 53) % 290, 6, 6);
        // One pixel to the right, so all 40 rects change and far more places than maxRects have to
        // be merged.
        b.Rect((i * 37) % 190 + 1, (i * 53) % 290, 6, 6);
    }
    DrawDamage d;
    d.maxRects = 8;
    d.Compare(a.list, a.pieces, kW, kH);
    ASSERT_TRUE(d.Compare(b.list, b.pieces, kW, kH));
    EXPECT_LE(d.rects().size(), 8u);
    for (std::size_t i = 0; i < b.pieces.size(); ++i) {
        EXPECT_TRUE(Covers(d.rects(), a.pieces[i]));
        EXPECT_TRUE(Covers(d.rects(), b.pieces[i]));
    }
    for (std::size_t i = 0; i < d.rects().size(); ++i)
        for (std::size_t j = i + 1; j < d.rects().size(); ++j) EXPECT_FALSE(d.rects()[i].Overlaps(d.rects()[j]));
}

TEST(PixelRect, AroundTakesEveryTouchedPixelAndHoldsWildRects) {
    // x runs from 1.5 to 4.5 and y from 2.25 to 3.25; low edges round down and high edges up.
    EXPECT_EQ(PixelRect::Around({1.5f, 2.25f, 3, 1}), (PixelRect{1, 2, 5, 4}));
    EXPECT_EQ(PixelRect::Around({1.5f, 2.25f, 3, 1}, 1), (PixelRect{0, 1, 6, 5}));
    EXPECT_TRUE(PixelRect::Around({0, 0, 0, 5}).Empty());
    EXPECT_TRUE(PixelRect::Around({std::numeric_limits<float>::quiet_NaN(), 0, 5, 5}).Empty());
    // These edges lie far outside the range of int, so they have to be limited before conversion,
    // and the area must not wrap to a negative number.
    PixelRect huge = PixelRect::Around({-1e30f, -1e30f, 3e30f, 3e30f});
    EXPECT_FALSE(huge.Empty());
    EXPECT_GT(huge.Area(), 0);
}

}  // namespace
