/*
 * Draws the game's pictures from vector shapes in code and gathers them, by name, into a Library
 * of sprites. Small helpers give the shapes a shared look, and plain functions lay out one picture
 * each in design units, painting from back to front. Draw wraps such a function in a lazy sprite
 * whose name, pixel size and hash are known at once and whose drawing runs when the pixels are
 * first needed. AddScene and DrawProduct supply those sprites to MakeLibrary. BuildLibrary keeps
 * one lazy library for the whole process, while DrawLibrary makes a fresh one and renders it in
 * full. The drawing functions share no mutable state, so the order in which sprites are drawn does
 * not matter.
 */
#include "scene/art/Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

#include "scene/art/ArtRevision.h"
#include "scene/art/Canvas2D.h"
#include "scene/art/TutorialArt.h"

namespace art {

namespace {

// Angles are in radians and y grows downwards, so with cos and sin an angle of half pi points down
// the picture, and angles between -pi and 0 cover the upper half. The arcs and rays below rely on
// this.
constexpr float kPi = 3.14159265358979f;
// DrawProduct multiplies the sizes in kProducts by this and rounds up to whole pixels: a side of
// 100 units becomes 128 px, and 66 units give 84.48, so 85 px. The canvas is scaled by the same
// value, so the drawings stay as they are when it changes.
constexpr float kProductScale = 1.28f;  // device pixels per design unit of a product

// Tiny deterministic generator (xorshift32) for scattered details.
struct Rng {
    // The whole state. It must not be 0, because the shifts and xors in Next would then return 0
    // for ever.
    std::uint32_t s;
    // Spreads small neighbouring seeds over the 32 bits, with unsigned wrap-around. The + 1 gives
    // seed 0 a state of 1 instead of the stuck 0.
    explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 1u) {}
    std::uint32_t Next() {
        // The state after the three steps is also the result, so a call moves the sequence on by
        // one. Adding, removing or reordering calls in a picture changes the details drawn after
        // that point.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Drops the low 8 bits and divides by 2 to the 24th. A float holds 24 bits exactly, so the
    // largest result is 16777215 / 16777216, just below 1; dividing the full 32 bits could round
    // up to 1.
    float Unit() { return (Next() >> 8) / 16777216.0f; }
    // Maps Unit linearly, so Range(20, 70) with a Unit of 0.5 yields 45. It uses up one Next call.
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

// Axis-aligned bounds: x0, y0 hold the smaller coordinates and x1, y1 the larger ones. As y grows
// downwards, y0 is the top edge.
struct Box {
    float x0, y0, x1, y1;
};

Box BoundsOf(const Path& p) {
    // Starts inside out, so the first point replaces both corners. A path without points returns
    // these values unchanged, so the result means something only for a path that has some.
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const auto& c : p.Contours())
        for (const Vec2& v : c.pts) {
            b.x0 = std::min(b.x0, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x);
            b.y1 = std::max(b.y1, v.y);
        }
    return b;
}

// Shared dark tone: OutlineOf leans towards it, and shadows on the ground and the walls use it
// with a low alpha.
const Color kInk = Hex(0x2b2140);

// The soft outline colour of a shape: its own hue, darker, leaning to a warm ink.
Color OutlineOf(Color c) { return WithAlpha(Mix(Shade(c, -0.5f), kInk, 0.35f), 1); }

// A cartoon shape: outline stroked first (so unions of sub-shapes keep one outline),
// then filled with a top-light gradient.
void Toon(Canvas& c, const Path& p, Color base, float outline = 2.2f, float light = 0.22f) {
    // The bounds place the gradient, so a shape runs through its light-to-dark range over its own
    // height, however small it is.
    const Box b = BoundsOf(p);
    // The width is doubled because half of a stroke lies inside the edge, where the fill that
    // follows hides it: an outline of 2.2 is stroked 4.4 wide and shows 2.2 outside. An outline of
    // 0 skips the stroke.
    if (outline > 0) c.Stroke(p, OutlineOf(base), outline * 2);
    // light sets the brightening at the top edge; pale shapes such as the sneaker's sole pass 0
    // for it. The darkening of 0.14 at the bottom is fixed.
    c.Fill(p, Paint::Vertical(b.y0, Shade(base, light), b.y1, Shade(base, -0.14f)));
}

void Gloss(Canvas& c, float cx, float cy, float rx, float ry, float alpha = 0.5f, float rot = 0) {
    // Save and Restore keep the tilt from reaching what the caller draws next. Turning about the
    // ellipse's own centre means that rot changes its slant and not its place.
    c.Save();
    c.RotateAbout(rot, cx, cy);
    c.Fill(Path().Ellipse(cx, cy, rx, ry), WithAlpha(Hex(0xffffff), alpha));
    c.Restore();
}

void Eye(Canvas& c, float x, float y, float r) {
    // The sizes are relative to r, so one number scales the eye: r = 4 gives a dark oval with
    // radii 4 and 4.6 and a white glint of radius 1.52, moved 1.2 left and 1.6 up. The glint goes
    // on last, or the oval would hide it.
    c.Fill(Path().Ellipse(x, y, r, r * 1.15f), Hex(0x2b2140));
    c.Fill(Path().Circle(x - r * 0.3f, y - r * 0.4f, r * 0.38f), Hex(0xffffff));
}

// ---- products -------------------------------------------------------------------------
// Each product is drawn in design units (0..w, 0..h, about 100 for the longer side).

void Teddy(Canvas& c) {
    // Painted from back to front: ears, body and limbs first, then the head, which covers the
    // ears' inner edges and the top of the body. Left and right parts mirror about x = 50, so an
    // ear at 27 needs its twin at 73; move them in pairs.
    const Color fur = Hex(0xc07a45), light = Hex(0xf2d2a9), ink = Hex(0x3a2420);
    for (float x : {27.0f, 73.0f}) {
        Toon(c, Path().Circle(x, 22, 13), fur);
        c.Fill(Path().Circle(x, 22, 6.5f), light);
    }
    Toon(c, Path().Ellipse(50, 74, 26, 21), fur);
    Toon(c, Path().Ellipse(25, 70, 9, 12), fur);
    Toon(c, Path().Ellipse(75, 70, 9, 12), fur);
    c.Fill(Path().Ellipse(50, 77, 14, 12), light);
    for (float x : {34.0f, 66.0f}) {
        Toon(c, Path().Ellipse(x, 90, 12, 8), fur);
        c.Fill(Path().Ellipse(x, 90, 6, 4.5f), light);
    }
    Toon(c, Path().Circle(50, 42, 27), fur);
    Toon(c, Path().Ellipse(50, 53, 13, 10), light, 1.5f);
    c.Fill(Path().Ellipse(50, 48.5f, 5.5f, 4), ink);
    // One path with two starts: the line below the nose with the left half of the smile, then a
    // jump back to (50, 56) for the right half. The second MoveTo avoids a stroke across the
    // mouth.
    c.Stroke(Path().MoveTo(50, 52).LineTo(50, 56).QuadTo(46, 60, 43, 57).MoveTo(50, 56).QuadTo(54, 60, 57, 57), ink, 1.6f);
    Eye(c, 39, 37, 3.6f);
    Eye(c, 61, 37, 3.6f);
    c.Fill(Path().Ellipse(33, 48, 4.5f, 3), WithAlpha(Hex(0xff7a7a), 0.5f));
    c.Fill(Path().Ellipse(67, 48, 4.5f, 3), WithAlpha(Hex(0xff7a7a), 0.5f));
    Gloss(c, 38, 24, 8, 4, 0.35f, -0.4f);
}

void Duck(Canvas& c) {
    const Color yellow = Hex(0xffd43b);
    Path body;
    body.MoveTo(12, 56).CubicTo(12, 82, 38, 90, 58, 89).CubicTo(84, 88, 96, 72, 95, 44)
        .CubicTo(88, 52, 78, 53, 66, 50).CubicTo(50, 44, 18, 40, 12, 56).Close();
    Toon(c, body, yellow);
    // The head is a shape of its own, so its outline crosses the body and marks where the two
    // meet. In one path with the body it would melt into it.
    Toon(c, Path().Circle(38, 30, 21), yellow);
    Path beak;
    beak.MoveTo(22, 34).CubicTo(12, 30, 4, 34, 5, 40).CubicTo(10, 44, 18, 44, 24, 42).Close();
    Toon(c, beak, Hex(0xff8c1a), 1.8f);
    c.Stroke(Path().MoveTo(7, 40).QuadTo(14, 39, 22, 39), Hex(0xc45a00), 1.2f);
    Path wing;
    wing.MoveTo(46, 60).CubicTo(54, 50, 76, 52, 80, 62).CubicTo(72, 76, 54, 76, 46, 60).Close();
    Toon(c, wing, Shade(yellow, -0.08f), 1.6f);
    Eye(c, 40, 26, 4);
    c.Fill(Path().Ellipse(30, 38, 4, 2.6f), WithAlpha(Hex(0xff7a5a), 0.45f));
    Gloss(c, 32, 18, 7, 4, 0.55f, -0.5f);
    Gloss(c, 30, 64, 8, 4, 0.35f, 0.3f);
}

void Apple(Canvas& c) {
    Path body;
    // Mirrored about x = 50: paired control points add up to 100, such as 30 with 70 and 9 with
    // 91, so change both sides together. The halves meet in the dips at (50, 30) and (50, 89).
    body.MoveTo(50, 30).CubicTo(30, 16, 6, 26, 9, 54).CubicTo(12, 82, 34, 97, 50, 89)
        .CubicTo(66, 97, 88, 82, 91, 54).CubicTo(94, 26, 70, 16, 50, 30).Close();
    Toon(c, body, Hex(0xff3b3b));
    c.Line(50, 30, 55, 10, Hex(0x6b3e1f), 5);
    Path leaf;
    leaf.MoveTo(55, 20).CubicTo(62, 6, 80, 6, 86, 12).CubicTo(78, 24, 64, 27, 55, 20).Close();
    Toon(c, leaf, Hex(0x52c444), 1.6f);
    c.Stroke(Path().MoveTo(58, 19).QuadTo(70, 14, 82, 12), Hex(0x2e8a2a), 1.2f);
    Gloss(c, 28, 46, 6, 12, 0.6f, 0.35f);
}

void Cupcake(Canvas& c) {
    Path wrap;
    wrap.Polygon({{18, 56}, {72, 56}, {64, 95}, {26, 95}});
    Toon(c, wrap, Hex(0x39c2d7));
    // The ribs run to y = 96, one unit past the wrapper's foot, and the clip trims them to its
    // slanted shape. PopClip has to come before the cream, which is wider than the wrapper.
    c.PushClip(wrap);
    for (int i = 0; i < 6; ++i) {
        const float x = 24 + i * 9.0f;
        // The lower end moves a fifth of the way towards the centre line at 45 to follow the
        // taper: the first rib goes from 24 to 28.2 and the last from 69 to 64.2.
        c.Line(x, 56, x - (x - 45) * 0.2f, 96, Shade(Hex(0x39c2d7), -0.25f), 2);
    }
    c.PopClip();
    Path cream;
    // Four ellipses in one path: the fill hides the outlines inside, so they read as a single
    // swirl with one edge.
    cream.Ellipse(45, 54, 33, 11).Ellipse(45, 42, 27, 12).Ellipse(45, 29, 18, 10).Ellipse(47, 19, 8, 7);
    Toon(c, cream, Hex(0xff8cc6));
    Gloss(c, 33, 39, 7, 3, 0.5f, -0.2f);
    Gloss(c, 38, 26, 5, 2.5f, 0.5f, -0.2f);
    // The fixed seed keeps the sprinkles in the same places on each run. The order x, y, then
    // angle is part of the result, since a Range call takes the next number of the sequence.
    Rng r(3);
    const std::uint32_t cols[] = {0xfff275, 0x6ee7ff, 0xffffff, 0x8cff7a};
    for (int i = 0; i < 12; ++i) {
        const float x = r.Range(20, 70), y = r.Range(34, 58);
        const float a = r.Range(0, 3.1f);
        c.Line(x, y, x + 3 * std::cos(a), y + 3 * std::sin(a), Hex(cols[i % 4]), 2.2f);
    }
    Toon(c, Path().Circle(49, 9, 7), Hex(0xff2e4d), 1.6f);
    Gloss(c, 47, 7, 2.5f, 1.6f, 0.8f);
}

void Sneaker(Canvas& c) {
    const Color blue = Hex(0x3d8bff);
    Path upper;
    upper.MoveTo(8, 50).LineTo(10, 22).CubicTo(11, 15, 20, 14, 26, 18).LineTo(40, 26)
        .CubicTo(46, 12, 56, 10, 62, 14).LineTo(70, 26).CubicTo(84, 30, 96, 38, 95, 50).Close();
    Toon(c, upper, blue);
    Path sole;
    // The sole starts at y = 48 and so overlaps the upper, which ends at 50, by two units. That
    // closes the seam.
    sole.RoundRect(5, 48, 92, 14, 7);
    Toon(c, sole, Hex(0xf4f4f4), 2.0f, 0.0f);
    c.Fill(Path().RoundRect(7, 56, 88, 5, 2.5f), Hex(0xff6f59));
    Path swoosh;
    swoosh.MoveTo(22, 44).CubicTo(40, 46, 60, 40, 78, 30).CubicTo(62, 44, 42, 52, 22, 44).Close();
    c.Fill(swoosh, Hex(0xffffff));
    // Four laces, 5.5 units apart. Their two ends sink at different rates, 2.5 and 3 units per
    // lace, so the rise of a lace eases from 4 units on the first to 2.5 on the last.
    for (int i = 0; i < 4; ++i) c.Line(44 + i * 5.5f, 24 + i * 2.5f, 52 + i * 5.5f, 20 + i * 3.0f, Hex(0xffffff), 2.4f);
    Toon(c, Path().RoundRect(80, 38, 14, 10, 5), Shade(blue, 0.3f), 1.4f);
    Gloss(c, 22, 26, 6, 3, 0.45f, -0.3f);
}

void TShirt(Canvas& c) {
    const Color green = Hex(0x36c46b);
    Path s;
    // One outline, traced from the left of the collar round the right sleeve and back. It mirrors
    // about x = 50, such as 94 with 6 and 75 with 25. The first QuadTo cuts the neck opening, and
    // the collar stroked below repeats that bend a little lower.
    s.MoveTo(32, 8).QuadTo(50, 22, 68, 8).LineTo(94, 24).LineTo(84, 44).LineTo(75, 39).LineTo(76, 88)
        .LineTo(24, 88).LineTo(25, 39).LineTo(16, 44).LineTo(6, 24).Close();
    Toon(c, s, green);
    c.Stroke(Path().MoveTo(34, 10).QuadTo(50, 26, 66, 10), Shade(green, -0.3f), 3);
    c.Line(84, 44, 94, 24, Shade(green, -0.15f), 1.5f);
    Toon(c, Path().Star(50, 58, 15, 7, 5), Hex(0xffdb3a), 1.5f);
    Gloss(c, 30, 30, 6, 3, 0.35f, -0.6f);
}

void Lamp(Canvas& c) {
    const Color body = Hex(0xff8a3d), metal = Hex(0x5c6a8a);
    Toon(c, Path().RoundRect(8, 84, 50, 11, 5), metal);
    for (auto [a, b] : {std::pair<Vec2, Vec2>{{32, 86}, {18, 52}}, {{18, 52}, {46, 24}}}) {
        c.Line(a.x, a.y, b.x, b.y, Shade(metal, -0.4f), 8);
        c.Line(a.x, a.y, b.x, b.y, metal, 4.5f);
    }
    // Covers the elbow, where the second segment's dark end lies on top of the first segment.
    Toon(c, Path().Circle(18, 52, 5), Shade(metal, 0.3f), 1.4f);
    // The light is painted before the head so that the lamp shade can overlap it. Its alpha falls
    // to 0 at the full radius, so the disc has no visible rim.
    c.Fill(Path().Circle(72, 62, 20), Paint::Radial({72, 62}, 20, WithAlpha(Hex(0xfff3a0), 0.9f), WithAlpha(Hex(0xfff3a0), 0)));
    c.Save();
    // The head is laid out upright round a local origin at the arm's end and tilted as a whole,
    // which keeps shade, bulb and highlight in line. Restore must come before the last joint,
    // whose position is in picture units.
    c.Translate(48, 22);
    c.Rotate(-0.8f);
    Path shade;
    shade.MoveTo(-8, -4).LineTo(8, -4).LineTo(20, 26).LineTo(-20, 26).Close();
    Toon(c, shade, body);
    Toon(c, Path().Ellipse(0, 27, 11, 4), Hex(0xfff275), 1.2f);
    Gloss(c, -7, 10, 2.5f, 7, 0.45f, 0.3f);
    c.Restore();
    Toon(c, Path().Circle(46, 24, 5), Shade(metal, 0.3f), 1.4f);
}

void Phone(Canvas& c) {
    Toon(c, Path().RoundRect(8, 4, 48, 92, 10), Hex(0x3a3f58), 2.4f, 0.1f);
    Path screen;
    screen.RoundRect(12, 10, 40, 78, 6);
    c.Fill(screen, Paint::Vertical(10, Hex(0x6ad7ff), 88, Hex(0x8a6bff)));
    // One colour per icon: the loop reads entries 0 to 8, so this list and the 3 by 3 grid must
    // keep the same count.
    const std::uint32_t cols[] = {0xff5a5a, 0xffd23f, 0x4cd964, 0xff9f2e, 0x5ac8fa, 0xff6fb5, 0xffffff, 0x9b5de5, 0x34e0a1};
    for (int i = 0; i < 9; ++i) {
        // The remainder picks the column and the whole division the row: icon 5 is in column 2 and
        // row 1, so x = 40 and y = 35.
        const float x = 16 + (i % 3) * 12.0f, y = 22 + (i / 3) * 13.0f;
        c.Fill(Path().RoundRect(x, y, 8, 8, 2.5f), Hex(cols[i]));
    }
    c.Fill(Path().RoundRect(24, 6, 16, 3, 1.5f), Hex(0x22263a));
    c.Fill(Path().RoundRect(24, 83, 16, 2.5f, 1.2f), WithAlpha(Hex(0xffffff), 0.8f));
    c.Fill(Path().Polygon({{12, 60}, {40, 10}, {52, 10}, {12, 80}}), WithAlpha(Hex(0xffffff), 0.15f));
}

void Guitar(Canvas& c) {
    const Color wood = Hex(0xff9f3a);
    c.Save();
    // The guitar is laid out upright around x = 35 and turned as one piece, about 24 degrees round
    // (35, 55). New parts belong between Save and Restore, in the upright coordinates.
    c.RotateAbout(0.42f, 35, 55);
    Toon(c, Path().RoundRect(31, 2, 8, 14, 3), Hex(0x6b3a22));
    Toon(c, Path().Rect(32, 12, 6, 42), Hex(0x8a5230), 1.6f);
    for (int i = 0; i < 5; ++i) c.Line(32, 18 + i * 7.0f, 38, 18 + i * 7.0f, Hex(0xe8d6a8), 0.9f);
    Path body;
    // Two circles and the rectangle that bridges them form one path, so the waist has a single
    // outline.
    body.Circle(35, 78, 20).Circle(35, 56, 14).Rect(27, 58, 16, 16);
    Toon(c, body, wood);
    c.Fill(Path().Circle(35, 62, 6.5f), Hex(0x4a2a14));
    Toon(c, Path().RoundRect(28, 82, 14, 5, 2), Hex(0x6b3a22), 1.2f);
    // i runs from -1 to 1 so that the strings sit evenly about the centre, at 33.4, 35 and 36.6.
    // They come after the body and the sound hole because they pass over both.
    for (int i = -1; i <= 1; ++i) c.Line(35 + i * 1.6f, 6, 35 + i * 1.6f, 84, WithAlpha(Hex(0xffffff), 0.8f), 0.6f);
    Gloss(c, 26, 74, 4, 8, 0.35f, 0.1f);
    c.Restore();
}

void Rocket(Canvas& c) {
    const Color red = Hex(0xff4a4a), white = Hex(0xf2f5fa);
    Path flame;
    flame.MoveTo(27, 72).QuadTo(35, 100, 35, 100).QuadTo(43, 84, 43, 72).Close();
    // The fire starts at y = 70, under the hull, which reaches 74 and is painted later. That hides
    // the flat upper edges of both flame shapes.
    c.Fill(Path().MoveTo(24, 70).CubicTo(24, 88, 35, 99, 35, 99).CubicTo(35, 99, 46, 88, 46, 70).Close(), Hex(0xff9a1f));
    c.Fill(Path().MoveTo(29, 70).CubicTo(29, 82, 35, 90, 35, 90).CubicTo(35, 90, 41, 82, 41, 70).Close(), Hex(0xfff07a));
    Path finL, finR;
    // The fins mirror about x = 35, such as 8 with 62, and go before the hull so that it covers
    // their inner edges.
    finL.MoveTo(22, 50).CubicTo(10, 58, 8, 70, 8, 80).LineTo(24, 72).Close();
    finR.MoveTo(48, 50).CubicTo(60, 58, 62, 70, 62, 80).LineTo(46, 72).Close();
    Toon(c, finL, red);
    Toon(c, finR, red);
    Path body;
    body.MoveTo(35, 2).CubicTo(54, 18, 56, 50, 48, 74).LineTo(22, 74).CubicTo(14, 50, 16, 18, 35, 2).Close();
    Toon(c, body, white, 2.2f, 0.0f);
    // The bands are plain rectangles wider than the hull, and the clip cuts them to its curve. The
    // red nose, the tail band and the dark strip that shades the right side depend on it.
    c.PushClip(body);
    c.Fill(Path().Rect(0, 0, 70, 22), red);
    c.Fill(Path().Rect(0, 66, 70, 10), Hex(0x8a94ad));
    c.Fill(Path().Rect(40, 0, 30, 100), WithAlpha(Hex(0x3a4a6a), 0.12f));
    c.PopClip();
    Toon(c, Path().Circle(35, 40, 9), Hex(0x8a94ad), 1.6f);
    c.Fill(Path().Circle(35, 40, 6), Paint::Radial({33, 38}, 7, Hex(0x9be8ff), Hex(0x2f7fd6)));
    Gloss(c, 33, 38, 2, 1.4f, 0.9f);
    Toon(c, Path().RoundRect(33, 62, 4, 20, 2), red, 1.2f);
}

void BeachBall(Canvas& c) {
    Path ball;
    ball.Circle(50, 50, 44);
    // Stroked by hand with 4.4, the width that Toon's default outline leads to, because coloured
    // wedges take the place of Toon's single gradient. It goes first, so the wedges cover its
    // inner half.
    c.Stroke(ball, OutlineOf(Hex(0x4a6aff)), 4.4f);
    c.PushClip(ball);
    const std::uint32_t cols[] = {0xff4a4a, 0xffffff, 0x3d8bff, 0xffd43b, 0xffffff, 0x36c46b};
    // The wedges meet up and to the left of the ball's centre at (50, 50), which makes the ball
    // look turned.
    const Vec2 hub{40, 38};
    for (int i = 0; i < 6; ++i) {
        // 1.0472 is a third of pi, so six wedges close the circle. Their radius of 90 has to pass
        // the ball's far side: the hub lies 15.6 units from the centre and the ball's radius is
        // 44, so at least 59.6 is needed. The clip trims the rest.
        const float a0 = i * 1.0472f, a1 = a0 + 1.0472f;
        Path w;
        w.MoveTo(hub.x, hub.y).ArcTo(hub.x, hub.y, 90, a0, a1).Close();
        c.Fill(w, Hex(cols[i]));
    }
    // One shading laid over the finished wedges: clear near the light spot and darker outwards, so
    // six colours are shaded by a single gradient.
    c.Fill(ball, Paint::Radial({36, 32}, 70, WithAlpha(Hex(0xffffff), 0.0f), WithAlpha(Hex(0x1a1a4a), 0.35f)));
    c.PopClip();
    c.Fill(Path().Circle(hub.x, hub.y, 6), Hex(0xffffff));
    c.Stroke(Path().Circle(hub.x, hub.y, 6), Hex(0xd0d6e6), 1.2f);
    Gloss(c, 28, 26, 9, 5, 0.6f, -0.7f);
}

void Watch(Canvas& c) {
    const Color strap = Hex(0x9b5de5), gold = Hex(0xffc53d);
    // Both strap halves go first. The case has a radius of 27 about y = 50 and covers their inner
    // ends, as it reaches from 23 to 77.
    Toon(c, Path().RoundRect(20, 2, 30, 34, 7), strap);
    Toon(c, Path().RoundRect(20, 64, 30, 34, 7), strap);
    for (int i = 0; i < 3; ++i) c.Fill(Path().Circle(35, 78 + i * 6.0f, 1.6f), Shade(strap, -0.4f));
    Toon(c, Path().RoundRect(60, 44, 7, 12, 2), gold, 1.4f);
    Toon(c, Path().Circle(35, 50, 27), gold);
    c.Fill(Path().Circle(35, 50, 21), Paint::Radial({31, 44}, 24, Hex(0xffffff), Hex(0xe6ecf5)));
    c.Stroke(Path().Circle(35, 50, 21), Shade(gold, -0.35f), 1.5f);
    for (int i = 0; i < 12; ++i) {
        // 0.5236 is a sixth of pi, or 30 degrees, so i = 0 marks three o'clock and i = 3 six
        // o'clock. Marks whose i divides by 3 start at 15 instead of 17 and are twice as wide.
        // They end at 19, inside the dial's radius of 21.
        const float a = i * 0.5236f;
        const float r0 = i % 3 == 0 ? 15 : 17;
        c.Line(35 + r0 * std::cos(a), 50 + r0 * std::sin(a), 35 + 19 * std::cos(a), 50 + 19 * std::sin(a),
               Hex(0x3a3f58), i % 3 == 0 ? 2.0f : 1.0f);
    }
    c.Line(35, 50, 35, 36, Hex(0x3a3f58), 2.6f);
    c.Line(35, 50, 45, 54, Hex(0x3a3f58), 2.6f);
    c.Line(35, 50, 28, 62, Hex(0xff4a4a), 1.2f);
    c.Fill(Path().Circle(35, 50, 2.4f), Hex(0xff4a4a));
    Gloss(c, 26, 38, 6, 3, 0.6f, -0.6f);
}

void Book(Canvas& c) {
    const Color cover = Hex(0x7c4dff);
    // The pages lie under the cover but reach further right, to 92 against the cover's 86. That
    // leaves a strip of paper, on which the lines at x = 88 are drawn.
    Toon(c, Path().RoundRect(14, 14, 78, 66, 6), Hex(0xfff6e0), 2.0f, 0.0f);
    for (int i = 0; i < 4; ++i) c.Line(88, 22 + i * 14.0f, 88, 30 + i * 14.0f, Hex(0xd9c9a6), 1);
    Toon(c, Path().RoundRect(8, 10, 78, 70, 6), cover);
    c.Fill(Path().RoundRect(8, 10, 12, 70, 5), Shade(cover, -0.2f));
    c.Line(20, 12, 20, 78, Shade(cover, -0.4f), 1.2f);
    Toon(c, Path().RoundRect(30, 24, 44, 16, 4), Hex(0xffd43b), 1.5f);
    c.Line(36, 30, 68, 30, Hex(0xc98f00), 2);
    c.Line(40, 35, 64, 35, Hex(0xc98f00), 1.5f);
    Toon(c, Path().Star(52, 58, 9, 4, 5), Hex(0xffd43b), 1.3f);
    Path ribbon;
    ribbon.Polygon({{66, 78}, {74, 78}, {74, 94}, {70, 90}, {66, 94}});
    Toon(c, ribbon, Hex(0xff4a6a), 1.4f);
    Gloss(c, 30, 16, 10, 2.5f, 0.35f);
}

void Mug(Canvas& c) {
    const Color blue = Hex(0x2ec4d6);
    // The handle is a full ring, and the body painted after it hides the left part. A dark stroke
    // 12 wide under a coloured one of 7 leaves an outline of 2.5 on the inside and the outside of
    // the ring.
    c.Stroke(Path().Ellipse(78, 60, 12, 15), OutlineOf(blue), 12);
    c.Stroke(Path().Ellipse(78, 60, 12, 15), blue, 7);
    Path body;
    body.MoveTo(18, 30).LineTo(74, 30).LineTo(72, 82).QuadTo(72, 92, 62, 92).LineTo(30, 92)
        .QuadTo(20, 92, 20, 82).Close();
    Toon(c, body, blue);
    Toon(c, Path().Ellipse(46, 30, 28, 7), Hex(0x8a4f2a), 1.8f);
    c.Fill(Path().Ellipse(46, 31, 24, 5), Hex(0x6b3a1d));
    Path heart;
    // Mirrored about x = 46, the middle of the mug's body, so paired x values add up to 92, such
    // as 30 with 62.
    heart.MoveTo(46, 74).CubicTo(30, 64, 34, 50, 42, 54).QuadTo(46, 56, 46, 59).QuadTo(46, 56, 50, 54)
        .CubicTo(58, 50, 62, 64, 46, 74).Close();
    c.Fill(heart, Hex(0xffffff));
    for (int i = 0; i < 3; ++i) {
        const float x = 32 + i * 14.0f;
        c.Stroke(Path().MoveTo(x, 20).CubicTo(x - 6, 14, x + 6, 10, x, 2), WithAlpha(Hex(0xb8c4d8), 0.9f), 3);
    }
    Gloss(c, 28, 50, 3.5f, 12, 0.45f);
}

void Cap(Canvas& c) {
    const Color red = Hex(0xff4757);
    Path brim;
    brim.MoveTo(46, 56).CubicTo(70, 50, 92, 54, 96, 62).CubicTo(90, 70, 66, 70, 46, 66).Close();
    // The brim goes before the dome so that the dome's edge covers its left end.
    Toon(c, brim, Shade(red, -0.1f));
    Path dome;
    dome.MoveTo(8, 62).CubicTo(6, 22, 30, 10, 46, 10).CubicTo(66, 10, 84, 24, 84, 60).QuadTo(46, 70, 8, 62).Close();
    Toon(c, dome, red);
    c.Stroke(Path().MoveTo(46, 11).QuadTo(40, 40, 44, 64), Shade(red, -0.3f), 1.5f);
    c.Stroke(Path().MoveTo(46, 11).QuadTo(66, 36, 70, 62), Shade(red, -0.3f), 1.5f);
    Toon(c, Path().Ellipse(46, 9, 6, 3.5f), Shade(red, -0.1f), 1.4f);
    Toon(c, Path().Circle(58, 40, 9), Hex(0xffffff), 1.4f, 0);
    Toon(c, Path().Star(58, 40, 6, 2.6f, 5), Hex(0xffc53d), 0.8f);
    Gloss(c, 24, 26, 8, 4, 0.4f, -0.7f);
}

void Umbrella(Canvas& c) {
    // The arc begins at angle 0, which is (50, 84), the point where the shaft ends, and half a
    // turn through the lower side leads to (34, 84). That makes the hook, so the shaft's end and
    // the arc's centre must move together.
    c.Stroke(Path().MoveTo(50, 40).LineTo(50, 84).ArcTo(42, 84, 8, 0, 3.1416f), Hex(0x4a3a5a), 6);
    c.Stroke(Path().MoveTo(50, 40).LineTo(50, 84).ArcTo(42, 84, 8, 0, 3.1416f), Hex(0x8a6bbf), 3);
    Path canopy;
    canopy.MoveTo(4, 52).CubicTo(6, 14, 94, 14, 96, 52);
    for (int i = 0; i < 5; ++i) {
        // The scallops run from right to left. Five of them span the 92 units from 96 back to 4,
        // hence 18.4 each: they end at 77.6, 59.2, 40.8, 22.4 and 4. The control point at y = 42
        // lifts the middle into an arch.
        const float x1 = 96 - (i + 1) * 18.4f;
        canopy.QuadTo(x1 + 9.2f, 42, x1, 52);
    }
    canopy.Close();
    c.Stroke(canopy, OutlineOf(Hex(0xff4a6a)), 4.4f);
    c.PushClip(canopy);
    for (int i = 0; i < 5; ++i) {
        Path w;
        w.MoveTo(50, 10);
        w.LineTo(4 + i * 18.4f, 60).LineTo(4 + (i + 1) * 18.4f, 60).Close();
        const Color col = i % 2 == 0 ? Hex(0xff4a6a) : Hex(0xfff1f3);
        c.Fill(w, Paint::Vertical(14, Shade(col, 0.15f), 56, Shade(col, -0.1f)));
    }
    c.PopClip();
    Toon(c, Path().Circle(50, 14, 3.5f), Hex(0x8a6bbf), 1.2f);
    Gloss(c, 26, 30, 9, 3.5f, 0.4f, -0.5f);
}

void Donut(Canvas& c) {
    Path dough;
    // The second circle is the hole. The fill leaves it empty because it uses the even-odd rule,
    // by which a point inside both circles counts as outside; the stroke outlines both rims.
    dough.Circle(50, 50, 43).Circle(50, 50, 12);
    c.Stroke(dough, OutlineOf(Hex(0xe0a05a)), 4.4f);
    c.Fill(dough, Paint::Vertical(8, Hex(0xf7c07a), 92, Hex(0xd08a48)), FillRule::EvenOdd);
    Path icing;
    const int n = 72;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        // The radius wobbles between about 31 and 41. The factors 7 and 3 are whole numbers, so
        // after a full turn it is back at its first value and the closing edge does not jump. The
        // icing's centre is 2 units above the dough's, so it reaches 43 at most, the dough's own
        // radius.
        const float r = 36 + 3.5f * std::sin(a * 7) + 1.5f * std::sin(a * 3 + 1);
        if (i == 0) icing.MoveTo(50 + r * std::cos(a), 48 + r * std::sin(a));
        else icing.LineTo(50 + r * std::cos(a), 48 + r * std::sin(a));
    }
    icing.Close();
    // Another hole made by the even-odd rule. Its radius of 16 against the dough's 12 lets a ring
    // of plain dough show round the middle.
    icing.Circle(50, 49, 16);
    c.Fill(icing, Paint::Vertical(10, Hex(0xff9ad0), 88, Hex(0xff5fae)), FillRule::EvenOdd);
    c.Stroke(Path().Circle(50, 50, 12), Hex(0xa86a30), 2);
    Rng r(7);
    const std::uint32_t cols[] = {0xffffff, 0xfff275, 0x6ee7ff, 0x8cff7a, 0xb48cff};
    for (int i = 0; i < 22; ++i) {
        // Picking an angle and a distance instead of x and y puts the sprinkles in a ring about
        // the icing's centre, clear of its hole of 16.
        const float a = r.Range(0, 2 * kPi), d = r.Range(20, 32);
        const float x = 50 + d * std::cos(a), y = 48 + d * std::sin(a), t = r.Range(0, kPi);
        c.Line(x, y, x + 3.2f * std::cos(t), y + 3.2f * std::sin(t), Hex(cols[i % 5]), 2.4f);
    }
    Gloss(c, 30, 26, 9, 4, 0.45f, -0.7f);
}

void Pizza(Canvas& c) {
    Path slice;
    slice.MoveTo(45, 96).LineTo(8, 20).QuadTo(45, 4, 82, 20).Close();
    Toon(c, slice, Hex(0xffd04a));
    Path drip;
    drip.MoveTo(14, 30).QuadTo(45, 18, 76, 30).LineTo(72, 40).QuadTo(68, 48, 64, 40).QuadTo(50, 36, 40, 44)
        .QuadTo(34, 50, 30, 40).QuadTo(22, 36, 18, 40).Close();
    c.Fill(drip, Hex(0xffe27a));
    // The crust is a thick stroke over the slice's top edge, painted after the slice and the
    // cheese so that it covers where they end. A width of 14 under one of 10 leaves an outline of
    // 2.
    c.Stroke(Path().MoveTo(6, 18).QuadTo(45, 0, 84, 18), OutlineOf(Hex(0xd98a3a)), 14);
    c.Stroke(Path().MoveTo(6, 18).QuadTo(45, 0, 84, 18), Paint::Vertical(6, Hex(0xf0a84e), 24, Hex(0xc97a2c)), 10);
    for (auto p : {Vec2{32, 36}, Vec2{58, 34}, Vec2{44, 58}, Vec2{48, 80}, Vec2{30, 56}}) {
        // The slice narrows towards its tip at (45, 96), so the topping at (48, 80), the one below
        // y = 70, has a radius of 5 instead of 7.
        Toon(c, Path().Circle(p.x, p.y, p.y > 70 ? 5.0f : 7.0f), Hex(0xe63b3b), 1.4f);
        c.Fill(Path().Circle(p.x - 2, p.y - 2, 1.6f), WithAlpha(Hex(0xffffff), 0.5f));
    }
    for (auto p : {Vec2{58, 50}, Vec2{38, 70}, Vec2{22, 30}}) c.Fill(Path().Ellipse(p.x, p.y, 3, 1.6f), Hex(0x3aa84a));
    Gloss(c, 30, 10, 8, 2, 0.4f, -0.3f);
}

void ToyCar(Canvas& c) {
    const Color red = Hex(0xff5a3c);
    Path cabin;
    cabin.MoveTo(26, 36).LineTo(36, 14).QuadTo(38, 10, 44, 10).LineTo(66, 10).QuadTo(72, 10, 74, 14).LineTo(82, 36).Close();
    Toon(c, cabin, red);
    c.Fill(Path().Polygon({{33, 34}, {40, 17}, {52, 17}, {52, 34}}), Paint::Vertical(16, Hex(0xbff0ff), 34, Hex(0x5ec8f0)));
    c.Fill(Path().Polygon({{57, 34}, {57, 17}, {68, 17}, {75, 34}}), Paint::Vertical(16, Hex(0xbff0ff), 34, Hex(0x5ec8f0)));
    // Painted over the cabin, whose foot reaches y = 36 while the body starts at 32, so the two
    // join without a gap.
    Toon(c, Path().RoundRect(4, 32, 92, 28, 12), red);
    c.Fill(Path().RoundRect(10, 36, 80, 4, 2), WithAlpha(Hex(0xffffff), 0.35f));
    Toon(c, Path().RoundRect(84, 38, 9, 7, 3), Hex(0xfff275), 1.2f);
    Toon(c, Path().RoundRect(5, 40, 7, 7, 3), Hex(0xff9a8a), 1.2f);
    // The wheels come last: their axles sit at y = 60, the body's lower edge, so their upper
    // halves have to cover it.
    for (float x : {26.0f, 74.0f}) {
        Toon(c, Path().Circle(x, 60, 13), Hex(0x3a3f58));
        c.Fill(Path().Circle(x, 60, 6), Hex(0xdfe6f0));
        c.Fill(Path().Circle(x, 60, 2.5f), Hex(0x8a94ad));
    }
    c.Line(50, 38, 50, 56, Shade(red, -0.25f), 1.4f);
}

void Robot(Canvas& c) {
    const Color steel = Hex(0x7fa8d8), dark = Hex(0x3a4a6a);
    // Antenna, arms and legs go before the torso and the head, which then cover the ends where
    // they join. The torso overlaps the arms by 2 units and the legs by 4.
    c.Line(50, 14, 50, 4, dark, 2.5f);
    Toon(c, Path().Circle(50, 5, 4), Hex(0xff4a4a), 1.3f);
    Toon(c, Path().RoundRect(16, 56, 10, 28, 5), steel);
    Toon(c, Path().RoundRect(54, 56, 10, 28, 5), steel);
    Toon(c, Path().RoundRect(28, 84, 10, 14, 3), dark);
    Toon(c, Path().RoundRect(42, 84, 10, 14, 3), dark);
    Toon(c, Path().RoundRect(24, 50, 32, 38, 8), steel);
    Toon(c, Path().RoundRect(30, 58, 20, 16, 4), Hex(0xdfe9f7), 1.4f, 0);
    const std::uint32_t bcol[] = {0xff4a4a, 0xffd43b, 0x36c46b};
    for (int i = 0; i < 3; ++i) c.Fill(Path().Circle(35 + i * 5.0f, 66, 2), Hex(bcol[i]));
    Toon(c, Path().RoundRect(20, 14, 40, 34, 10), steel);
    c.Fill(Path().RoundRect(25, 20, 30, 18, 7), Hex(0x26324a));
    for (float x : {33.0f, 47.0f}) {
        c.Fill(Path().Circle(x, 28, 5), Paint::Radial({x, 28}, 5, Hex(0xbff8ff), Hex(0x2ed3ff)));
        c.Fill(Path().Circle(x - 1.5f, 26.5f, 1.4f), Hex(0xffffff));
    }
    c.Stroke(Path().MoveTo(37, 42).QuadTo(40, 44.5f, 43, 42), Hex(0x26324a), 1.6f);
    Toon(c, Path().RoundRect(14, 24, 6, 12, 3), dark, 1.2f);
    Toon(c, Path().RoundRect(60, 24, 6, 12, 3), dark, 1.2f);
    Gloss(c, 28, 18, 6, 2, 0.5f);
}

void IceCream(Canvas& c) {
    Path cone;
    cone.MoveTo(14, 50).LineTo(56, 50).LineTo(35, 98).Close();
    Toon(c, cone, Hex(0xf2b35c));
    c.PushClip(cone);
    // Lines leaning both ways cross to make the waffle. They move 40 units sideways on their way
    // down, so the loop starts left of the cone: for i = -4 the first line runs from x = -36 to 4.
    // The clip cuts the pattern to the cone.
    for (int i = -4; i < 8; ++i) {
        c.Line(i * 9.0f, 50, i * 9.0f + 40, 100, Shade(Hex(0xf2b35c), -0.22f), 1.4f);
        c.Line(i * 9.0f + 40, 50, i * 9.0f, 100, Shade(Hex(0xf2b35c), -0.22f), 1.4f);
    }
    c.PopClip();
    Path mint;
    mint.Circle(35, 44, 21);
    Toon(c, mint, Hex(0x7ee8c0));
    Path pink;
    pink.Circle(35, 26, 17);
    Toon(c, pink, Hex(0xff8cc6));
    Path drip;
    drip.MoveTo(16, 48).QuadTo(35, 58, 54, 48).LineTo(54, 54).QuadTo(50, 60, 47, 54).QuadTo(40, 58, 33, 55)
        .QuadTo(28, 64, 24, 55).QuadTo(18, 56, 16, 50).Close();
    // Repeats the mint scoop's colour over the cone's rim, so the ice seems to run down from the
    // scoop.
    Toon(c, drip, Hex(0x7ee8c0), 1.2f);
    Toon(c, Path().Circle(38, 9, 6), Hex(0xff2e4d), 1.4f);
    c.Stroke(Path().MoveTo(40, 4).QuadTo(44, 0, 48, 1), Hex(0x3a8a2a), 1.5f);
    Gloss(c, 28, 20, 5, 3, 0.6f, -0.5f);
    Gloss(c, 24, 40, 5, 3, 0.5f, -0.5f);
}

void Banana(Canvas& c) {
    Path b;
    b.MoveTo(8, 18).CubicTo(14, 62, 58, 76, 92, 48).CubicTo(94, 44, 92, 40, 88, 42)
        .CubicTo(60, 56, 28, 46, 18, 16).Close();
    Toon(c, b, Hex(0xffdd3c));
    c.Stroke(Path().MoveTo(14, 24).CubicTo(24, 52, 56, 62, 86, 46), Shade(Hex(0xffdd3c), -0.2f), 1.4f);
    Toon(c, Path().RoundRect(7, 8, 10, 12, 3), Hex(0x8a6a2a), 1.4f);
    c.Fill(Path().Circle(91, 46, 2.6f), Hex(0x5a3a1a));
    Gloss(c, 30, 44, 9, 2.5f, 0.5f, 0.55f);
}

void Carrot(Canvas& c) {
    const Color green = Hex(0x3ec46d);
    // One leaf, turned about its foot by -0.5, 0 and 0.5 radians, makes the fan. Save and Restore
    // in each pass keep the turns from adding up. The root painted next covers the shared foot.
    for (float a : {-0.5f, 0.0f, 0.5f}) {
        c.Save();
        c.RotateAbout(a, 42, 22);
        Toon(c, Path().Ellipse(42, 12, 6, 12), green, 1.6f);
        c.Restore();
    }
    Path body;
    body.MoveTo(26, 24).CubicTo(34, 16, 54, 18, 58, 28).LineTo(22, 96).QuadTo(18, 97, 19, 92).Close();
    Toon(c, body, Hex(0xff8a2a));
    for (int i = 0; i < 4; ++i) {
        const float y = 36 + i * 13.0f;
        // Estimates the right edge at this height, which moves left as the root tapers: 50.4 at y
        // = 36 and 32.85 at y = 75. The groove ends 2 units short of it and so stays inside the
        // outline.
        const float xr = 54 - (y - 28) * 0.45f;
        c.Line(xr - 10, y, xr - 2, y + 1, Shade(Hex(0xff8a2a), -0.3f), 1.6f);
    }
    Gloss(c, 34, 34, 3, 9, 0.45f, 0.4f);
}

void Bulb(Canvas& c) {
    for (int i = 0; i < 8; ++i) {
        // Eight directions a seventh of pi apart span the upper half. The first and the last would
        // be level and are skipped, which leaves six rays. They run from radius 27 to 34 and so
        // clear the glass, whose half-width is 23.
        const float a = -kPi + i * (kPi / 7);
        if (i == 0 || i == 7) continue;
        c.Line(35 + 27 * std::cos(a), 34 + 27 * std::sin(a), 35 + 34 * std::cos(a), 34 + 34 * std::sin(a), Hex(0xffc53d), 3);
    }
    Path glass;
    glass.MoveTo(24, 64).CubicTo(22, 52, 12, 46, 12, 34).CubicTo(12, 20, 24, 10, 35, 10)
        .CubicTo(46, 10, 58, 20, 58, 34).CubicTo(58, 46, 48, 52, 46, 64).Close();
    // The outline is stroked by hand at Toon's default width, since the glass gets a radial glow
    // instead of a vertical gradient.
    c.Stroke(glass, OutlineOf(Hex(0xffd43b)), 4.4f);
    c.Fill(glass, Paint::Radial({32, 30}, 30, Hex(0xfffbd0), Hex(0xffd43b)));
    c.Stroke(Path().MoveTo(29, 62).LineTo(29, 42).LineTo(32, 36).LineTo(35, 42).LineTo(38, 36).LineTo(41, 42).LineTo(41, 62),
             Hex(0xd98a00), 1.6f);
    for (int i = 0; i < 3; ++i) Toon(c, Path().RoundRect(24, 64 + i * 7.0f, 22, 7, 3), Hex(0xa0abc4), 1.4f);
    Toon(c, Path().RoundRect(30, 85, 10, 6, 3), Hex(0x5c6a8a), 1.4f);
    Gloss(c, 24, 24, 4, 7, 0.8f, 0.5f);
}

void Headphones(Canvas& c) {
    const Color band = Hex(0x5c4ad8), pad = Hex(0xff6fb5);
    Path arc;
    // Going from 1.05 to 1.95 pi passes 1.5 pi, the topmost point, so the band arches upwards and
    // stops a little above its centre's height. The cups painted later cover both ends.
    arc.ArcTo(50, 52, 38, kPi * 1.05f, kPi * 1.95f);
    c.Stroke(arc, OutlineOf(band), 12);
    c.Stroke(arc, band, 8);
    c.Stroke(Path().ArcTo(50, 52, 38, kPi * 1.3f, kPi * 1.7f), Shade(band, 0.35f), 2);
    for (float x : {14.0f, 86.0f}) {
        Toon(c, Path().RoundRect(x - 10, 44, 20, 36, 9), band);
        // The pad shifts 6 units towards the middle, to the right on the left cup and to the left
        // on the right one. It covers 14 to 26 and 74 to 86, a mirror image about x = 50.
        Toon(c, Path().RoundRect(x - 6 + (x < 50 ? 6 : -6), 48, 12, 28, 6), pad, 1.4f);
    }
    Gloss(c, 10, 52, 2.5f, 8, 0.45f);
    Gloss(c, 82, 52, 2.5f, 8, 0.45f);
}

void Camera(Canvas& c) {
    const Color body = Hex(0x4a5068);
    Toon(c, Path().RoundRect(24, 8, 28, 14, 4), Shade(body, -0.1f));
    Toon(c, Path().RoundRect(70, 10, 14, 10, 3), Hex(0xff4a4a), 1.4f);
    Toon(c, Path().RoundRect(6, 18, 88, 56, 10), body);
    // The band is as wide as the body and so paints over the inner half of its outline at both
    // sides. The stroke that follows puts the outline back.
    c.Fill(Path().Rect(6, 34, 88, 22), Hex(0xb07040));
    c.Stroke(Path().RoundRect(6, 18, 88, 56, 10), OutlineOf(body), 2.2f);
    Toon(c, Path().Circle(50, 46, 22), Hex(0xdfe6f0), 2.0f, 0);
    c.Fill(Path().Circle(50, 46, 16), Paint::Radial({45, 40}, 20, Hex(0x6a8ad8), Hex(0x14183a)));
    c.Stroke(Path().Circle(50, 46, 11), WithAlpha(Hex(0x9ab0ff), 0.6f), 1.4f);
    Gloss(c, 44, 40, 5, 3.5f, 0.8f, -0.6f);
    c.Fill(Path().RoundRect(12, 24, 12, 7, 2), Hex(0xfff6c0));
}

void Sunglasses(Canvas& c) {
    const Color frame = Hex(0xff4a8a);
    c.Stroke(Path().MoveTo(6, 18).LineTo(2, 30), OutlineOf(frame), 6);
    c.Stroke(Path().MoveTo(94, 18).LineTo(98, 30), OutlineOf(frame), 6);
    c.Stroke(Path().MoveTo(42, 20).QuadTo(50, 12, 58, 20), OutlineOf(frame), 7);
    c.Stroke(Path().MoveTo(42, 20).QuadTo(50, 12, 58, 20), frame, 3.5f);
    for (float x : {24.0f, 76.0f}) {
        Path lens;
        lens.MoveTo(x - 20, 14).LineTo(x + 20, 14).CubicTo(x + 20, 40, x + 10, 46, x, 46)
            .CubicTo(x - 12, 46, x - 20, 38, x - 20, 14).Close();
        // Dark at 9 wide, coloured at 5, then the glass. The fill goes last so that it hides the
        // inner half of both strokes; in the other order the frame would eat into the lens.
        c.Stroke(lens, OutlineOf(frame), 9);
        c.Stroke(lens, frame, 5);
        c.Fill(lens, Paint::Vertical(14, Hex(0x3a3f8a), 46, Hex(0x141838)));
        c.Fill(Path().Polygon({{x - 14, 40}, {x - 2, 16}, {x + 6, 16}, {x - 6, 42}}), WithAlpha(Hex(0xffffff), 0.3f));
    }
}

void Cake(Canvas& c) {
    const Color sponge = Hex(0xffe3b0), pink = Hex(0xff7ab8);
    // The candles go first, since their wax reaches y = 36 and the upper tier, starting at 32, has
    // to hide the lower ends. In the same way the upper tier follows the lower one, whose top at
    // 58 it overlaps down to 62.
    for (int i = 0; i < 3; ++i) {
        const float x = 32 + i * 18.0f;
        Toon(c, Path().RoundRect(x - 3, 14, 6, 22, 2), i == 1 ? Hex(0x6ee7ff) : Hex(0xfff275), 1.2f);
        c.Fill(Path().MoveTo(x, 2).QuadTo(x + 5, 9, x, 12).QuadTo(x - 5, 9, x, 2).Close(), Hex(0xffa02e));
        c.Fill(Path().Ellipse(x, 9, 1.6f, 2.4f), Hex(0xfff6a0));
    }
    Toon(c, Path().RoundRect(8, 58, 84, 38, 8), sponge);
    Toon(c, Path().RoundRect(20, 32, 60, 30, 8), sponge);
    Path top;
    // The lower edge is a row of curves that start and end at y = 42 while their control points
    // hang below it, which gives the drips. The lower tier's icing repeats this at y = 68.
    top.MoveTo(18, 34).QuadTo(50, 26, 82, 34).LineTo(82, 42).QuadTo(76, 48, 72, 42).QuadTo(64, 50, 58, 42)
        .QuadTo(50, 50, 44, 42).QuadTo(36, 50, 30, 42).QuadTo(24, 48, 18, 42).Close();
    Toon(c, top, pink, 1.5f);
    Path mid;
    mid.MoveTo(6, 60).QuadTo(50, 52, 94, 60).LineTo(94, 68).QuadTo(86, 76, 80, 68).QuadTo(70, 78, 62, 68)
        .QuadTo(50, 78, 40, 68).QuadTo(30, 78, 22, 68).QuadTo(14, 76, 6, 68).Close();
    Toon(c, mid, pink, 1.5f);
    for (int i = 0; i < 5; ++i) c.Fill(Path().Circle(18 + i * 16.0f, 84, 3.2f), Hex(i % 2 ? 0x6ee7ff : 0xff4a6a));
    Gloss(c, 28, 38, 5, 2, 0.5f);
}

void Lollipop(Canvas& c) {
    Toon(c, Path().RoundRect(32, 56, 6, 42, 3), Hex(0xf4f4f4), 1.6f, 0);
    Path disc;
    disc.Circle(35, 34, 30);
    // The outline has to be stroked before the clip is set, because the clip would cut away its
    // outer half.
    c.Stroke(disc, OutlineOf(Hex(0xff6fb5)), 4.4f);
    c.Fill(disc, Hex(0xfff1f8));
    c.PushClip(disc);
    const std::uint32_t cols[] = {0xff4a6a, 0xffa02e, 0xffd43b, 0x36c46b, 0x3d8bff, 0x9b5de5};
    for (int k = 0; k < 6; ++k) {
        Path sp;
        for (int i = 0; i <= 80; ++i) {
            const float t = i / 80.0f;
            // Arm k starts a sixth of a turn after the one before, and t winds it through 1.2
            // turns while the radius grows to 32. That is 2 units past the disc's edge, so the
            // clip ends the arms flush with the rim.
            const float a = k * (2 * kPi / 6) + t * 2.4f * kPi;
            const float r = t * 32;
            if (i == 0) sp.MoveTo(35 + r * std::cos(a), 34 + r * std::sin(a));
            else sp.LineTo(35 + r * std::cos(a), 34 + r * std::sin(a));
        }
        c.Stroke(sp, Hex(cols[k]), 5.5f);
    }
    c.Fill(disc, Paint::Radial({26, 24}, 40, WithAlpha(Hex(0xffffff), 0.0f), WithAlpha(Hex(0x30104a), 0.25f)));
    c.PopClip();
    Gloss(c, 22, 20, 8, 4, 0.6f, -0.7f);
}

void Balloon(Canvas& c) {
    // The string starts at y = 74, beneath the knot that spans 70 to 78 and is painted later, so
    // its upper end is hidden.
    c.Stroke(Path().MoveTo(35, 74).CubicTo(26, 82, 44, 88, 34, 98), Hex(0x6a6a8a), 1.6f);
    Path b;
    b.MoveTo(35, 72).CubicTo(14, 66, 6, 46, 6, 32).CubicTo(6, 14, 20, 3, 35, 3).CubicTo(50, 3, 64, 14, 64, 32)
        .CubicTo(64, 46, 56, 66, 35, 72).Close();
    Toon(c, b, Hex(0x4a9dff));
    Toon(c, Path().Polygon({{35, 70}, {41, 78}, {29, 78}}), Hex(0x4a9dff), 1.4f);
    Gloss(c, 22, 20, 5, 10, 0.65f, 0.45f);
    Gloss(c, 20, 36, 2, 3, 0.5f);
}

void Gift(Canvas& c) {
    const Color box = Hex(0x36c46b), ribbon = Hex(0xffd43b);
    for (float s : {-1.0f, 1.0f}) {
        Path loop;
        // s is -1 or 1 and flips the x offsets about 50, so one formula gives both loops of the
        // bow. The knot painted later covers the point (50, 28) where they meet.
        loop.MoveTo(50, 28).CubicTo(50 + s * 10, 6, 50 + s * 34, 8, 50 + s * 26, 24).CubicTo(50 + s * 20, 30, 50 + s * 8, 30, 50, 28).Close();
        Toon(c, loop, ribbon);
    }
    Toon(c, Path().RoundRect(12, 42, 76, 52, 6), box);
    Toon(c, Path().RoundRect(6, 28, 88, 18, 5), Shade(box, 0.1f));
    // The ribbon comes after the box and the lid so that it runs unbroken down the front of both,
    // from 28 to 94.
    c.Fill(Path().Rect(43, 28, 14, 66), ribbon);
    c.Stroke(Path().Rect(43, 28, 14, 66), OutlineOf(ribbon), 1.2f);
    c.Fill(Path().Rect(12, 46, 76, 3), WithAlpha(Hex(0x000000), 0.15f));
    Toon(c, Path().RoundRect(44, 22, 12, 10, 4), Shade(ribbon, -0.05f), 1.4f);
    for (auto p : {Vec2{24, 62}, Vec2{72, 76}, Vec2{28, 82}, Vec2{70, 56}}) c.Fill(Path().Circle(p.x, p.y, 3), WithAlpha(Hex(0xffffff), 0.7f));
    Gloss(c, 22, 33, 9, 2, 0.5f);
}

void Pencil(Canvas& c) {
    c.Save();
    // The pencil is laid out flat with its tip to the right and then turned by about 45 degrees
    // round the picture's middle. In the flat frame its parts lie between y = 40 and 60, which
    // keeps them easy to line up.
    c.RotateAbout(-0.78f, 50, 50);
    Toon(c, Path().RoundRect(8, 40, 16, 20, 5), Hex(0xff8cb0));
    Toon(c, Path().Rect(20, 40, 10, 20), Hex(0xb8c4d8), 1.6f);
    c.Line(24, 40, 24, 60, Hex(0x8a94ad), 1);
    Toon(c, Path().Rect(28, 40, 50, 20), Hex(0xffc53d));
    c.Fill(Path().Rect(28, 47, 50, 6), Shade(Hex(0xffc53d), -0.12f));
    Path tip;
    tip.Polygon({{78, 40}, {96, 50}, {78, 60}});
    Toon(c, tip, Hex(0xf2cc9a), 1.6f);
    c.Fill(Path().Polygon({{90, 46.7f}, {97, 50}, {90, 53.3f}}), Hex(0x3a3f58));
    c.Restore();
}

void Watermelon(Canvas& c) {
    Path rind;
    // Three half discs about (50, 14) with radii 46, 41 and 38 make the rind, the pale layer and
    // the flesh. The arc runs from angle 0 to pi through the lower side, so it begins at (96, 14),
    // where the line before it ends. A new radius needs new line ends too.
    rind.MoveTo(4, 14).LineTo(96, 14).ArcTo(50, 14, 46, 0, kPi).Close();
    Toon(c, rind, Hex(0x2fae4a));
    c.Fill(Path().MoveTo(9, 14).LineTo(91, 14).ArcTo(50, 14, 41, 0, kPi).Close(), Hex(0xe8ffd8));
    Path flesh;
    flesh.MoveTo(12, 14).LineTo(88, 14).ArcTo(50, 14, 38, 0, kPi).Close();
    c.Fill(flesh, Paint::Vertical(14, Hex(0xff5a6a), 52, Hex(0xff3a4a)));
    c.Fill(Path().Rect(12, 12, 76, 4), Hex(0xff8a94));
    for (auto p : {Vec2{30, 24}, Vec2{50, 26}, Vec2{70, 24}, Vec2{40, 38}, Vec2{60, 38}, Vec2{50, 46}}) {
        c.Fill(Path().MoveTo(p.x, p.y - 3).QuadTo(p.x + 2.6f, p.y + 2, p.x, p.y + 3).QuadTo(p.x - 2.6f, p.y + 2, p.x, p.y - 3).Close(),
               Hex(0x2a1a20));
    }
    c.Stroke(Path().MoveTo(4, 14).LineTo(96, 14), OutlineOf(Hex(0xff5a6a)), 2);
}

void Cherries(Canvas& c) {
    const Color stem = Hex(0x3a8a2a);
    // The stems meet at (58, 8) and run down into the fruit, which is painted later and hides
    // their lower ends.
    c.Stroke(Path().MoveTo(28, 66).QuadTo(34, 30, 58, 8), stem, 3.5f);
    c.Stroke(Path().MoveTo(64, 74).QuadTo(64, 36, 58, 8), stem, 3.5f);
    Path leaf;
    leaf.MoveTo(58, 9).CubicTo(66, -2, 84, 2, 88, 10).CubicTo(80, 18, 64, 18, 58, 9).Close();
    Toon(c, leaf, Hex(0x52c444), 1.6f);
    Toon(c, Path().Circle(26, 72, 20), Hex(0xe8203a));
    Toon(c, Path().Circle(64, 78, 20), Hex(0xd81b3a));
    Gloss(c, 18, 64, 5, 3.5f, 0.65f, -0.6f);
    Gloss(c, 56, 70, 5, 3.5f, 0.65f, -0.6f);
}

void Bottle(Canvas& c) {
    const Color glass = Hex(0x3ad08a);
    Path b;
    b.MoveTo(24, 10).LineTo(36, 10).LineTo(36, 26).CubicTo(36, 34, 50, 36, 50, 50).LineTo(50, 90)
        .QuadTo(50, 96, 44, 96).LineTo(16, 96).QuadTo(10, 96, 10, 90).LineTo(10, 50).CubicTo(10, 36, 24, 34, 24, 26).Close();
    Toon(c, b, glass);
    c.PushClip(b);
    // The label's rectangles are as wide as the picture and get the bottle's width of 10 to 50
    // from the clip.
    c.Fill(Path().Rect(0, 54, 60, 26), Hex(0xff4a4a));
    c.Fill(Path().Rect(0, 57, 60, 2), Hex(0xffffff));
    c.Fill(Path().Rect(0, 75, 60, 2), Hex(0xffffff));
    c.PopClip();
    Toon(c, Path().Star(30, 67, 6, 2.6f, 5), Hex(0xffd43b), 0.8f);
    Toon(c, Path().RoundRect(22, 3, 16, 9, 2), Hex(0xff4a4a), 1.4f);
    for (int i = 0; i < 4; ++i) c.Stroke(Path().Circle(38 - i * 4.0f, 88 - i * 9.0f, 1.4f + i * 0.3f), WithAlpha(Hex(0xffffff), 0.7f), 1);
    Gloss(c, 16, 70, 2.2f, 14, 0.45f);
    Gloss(c, 26, 20, 1.6f, 5, 0.55f);
}

void Crown(Canvas& c) {
    const Color gold = Hex(0xffc53d);
    Path cr;
    cr.MoveTo(8, 70).LineTo(4, 20).LineTo(28, 40).LineTo(50, 8).LineTo(72, 40).LineTo(96, 20).LineTo(92, 70).Close();
    Toon(c, cr, gold);
    Toon(c, Path().RoundRect(6, 62, 88, 14, 5), Shade(gold, -0.08f));
    // These are the three tips of the outline above, written out again. If a tip moves, its ball
    // must move with it.
    for (auto p : {Vec2{4, 20}, Vec2{50, 8}, Vec2{96, 20}}) Toon(c, Path().Circle(p.x, p.y, 5), Hex(0xfff1a0), 1.4f);
    const std::uint32_t jc[] = {0xff3a5a, 0x3d8bff, 0x36c46b};
    for (int i = 0; i < 3; ++i) Toon(c, Path().Circle(26 + i * 24.0f, 69, 4.5f), Hex(jc[i]), 1.2f);
    Toon(c, Path().Star(50, 44, 8, 4, 4), Hex(0xff3a5a), 1.2f);
    Gloss(c, 22, 50, 3, 8, 0.45f, 0.2f);
}

void Sailboat(Canvas& c) {
    c.Line(48, 8, 48, 72, Hex(0x6b3a22), 3.5f);
    Toon(c, Path().Polygon({{48, 10}, {60, 14}, {48, 18}}), Hex(0xff4a4a), 1.2f);
    Path big, small;
    big.MoveTo(52, 14).QuadTo(82, 40, 86, 66).LineTo(52, 66).Close();
    small.MoveTo(44, 22).QuadTo(24, 44, 16, 66).LineTo(44, 66).Close();
    Toon(c, big, Hex(0xfafcff), 2.0f, 0);
    // The stripe is a rectangle wider than the sail, and the clip gives it the sail's curved edge.
    c.PushClip(big);
    c.Fill(Path().Rect(50, 42, 40, 8), Hex(0x3d8bff));
    c.PopClip();
    Toon(c, small, Hex(0xfff4d6), 2.0f, 0);
    Path hull;
    hull.MoveTo(6, 70).LineTo(94, 70).QuadTo(86, 88, 74, 88).LineTo(24, 88).QuadTo(14, 88, 6, 70).Close();
    Toon(c, hull, Hex(0xff6a3a));
    c.Fill(Path().Rect(10, 74, 80, 3), Hex(0xffffff));
    Path water;
    water.MoveTo(0, 92);
    // Five waves of 20 units lead from x = 0 to 100, where the straight lines close the shape
    // along the bottom. A control point 6 units higher than the ends makes the crest.
    for (int i = 0; i < 5; ++i) water.QuadTo(i * 20 + 10.0f, 86, i * 20 + 20.0f, 92);
    water.LineTo(100, 100).LineTo(0, 100).Close();
    c.Fill(water, WithAlpha(Hex(0x4ab8ff), 0.9f));
}

void Teapot(Canvas& c) {
    const Color teal = Hex(0x2ec4b6);
    // The handle is a ring whose left side vanishes under the belly. The spout too goes before the
    // belly, which covers its wide end.
    c.Stroke(Path().Ellipse(82, 50, 11, 14), OutlineOf(teal), 11);
    c.Stroke(Path().Ellipse(82, 50, 11, 14), teal, 6.5f);
    Path spout;
    spout.MoveTo(24, 56).CubicTo(14, 54, 10, 40, 2, 34).LineTo(8, 30).CubicTo(16, 38, 22, 40, 30, 44).Close();
    Toon(c, spout, teal);
    Toon(c, Path().Ellipse(50, 58, 32, 26), teal);
    c.Fill(Path().Rect(18, 52, 64, 8), Shade(teal, 0.55f));
    for (int i = 0; i < 5; ++i) c.Fill(Path().Circle(26 + i * 12.0f, 56, 2.4f), Hex(0xff6fb5));
    Toon(c, Path().Ellipse(50, 34, 20, 6), Shade(teal, -0.1f));
    Toon(c, Path().Circle(50, 26, 5), Hex(0xffd43b), 1.4f);
    Toon(c, Path().RoundRect(30, 82, 40, 6, 3), Shade(teal, -0.2f), 1.6f);
    Gloss(c, 32, 44, 8, 4, 0.45f, -0.5f);
}

void Trophy(Canvas& c) {
    const Color gold = Hex(0xffbf2e);
    for (float s : {-1.0f, 1.0f}) {
        Path h;
        // s places the rings at x = 14 and 66, mirrored about the cup's middle at 40. The cup
        // painted next hides their inner sides.
        h.Ellipse(40 + s * 26, 26, 10, 12);
        c.Stroke(h, OutlineOf(gold), 9);
        c.Stroke(h, gold, 5);
    }
    Path cup;
    cup.MoveTo(16, 8).LineTo(64, 8).LineTo(62, 30).CubicTo(60, 48, 50, 54, 40, 54).CubicTo(30, 54, 20, 48, 18, 30).Close();
    Toon(c, cup, gold);
    Toon(c, Path().Rect(35, 52, 10, 16), Shade(gold, -0.1f), 1.6f);
    Toon(c, Path().RoundRect(24, 66, 32, 8, 3), gold, 1.8f);
    Toon(c, Path().RoundRect(16, 74, 48, 22, 4), Hex(0x8a4a2a));
    Toon(c, Path().RoundRect(26, 80, 28, 10, 2), Hex(0xffe08a), 1.2f, 0);
    Toon(c, Path().Star(40, 28, 11, 5, 5), Hex(0xfff1a0), 1.4f);
    Gloss(c, 24, 22, 3, 9, 0.55f, 0.15f);
}

void Backpack(Canvas& c) {
    const Color orange = Hex(0xff8a2a);
    // The carrying loop goes first, so that the pack, whose top is at y = 14, hides the loop's
    // ends at 18.
    c.Stroke(Path().MoveTo(28, 18).QuadTo(40, 0, 52, 18), OutlineOf(orange), 9);
    c.Stroke(Path().MoveTo(28, 18).QuadTo(40, 0, 52, 18), Shade(orange, -0.15f), 5);
    Toon(c, Path().RoundRect(8, 14, 64, 82, 20), orange);
    Toon(c, Path().RoundRect(16, 52, 48, 36, 10), Shade(orange, 0.15f));
    c.Line(22, 60, 58, 60, Hex(0x5a3a2a), 1.8f);
    Toon(c, Path().RoundRect(37, 56, 6, 8, 2), Hex(0xdfe6f0), 1);
    Toon(c, Path().RoundRect(18, 24, 10, 26, 4), Hex(0x3d8bff), 1.6f);
    Toon(c, Path().RoundRect(52, 24, 10, 26, 4), Hex(0x3d8bff), 1.6f);
    Toon(c, Path().RoundRect(18, 40, 10, 6, 2), Hex(0xffd43b), 1.2f);
    Toon(c, Path().RoundRect(52, 40, 10, 6, 2), Hex(0xffd43b), 1.2f);
    Gloss(c, 22, 22, 6, 3, 0.4f, -0.5f);
}

struct ProductDef {
    // The frame that draw works in, from (0, 0) to (w, h). It sets the sprite's size, so what a
    // drawing puts outside it is cut off at the picture's edge.
    float w, h;  // design units
    void (*draw)(Canvas&);
};

// The index is the product's number and, through DrawProduct, the sprite's name, so an entry put
// in the middle renames the ones after it. MakeLibrary counts to 40 as well. With fewer entries
// than the array's fixed size, the remaining draw pointers would be null.
const ProductDef kProducts[40] = {
    {100, 100, Teddy},   {100, 92, Duck},      {100, 100, Apple},   {90, 100, Cupcake},   {100, 66, Sneaker},
    {100, 94, TShirt},   {92, 100, Lamp},      {64, 100, Phone},    {76, 100, Guitar},    {70, 100, Rocket},
    {100, 100, BeachBall}, {70, 100, Watch},   {100, 98, Book},     {100, 96, Mug},       {100, 74, Cap},
    {100, 96, Umbrella}, {100, 100, Donut},    {90, 100, Pizza},    {100, 76, ToyCar},    {80, 100, Robot},
    {70, 100, IceCream}, {100, 76, Banana},    {66, 100, Carrot},   {70, 100, Bulb},      {100, 88, Headphones},
    {100, 80, Camera},   {100, 52, Sunglasses}, {100, 100, Cake},   {70, 100, Lollipop},  {70, 100, Balloon},
    {100, 100, Gift},    {100, 100, Pencil},   {100, 64, Watermelon}, {90, 100, Cherries}, {60, 100, Bottle},
    {100, 80, Crown},    {100, 100, Sailboat}, {100, 92, Teapot},   {80, 100, Trophy},    {80, 100, Backpack},
};

// ---- shared drawing ------------------------------------------------------------------

using Adder = std::function<void(engine::SpritePtr)>;

// Makes a w x h pixel sprite drawn in design units that are `scale` pixels each.
// Drawn on first use: only its size is known until then.
engine::SpritePtr Draw(const std::string& name, int w, int h, float scale, const std::function<void(Canvas&)>& fn) {
    // The hash takes the exact bits of the scale. They are copied with memcpy because C++ does not
    // allow reading a float through an integer pointer.
    std::uint32_t scaleBits = 0;
    std::memcpy(&scaleBits, &scale, sizeof scaleBits);
    // Nested from the inside out, the hash covers the revision, scale, height, width and name, but
    // not the drawing itself. An edit inside a drawing function leaves it unchanged unless
    // Revision() returns something new.
    const engine::ArtHash hash =
        engine::HashArt(name, engine::HashArt(w, engine::HashArt(h, engine::HashArt(scaleBits, Revision()))));
    // Returns without drawing. The closure holds fn and the numbers by value, because it may run
    // long after the caller's arguments are gone.
    return engine::Sprite::Lazy(
        name, w, h,
        [w, h, scale, fn] {
            // A drawing gets a canvas of its own, so a transform it leaves in place cannot reach
            // another sprite. Scaling before fn runs lets it work in design units: at scale 2, a
            // box of 36 by 32 units fills 72 by 64 px.
            Canvas c(w, h);
            c.Scale(scale, scale);
            fn(c);
            // The canvas ends with this call, so its pixels can be moved out instead of copied.
            return std::move(c.Pixels());
        },
        hash);
}

void Cardboard(Canvas& c, float x, float y, float w, float h) {
    // Shared by the open and the packed box, so both show the same board. The strip from 62 to 98
    // percent of the width suggests a side in shade: for w = 30 it is 10.8 units wide.
    const Color card = Hex(0xe0a95f);
    Toon(c, Path().RoundRect(x, y, w, h, 3), card, 1.8f, 0.12f);
    c.Fill(Path().Rect(x + w * 0.62f, y + 1.5f, w * 0.36f, h - 3), WithAlpha(Hex(0x8a5a2a), 0.14f));
}

// ---- workers --------------------------------------------------------------------------

struct WorkerLook {
    // Colours as 0xRRGGBB, turned into Color in Worker. hair is used for kinds 4 and 5 only: as
    // ponytail and fringe for 4, and as the beard for 5.
    std::uint32_t skin, shirt, overall, hat, hair;
    int hatKind;  // 0 hard hat, 1 cap, 2 beanie, 3 helmet with visor, 4 bandana+ponytail, 5 cap+beard
};

// The index is the number in the sprite names worker0 to worker5. AddScene draws each look twice,
// once per pose.
const WorkerLook kWorkers[6] = {
    {0xffd9b8, 0xffffff, 0x3d7bff, 0xffc53d, 0x6b3e1f, 0},
    {0x9a6440, 0xfff1a0, 0x36b86a, 0xff4a4a, 0x2a1a12, 1},
    {0xe8b088, 0xbfe6ff, 0x8a5ce0, 0xff8a2a, 0xb5592a, 2},
    {0x6a4028, 0xff9ac8, 0xff8a2a, 0x2ec4b6, 0x1a1010, 3},
    {0xffe0c8, 0xd8ffd0, 0x2f4a8a, 0xff6fb5, 0xffb43a, 4},
    {0xc98a5c, 0xdfe6f0, 0xe8403a, 0x36c46b, 0x5a3520, 5},
};

void Arm(Canvas& c, Vec2 shoulder, Vec2 hand, Color sleeve, Color skin) {
    // Two strokes along one line, 11 wide under 7, leave an outline of 2. The hand goes on last
    // and covers the sleeve's lower end.
    c.Stroke(Path().MoveTo(shoulder.x, shoulder.y).LineTo(hand.x, hand.y), OutlineOf(sleeve), 11);
    c.Stroke(Path().MoveTo(shoulder.x, shoulder.y).LineTo(hand.x, hand.y), sleeve, 7);
    Toon(c, Path().Circle(hand.x, hand.y, 4.6f), skin, 1.3f);
}

// Worker in 64 x 96 design units, facing the viewer.
void Worker(Canvas& c, const WorkerLook& k, bool poseB) {
    // Painted from back to front: shadow, legs, shoes, torso, arms, head, face, hat. Later parts
    // hide the joints of earlier ones, so a new part has to go in at the right depth.
    const Color skin = Hex(k.skin), shirt = Hex(k.shirt), over = Hex(k.overall), hat = Hex(k.hat), hair = Hex(k.hair);
    c.Fill(Path().Ellipse(32, 92, 20, 3.5f), WithAlpha(kInk, 0.18f));
    Toon(c, Path().RoundRect(22, 68, 9, 20, 3), Shade(over, -0.1f), 1.6f);
    Toon(c, Path().RoundRect(33, 68, 9, 20, 3), Shade(over, -0.1f), 1.6f);
    Toon(c, Path().RoundRect(19, 85, 13, 7, 3.5f), Hex(0x4a3a3a), 1.4f);
    Toon(c, Path().RoundRect(32, 85, 13, 7, 3.5f), Hex(0x4a3a3a), 1.4f);
    // Arms behind the body in pose A, one raised in pose B.
    const Vec2 ls{20, 46}, rs{44, 46};
    Toon(c, Path().RoundRect(16, 40, 32, 30, 11), shirt, 1.8f, 0.1f);
    Toon(c, Path().RoundRect(19, 50, 26, 24, 6), over, 1.8f);
    Toon(c, Path().RoundRect(23, 46, 18, 14, 3), over, 1.4f);
    c.Line(24, 47, 20, 41, Shade(over, -0.15f), 3);
    c.Line(40, 47, 44, 41, Shade(over, -0.15f), 3);
    for (float x : {25.0f, 39.0f}) c.Fill(Path().Circle(x, 49, 1.6f), Hex(0xffd43b));
    c.Fill(Path().RoundRect(28, 52, 8, 6, 1.5f), Shade(over, -0.2f));
    // The poses differ in the hands alone: the one at the left of the picture goes from (13, 64)
    // up to (8, 34), the other from (51, 64) to (54, 56). The rest must stay the same in both, or
    // the figure would jump when the sprites are swapped.
    if (!poseB) {
        Arm(c, ls, {13, 64}, shirt, skin);
        Arm(c, rs, {51, 64}, shirt, skin);
    } else {
        Arm(c, ls, {8, 34}, shirt, skin);
        Arm(c, rs, {54, 56}, shirt, skin);
    }
    // Head.
    if (k.hatKind == 4) Toon(c, Path().Ellipse(46, 30, 6, 11), hair, 1.4f);
    // The ears go before the head so that its circle covers their inner halves.
    Toon(c, Path().Circle(19, 27, 4), skin, 1.3f);
    Toon(c, Path().Circle(45, 27, 4), skin, 1.3f);
    Toon(c, Path().Circle(32, 25, 14), skin, 1.8f, 0.12f);
    // The beard lies over the face but has to come before the mouth, or it would cover part of the
    // smile.
    if (k.hatKind == 5) {
        Path beard;
        beard.MoveTo(19, 26).QuadTo(20, 42, 32, 42).QuadTo(44, 42, 45, 26).QuadTo(40, 33, 32, 33).QuadTo(24, 33, 19, 26).Close();
        Toon(c, beard, hair, 1.2f);
    }
    Eye(c, 27, 24, 2.2f);
    Eye(c, 37, 24, 2.2f);
    c.Fill(Path().Ellipse(23, 30, 2.8f, 1.8f), WithAlpha(Hex(0xff6a6a), 0.45f));
    c.Fill(Path().Ellipse(41, 30, 2.8f, 1.8f), WithAlpha(Hex(0xff6a6a), 0.45f));
    c.Stroke(Path().MoveTo(28, 31).QuadTo(32, 35, 36, 31), Hex(0x5a2a2a), 1.5f);
    // Hats come last, over the forehead. A kind outside 0 to 5 matches no case and leaves the head
    // bare.
    switch (k.hatKind) {
        case 0: {  // hard hat
            Path h;
            h.MoveTo(17, 20).CubicTo(17, 4, 47, 4, 47, 20).Close();
            Toon(c, h, hat, 1.6f);
            Toon(c, Path().RoundRect(14, 18, 36, 5, 2.5f), Shade(hat, -0.05f), 1.4f);
            c.Fill(Path().RoundRect(29, 7, 6, 12, 2), Shade(hat, 0.35f));
            break;
        }
        // Kind 5 shares this cap; what sets it apart is the beard painted earlier.
        case 1:
        case 5: {  // cap with a brim to the side
            Path h;
            h.MoveTo(18, 20).CubicTo(18, 6, 46, 6, 46, 20).Close();
            Toon(c, h, hat, 1.6f);
            Toon(c, Path().RoundRect(32, 17, 22, 5, 2.5f), Shade(hat, -0.1f), 1.4f);
            Toon(c, Path().Circle(32, 9, 2), Shade(hat, -0.1f), 1);
            break;
        }
        case 2: {  // beanie with pompom
            Toon(c, Path().Circle(32, 5, 4.5f), Hex(0xffffff), 1.3f, 0);
            Path h;
            h.MoveTo(18, 19).CubicTo(18, 4, 46, 4, 46, 19).Close();
            Toon(c, h, hat, 1.6f);
            Toon(c, Path().RoundRect(17, 15, 30, 7, 3), Shade(hat, -0.15f), 1.4f);
            for (int i = 0; i < 5; ++i) c.Line(21 + i * 5.5f, 16, 21 + i * 5.5f, 21, Shade(hat, -0.35f), 1);
            break;
        }
        case 3: {  // round helmet with visor
            Path h;
            h.MoveTo(16, 22).CubicTo(14, 2, 50, 2, 48, 22).Close();
            Toon(c, h, hat, 1.6f);
            c.Fill(Path().RoundRect(20, 16, 24, 4, 2), WithAlpha(Hex(0xbff0ff), 0.9f));
            c.Fill(Path().Star(32, 10, 3.5f, 1.6f, 5), Hex(0xffffff));
            break;
        }
        case 4: {  // hair and bandana
            Path fringe;
            fringe.MoveTo(18, 24).CubicTo(16, 8, 48, 8, 46, 24).QuadTo(40, 16, 32, 17).QuadTo(24, 16, 18, 24).Close();
            Toon(c, fringe, hair, 1.4f);
            Path band;
            band.MoveTo(18, 16).CubicTo(22, 6, 42, 6, 46, 16).LineTo(44, 19).QuadTo(32, 12, 20, 19).Close();
            Toon(c, band, hat, 1.4f);
            // The two inner dots sit 1.5 units higher than the outer ones, to follow the bend of
            // the band.
            for (int i = 0; i < 4; ++i) c.Fill(Path().Circle(24 + i * 5.5f, 13 - (i == 1 || i == 2 ? 1.5f : 0), 1), Hex(0xffffff));
            break;
        }
    }
}

void Manager(Canvas& c) {
    // Keeps the worker's head position and painting order, so both figures fit the same 64 by 96
    // unit picture.
    const Color suit = Hex(0x3a4a7a), skin = Hex(0xffd2b0);
    c.Fill(Path().Ellipse(32, 92, 20, 3.5f), WithAlpha(kInk, 0.18f));
    Toon(c, Path().RoundRect(22, 66, 9, 22, 3), Shade(suit, -0.15f), 1.6f);
    Toon(c, Path().RoundRect(33, 66, 9, 22, 3), Shade(suit, -0.15f), 1.6f);
    Toon(c, Path().RoundRect(19, 86, 13, 6, 3), Hex(0x2a2030), 1.4f);
    Toon(c, Path().RoundRect(32, 86, 13, 6, 3), Hex(0x2a2030), 1.4f);
    Toon(c, Path().RoundRect(15, 40, 34, 32, 10), suit, 1.8f);
    c.Fill(Path().Polygon({{26, 41}, {38, 41}, {32, 56}}), Hex(0xffffff));
    Toon(c, Path().Polygon({{30, 43}, {34, 43}, {35, 54}, {32, 58}, {29, 54}}), Hex(0xff4a4a), 0.9f);
    c.Stroke(Path().MoveTo(25, 41).LineTo(31, 58).MoveTo(39, 41).LineTo(33, 58), Shade(suit, -0.35f), 1.5f);
    // This arm goes before the clipboard and the other one after it, so that the second hand lies
    // on top of the board and appears to hold it.
    Arm(c, {18, 46}, {12, 64}, suit, skin);
    // Clipboard held in front.
    Toon(c, Path().RoundRect(38, 52, 18, 22, 2), Hex(0xb5713d), 1.4f);
    c.Fill(Path().Rect(40, 56, 14, 16), Hex(0xffffff));
    for (int i = 0; i < 4; ++i) c.Line(42, 59 + i * 3.5f, 52, 59 + i * 3.5f, Hex(0x8a94ad), 1);
    Toon(c, Path().RoundRect(43, 50, 8, 4, 1.5f), Hex(0xa0abc4), 1);
    Arm(c, {46, 46}, {46, 64}, suit, skin);
    Toon(c, Path().Circle(19, 27, 4), skin, 1.3f);
    Toon(c, Path().Circle(45, 27, 4), skin, 1.3f);
    Toon(c, Path().Circle(32, 25, 14), skin, 1.8f, 0.12f);
    Path hair;
    hair.MoveTo(18, 24).CubicTo(14, 6, 50, 4, 46, 24).QuadTo(44, 14, 36, 14).QuadTo(26, 18, 18, 24).Close();
    Toon(c, hair, Hex(0x4a3a4a), 1.4f);
    for (float x : {27.0f, 37.0f}) {
        c.Stroke(Path().Circle(x, 24, 4), Hex(0x2b2140), 1.4f);
        c.Fill(Path().Circle(x, 24, 3.3f), WithAlpha(Hex(0xffffff), 0.35f));
        c.Fill(Path().Circle(x, 24, 1.5f), Hex(0x2b2140));
    }
    c.Line(31, 24, 33, 24, Hex(0x2b2140), 1.2f);
    c.Stroke(Path().MoveTo(27, 31).QuadTo(32, 35.5f, 37, 31), Hex(0x5a2a2a), 1.5f);
}

// ---- walls (480 x 150, tileable sideways) -------------------------------------------

void WallShade(Canvas& c) {
    // Both bands fade to alpha 0 towards the middle, so the shade has no visible edge. The six
    // walls call this last, since it has to darken the finished pattern. It does not vary along x,
    // so it adds no seam where copies of a wall meet.
    c.Fill(Path().Rect(0, 0, 480, 26), Paint::Vertical(0, WithAlpha(kInk, 0.28f), 26, WithAlpha(kInk, 0)));
    c.Fill(Path().Rect(0, 128, 480, 22), Paint::Vertical(128, WithAlpha(kInk, 0), 150, WithAlpha(kInk, 0.2f)));
}

void WallBricks(Canvas& c) {
    c.FillAll(Hex(0xd9b8a0));
    Rng r(11);
    for (int row = 0; row < 6; ++row)
        for (int i = -1; i < 8; ++i) {
            // Odd rows shift by 30, half of the brick spacing. Starting at i = -1 fills the gap
            // this leaves at the left: in row 1 that brick spans -28 to 28, and the canvas cuts
            // off the rest. Bricks of 56 by 21 on a grid of 60 by 25 leave joints of 4 px.
            const float x = i * 60.0f + (row % 2) * 30.0f + 2, y = row * 25.0f + 2;
            const Color col = Mix(Hex(0xe46f4f), Hex(0xf08a5a), r.Unit());
            c.Fill(Path().RoundRect(x, y, 56, 21, 4), Paint::Vertical(y, Shade(col, 0.12f), y + 21, Shade(col, -0.1f)));
            c.Fill(Path().RoundRect(x + 4, y + 3, 22, 3, 1.5f), WithAlpha(Hex(0xffffff), 0.25f));
        }
    WallShade(c);
}

void WallTiles(Canvas& c) {
    c.FillAll(Hex(0xe6f1f7));
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 16; ++i) {
            const float x = i * 30.0f + 1.5f, y = row * 30.0f + 1.5f;
            // Checkerboard by the parity of column plus row. Sixteen columns is an even number, so
            // the last column and the first one of the next copy differ, and the pattern goes on
            // across the seam.
            const Color col = (i + row) % 2 ? Hex(0x9fe0e8) : Hex(0xf7fbff);
            c.Fill(Path().RoundRect(x, y, 27, 27, 4), Paint::Vertical(y, Shade(col, 0.2f), y + 27, Shade(col, -0.06f)));
            c.Fill(Path().RoundRect(x + 3, y + 3, 8, 3, 1.5f), WithAlpha(Hex(0xffffff), 0.6f));
        }
    WallShade(c);
}

void WallPlanks(Canvas& c) {
    c.FillAll(Hex(0x8a5230));
    Rng r(5);
    for (int i = 0; i < 12; ++i) {
        // Twelve planks at a spacing of 40 px fill the 480 px. They are 38 px wide, so 2 px of the
        // dark background remain as a gap.
        const float x = i * 40.0f + 1;
        const Color col = Mix(Hex(0xc8864a), Hex(0xdc9c5c), r.Unit());
        c.Fill(Path().Rect(x, 0, 38, 150), Paint::Linear({x, 0}, Shade(col, 0.1f), {x + 38, 0}, Shade(col, -0.08f)));
        for (int g = 0; g < 3; ++g) {
            const float gx = x + 8 + g * 11 + r.Range(-2, 2);
            c.Stroke(Path().MoveTo(gx, 0).CubicTo(gx + 3, 40, gx - 3, 90, gx + 1, 150), WithAlpha(Shade(col, -0.3f), 0.5f), 1.2f);
        }
        const float ky = r.Range(30, 120);
        c.Stroke(Path().Ellipse(x + 19, ky, 4, 7), WithAlpha(Shade(col, -0.35f), 0.6f), 1.4f);
        for (float y : {12.0f, 138.0f}) {
            c.Fill(Path().Circle(x + 19, y, 2.6f), Hex(0x6a6a7a));
            c.Fill(Path().Circle(x + 18.3f, y - 0.7f, 1), Hex(0xd0d0e0));
        }
    }
    WallShade(c);
}

void WallStripes(Canvas& c) {
    c.FillAll(Hex(0xfff3c8));
    // Stripes fill the even columns. The last of the sixteen stays plain, so no two coloured
    // stripes touch where the wall repeats. Their lower ends at 110 lie under the rail that starts
    // at 106.
    for (int i = 0; i < 16; ++i)
        if (i % 2 == 0) c.Fill(Path().Rect(i * 30.0f, 0, 30, 110), Hex(0xffd98a));
    for (int i = 0; i < 16; ++i) c.Fill(Path().Rect(i * 30.0f + 14, 0, 2, 110), WithAlpha(Hex(0xffffff), 0.5f));
    c.Fill(Path().Rect(0, 106, 480, 8), Hex(0x4cb86a));
    c.Fill(Path().Rect(0, 106, 480, 2), Hex(0x8ae0a0));
    c.Fill(Path().Rect(0, 114, 480, 36), Paint::Vertical(114, Hex(0x6fb0e6), 150, Hex(0x4a8ad0)));
    for (int i = 0; i < 8; ++i) c.Stroke(Path().RoundRect(i * 60.0f + 6, 120, 48, 24, 4), WithAlpha(Hex(0xffffff), 0.35f), 2);
    WallShade(c);
}

void WallDots(Canvas& c) {
    c.FillAll(Paint::Vertical(0, Hex(0xffc7df), 150, Hex(0xffb0d0)));
    const std::uint32_t cols[] = {0xffffff, 0xfff39a, 0xa8e8ff};
    for (int row = 0; row < 6; ++row)
        for (int i = -1; i < 13; ++i) {
            const float x = i * 40.0f + (row % 2) * 20.0f + 10, y = row * 25.0f + 12;
            // The + 3 keeps the index from going negative: for i = -1 in row 0 the sum would be
            // -1, and in C++ -1 % 3 is -1, outside the array; with 3 added it is 2. The 480 px
            // hold twelve dots, a multiple of three, so the colours also continue at the seam.
            c.Fill(Path().Circle(x, y, 6), WithAlpha(Hex(cols[(i + row * 2 + 3) % 3]), 0.9f));
            c.Fill(Path().Circle(x - 2, y - 2, 2), WithAlpha(Hex(0xffffff), 0.6f));
        }
    WallShade(c);
}

void WallPanels(Canvas& c) {
    c.FillAll(Hex(0x5e7190));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            // Four panels at 120 px and two rows at 75 px fill the wall. The inset of 3 px on each
            // side leaves dark joints 6 px wide.
            const float x = i * 120.0f + 3, y = row * 75.0f + 3;
            c.Fill(Path().RoundRect(x, y, 114, 69, 6), Paint::Vertical(y, Hex(0xa9bad4), y + 69, Hex(0x8498b8)));
            c.Stroke(Path().RoundRect(x + 8, y + 8, 98, 53, 4), WithAlpha(Hex(0x5e7190), 0.5f), 2);
            c.Fill(Path().Polygon({{x + 10, y + 58}, {x + 50, y + 10}, {x + 66, y + 10}, {x + 26, y + 58}}), WithAlpha(Hex(0xffffff), 0.12f));
            // The offsets put a rivet 5 px in from both edges at the panel's four corners: 109 is
            // 114 - 5, and 64 is 69 - 5.
            for (float rx : {x + 5, x + 109})
                for (float ry : {y + 5, y + 64}) {
                    c.Fill(Path().Circle(rx, ry, 2.4f), Hex(0x4a5a78));
                    c.Fill(Path().Circle(rx - 0.6f, ry - 0.6f, 1), Hex(0xe0e8f4));
                }
        }
    WallShade(c);
}

// ---- boxes, machines, transport -------------------------------------------------------

void OpenBox(Canvas& c) {  // 36 x 32 units
    // The back flap and the dark opening go first, then the front, then the side flaps that hang
    // over its upper edge. Another order would lose the look into the box.
    Path backFlap;
    backFlap.Polygon({{6, 12}, {30, 12}, {26, 3}, {10, 3}});
    Toon(c, backFlap, Hex(0xc98a48), 1.4f, 0.05f);
    c.Fill(Path().Rect(4, 11, 28, 4), Hex(0x7a4a22));
    Cardboard(c, 3, 13, 30, 18);
    Path l, r;
    l.Polygon({{3, 13}, {10, 13}, {4, 22}, {-1, 19}});
    r.Polygon({{26, 13}, {33, 13}, {37, 19}, {32, 22}});
    Toon(c, l, Hex(0xeab56a), 1.2f, 0.1f);
    Toon(c, r, Hex(0xd69a50), 1.2f, 0.1f);
    c.Fill(Path().RoundRect(8, 20, 12, 2, 1), WithAlpha(Hex(0x8a5a2a), 0.4f));
}

void PackedBox(Canvas& c) {  // 36 x 32 units
    // Other pictures place this box with Translate and Scale: the warehouse, the drone, the loaded
    // pallet and the winged box. A change here shows up in them as well.
    Cardboard(c, 3, 8, 30, 22);
    c.Fill(Path().Rect(3.5f, 8.5f, 29, 5), Shade(Hex(0xe0a95f), 0.15f));
    c.Line(3.5f, 13.5f, 32.5f, 13.5f, Shade(Hex(0xe0a95f), -0.3f), 0.8f);
    c.Fill(Path().Rect(15, 8.5f, 6, 21), WithAlpha(Hex(0xf2d9a0), 0.95f));
    c.Fill(Path().Rect(15, 8.5f, 6, 1), WithAlpha(Hex(0xffffff), 0.6f));
    c.Fill(Path().RoundRect(22.5f, 18, 8, 7, 1), Hex(0xffffff));
    c.Line(24, 20.5f, 29, 20.5f, Hex(0x8a94ad), 0.8f);
    c.Line(24, 22.5f, 28, 22.5f, Hex(0x8a94ad), 0.8f);
    c.Fill(Path().Polygon({{6, 19}, {9, 16}, {12, 19}, {10, 19}, {10, 23}, {8, 23}, {8, 19}}), WithAlpha(Hex(0x5a3a1a), 0.6f));
}

void Pallet(Canvas& c, float x, float y, float w) {
    const Color wood = Hex(0xb5713d);
    Toon(c, Path().RoundRect(x, y, w, 3, 1), wood, 1.0f);
    // Spaces three feet, 4 units wide, for the given width: the first starts 1 unit in and the
    // last ends 1 unit before the edge. For w = 40 they start at 1, 18 and 35.
    for (int i = 0; i < 3; ++i) Toon(c, Path().Rect(x + 1 + i * (w - 6) / 2, y + 3, 4, 4), Shade(wood, -0.1f), 1.0f);
    Toon(c, Path().RoundRect(x, y + 7, w, 2.5f, 1), wood, 1.0f);
}

void Coin(Canvas& c) {  // 32 units
    const Color gold = Hex(0xffc21a);
    // The darker disc has its centre 1.5 units lower than the bright face and is half a unit
    // larger, so it shows below as the coin's thickness.
    Toon(c, Path().Circle(16, 17, 14), Shade(gold, -0.2f), 1.6f, 0);
    c.Fill(Path().Circle(16, 15.5f, 13.5f), Paint::Vertical(2, Hex(0xffe680), 29, Hex(0xffb000)));
    c.Stroke(Path().Circle(16, 15.5f, 10), Shade(gold, -0.25f), 1.4f);
    Toon(c, Path().Star(16, 16, 6.5f, 2.9f, 5), Hex(0xffe680), 0.9f);
    Gloss(c, 11, 9, 4, 2, 0.7f, -0.6f);
}

void Gem(Canvas& c) {  // 32 units
    Path g;
    g.Polygon({{9, 5}, {23, 5}, {30, 13}, {16, 29}, {2, 13}});
    Toon(c, g, Hex(0x35d6ff), 1.5f);
    c.Fill(Path().Polygon({{9, 5}, {23, 5}, {20, 13}, {12, 13}}), Hex(0xa8f0ff));
    c.Fill(Path().Polygon({{2, 13}, {12, 13}, {16, 29}}), Hex(0x2ab0e8));
    c.Fill(Path().Polygon({{30, 13}, {20, 13}, {16, 29}}), Hex(0x1a8ad0));
    c.Fill(Path().Polygon({{12, 13}, {20, 13}, {16, 29}}), Hex(0x5ae0ff));
    // The facets share the gem's corner points and paint over the inner half of the first outline,
    // so the outline is stroked again.
    c.Stroke(g, OutlineOf(Hex(0x35d6ff)), 1.5f);
    Gloss(c, 13, 8, 3, 1.3f, 0.9f);
}

void Cloud(Canvas& c, int kind) {
    // Entries are x, y and radius. kind must be 0, 1 or 2: for other values the list stays empty,
    // maxX stays 0 and the base would get a negative width.
    std::vector<std::array<float, 3>> blobs;
    if (kind == 0) blobs = {{30, 40, 18}, {52, 30, 22}, {76, 36, 18}, {92, 44, 12}, {14, 46, 10}};
    if (kind == 1) blobs = {{24, 34, 14}, {42, 26, 16}, {62, 32, 14}, {12, 40, 9}, {76, 40, 9}};
    if (kind == 2) blobs = {{20, 34, 12}, {38, 24, 16}, {60, 20, 18}, {84, 28, 15}, {102, 34, 10}, {50, 36, 14}};
    Path p;
    float maxX = 0;
    for (auto& b : blobs) {
        p.Circle(b[0], b[1], b[2]);
        // Finds the right edge of the blobs, so that the flat base can end 4 units before it: kind
        // 0 gives 92 + 12 = 104, and the base runs from 6 to 100.
        maxX = std::max(maxX, b[0] + b[2]);
    }
    Path base;
    base.RoundRect(6, 30, maxX - 10, 20, 10);
    // The base joins the circles in one path, so the outline runs round the cloud as a whole and
    // the fill hides the parts inside.
    p.RoundRect(6, 30, maxX - 10, 20, 10);
    c.Stroke(p, WithAlpha(Hex(0xb8d4ee), 0.9f), 3);
    c.Fill(p, Paint::Vertical(6, Hex(0xffffff), 50, Hex(0xdcebfa)));
    Gloss(c, 44, 20, 8, 3, 0.8f, -0.3f);
}

void Wing(Canvas& c, float x, float y, float dir) {
    Path w;
    // (x, y) is the wing's root. dir is -1 or 1 and multiplies the x offsets, so the same feathers
    // point left or right.
    w.MoveTo(x, y).CubicTo(x + dir * 10, y - 18, x + dir * 30, y - 22, x + dir * 40, y - 16)
        .QuadTo(x + dir * 36, y - 12, x + dir * 38, y - 8).QuadTo(x + dir * 30, y - 6, x + dir * 32, y - 1)
        .QuadTo(x + dir * 22, y + 1, x + dir * 22, y + 5).QuadTo(x + dir * 10, y + 6, x, y + 4).Close();
    Toon(c, w, Hex(0xffffff), 1.5f, 0);
    c.Stroke(Path().MoveTo(x + dir * 8, y - 2).QuadTo(x + dir * 20, y - 10, x + dir * 34, y - 12), Hex(0xc8d8ee), 1);
}

void TruckWheel(Canvas& c) {  // 32 units; drawn into "truck" 28 units across (see Art.h)
    Toon(c, Path().Circle(16, 16, 14), Hex(0x3a3f58), 1.6f, 0.15f);
    c.Fill(Path().Circle(16, 16, 7.5f), Paint::Vertical(8, Hex(0xf0f4fa), 24, Hex(0xa0abc4)));
    for (int i = 0; i < 5; ++i) {
        // 1.2566 is 72 degrees, which spaces the five bolts evenly.
        const float a = i * 1.2566f;
        c.Fill(Path().Circle(16 + 4.5f * std::cos(a), 16 + 4.5f * std::sin(a), 1.2f), Hex(0x6a7490));
    }
    c.Fill(Path().Circle(16, 16, 2), Hex(0x5c6a8a));
    c.Stroke(Path().ArcTo(16, 16, 11.5f, -2.6f, -1.4f), WithAlpha(Hex(0xffffff), 0.3f), 1.5f);
}

// Over the truck while it is boosted: both wheels blurred by their spin, dust and speed
// lines trailing behind (the truck drives right). 160 x 90 units like "truck".
void TruckWheelsFast(Canvas& c) {
    // The wheel centres (30, 72) and (132, 72) repeat those in Truck, so the two must change
    // together. The disc of 13.5 covers the tyre there, which is 14 * 0.875 = 12.25 units in
    // radius.
    for (float x : {30.0f, 132.0f}) {
        c.Fill(Path().Circle(x, 72, 13.5f), Hex(0x3a3f58));
        c.Fill(Path().Circle(x, 72, 8), Paint::Radial({x, 72}, 8, Hex(0xdfe6f2), Hex(0x8a94ae)));
        for (int i = 0; i < 3; ++i) {
            // The arcs start a third of a turn apart and span 1.2 of the 2.09 radians between
            // starts, so gaps remain and they read as streaks.
            const float a0 = i * 2.0944f + 0.4f;
            c.Stroke(Path().ArcTo(x, 72, 11, a0, a0 + 1.2f), WithAlpha(Hex(0xffffff), 0.55f), 1.6f);
            c.Stroke(Path().ArcTo(x, 72, 5, a0 + 1, a0 + 2), WithAlpha(Hex(0x5c6a8a), 0.8f), 1.4f);
        }
        c.Fill(Path().Circle(x, 72, 2), Hex(0x5c6a8a));
        // Dust trails to the left: each puff is 6.5 units further back, 2.5 higher, smaller and
        // fainter than the one before, with alphas of 0.7, 0.52 and 0.34.
        for (int i = 0; i < 3; ++i) c.Fill(Path().Circle(x - 16 - i * 6.5f, 82 - i * 2.5f, 3.2f - i * 0.7f), WithAlpha(Hex(0xd8c8a8), 0.7f - i * 0.18f));
    }
    for (int i = 0; i < 3; ++i) {
        const float y = 24 + i * 14.0f, len = 10 - i * 2.5f;
        c.Line(0.5f, y, 0.5f + len, y, WithAlpha(Hex(0xffffff), 0.9f), 2.4f);
    }
}

void Truck(Canvas& c) {  // 160 x 90 units, cab on the right
    const Color body = Hex(0xff6a3a), cargo = Hex(0xfafcff);
    c.Fill(Path().Ellipse(80, 84, 74, 5), WithAlpha(kInk, 0.2f));
    Toon(c, Path().RoundRect(4, 8, 104, 60, 7), cargo, 2.2f, 0);
    c.Fill(Path().RoundRect(8, 12, 96, 10, 4), Hex(0xe8eef8));
    c.Fill(Path().Rect(6, 44, 100, 10), body);
    c.Fill(Path().Rect(6, 54, 100, 4), Hex(0xffc53d));
    Toon(c, Path().RoundRect(36, 22, 32, 22, 3), Hex(0xe0a95f), 1.5f);
    c.Fill(Path().Rect(49, 22.7f, 6, 20.6f), Hex(0xf2d9a0));
    Path cab;
    cab.MoveTo(110, 68).LineTo(110, 22).QuadTo(110, 16, 116, 16).LineTo(136, 16).QuadTo(142, 16, 145, 22)
        .LineTo(154, 42).QuadTo(156, 46, 156, 52).LineTo(156, 64).QuadTo(156, 68, 152, 68).Close();
    Toon(c, cab, body);
    Path win;
    win.MoveTo(118, 22).LineTo(136, 22).QuadTo(139, 22, 141, 26).LineTo(148, 42).LineTo(118, 42).Close();
    c.Fill(win, Paint::Vertical(22, Hex(0xd8f6ff), 42, Hex(0x6ac8f0)));
    c.Fill(Path().Polygon({{122, 42}, {132, 22}, {136, 22}, {126, 42}}), WithAlpha(Hex(0xffffff), 0.45f));
    Toon(c, Path().RoundRect(148, 50, 8, 6, 2), Hex(0xfff275), 1.2f);
    c.Line(118, 50, 126, 50, Shade(body, -0.35f), 2);
    Toon(c, Path().RoundRect(100, 64, 58, 8, 3), Hex(0x5c6a8a), 1.6f);
    Toon(c, Path().RoundRect(2, 64, 30, 6, 3), Hex(0x5c6a8a), 1.4f);
    for (float x : {30.0f, 132.0f}) {
        c.Fill(Path().Ellipse(x, 70, 17, 15), Hex(0x3a3050));
        c.Save();
        // TruckWheel draws about (16, 16) in units of its own. This shift and the scale of 0.875
        // put its centre at (x, 72). Restore belongs inside the loop, or the second wheel would be
        // placed relative to the first.
        c.Translate(x - 14, 58);
        c.Scale(28.0f / 32, 28.0f / 32);
        TruckWheel(c);
        c.Restore();
    }
}

void MachineArt(Canvas& c, bool frameB) {  // 80 x 80 units; output chute on the left
    // Both frames run through the same code, and frameB changes the moving parts alone: smoke,
    // wave, gauge, lamps, lever and gear. The housing must stay identical, or the machine would
    // jump when the frames alternate.
    const Color body = Hex(0x4cb8e8), trim = Hex(0x3a4a7a);
    c.Fill(Path().Ellipse(42, 77, 34, 3), WithAlpha(kInk, 0.2f));
    // Hopper.
    Toon(c, Path().Polygon({{40, 4}, {68, 4}, {62, 18}, {46, 18}}), Hex(0xffc53d), 1.6f);
    c.Fill(Path().Rect(42, 4, 24, 3), Shade(Hex(0xffc53d), -0.3f));
    // Chimney with puff.
    Toon(c, Path().RoundRect(16, 10, 8, 12, 2), Hex(0x8a94ad), 1.4f);
    Toon(c, Path().RoundRect(14, 8, 12, 4, 2), trim, 1.2f);
    if (frameB) {
        // With its outline the puff reaches almost 4 units above y = 0. AddScene moves the machine
        // down by 4 units to make room for it.
        c.Stroke(Path().Circle(26, 2, 4).Circle(32, 0, 3), WithAlpha(Hex(0xb8c8e0), 0.9f), 1.6f);
        c.Fill(Path().Circle(26, 2, 4).Circle(32, 0, 3), Hex(0xffffff));
    }
    Toon(c, Path().RoundRect(8, 18, 66, 54, 8), body);
    c.Fill(Path().RoundRect(10, 20, 62, 8, 4), WithAlpha(Hex(0xffffff), 0.3f));
    // Screen with a progress wave.
    Toon(c, Path().RoundRect(16, 28, 28, 18, 3), trim, 1.4f);
    Path wave;
    for (int i = 0; i <= 24; ++i) {
        // 25 points, one unit apart. Frame B shifts the phase by 1.6, about a quarter of a sine's
        // period, so the wave seems to move. A swing of 4 about 37 stays inside the screen, which
        // spans 28 to 46.
        const float x = 18 + i, y = 37 + 4 * std::sin(i * 0.5f + (frameB ? 1.6f : 0));
        if (i == 0) wave.MoveTo(x, y);
        else wave.LineTo(x, y);
    }
    c.Stroke(wave, Hex(0x6affb0), 1.6f);
    // Gauge.
    Toon(c, Path().Circle(60, 36, 9), Hex(0xf4f7fb), 1.4f, 0);
    // Negative angles point upwards: -2.2 puts the needle at the upper left and -0.4 at the right,
    // slightly raised.
    const float ang = frameB ? -0.4f : -2.2f;
    c.Line(60, 36, 60 + 7 * std::cos(ang), 36 + 7 * std::sin(ang), Hex(0xff4a4a), 1.6f);
    c.Fill(Path().Circle(60, 36, 1.8f), trim);
    // Lights.
    const std::uint32_t on[3] = {0xff4a4a, 0xffd43b, 0x4cd964};
    for (int i = 0; i < 3; ++i) {
        // The first two lamps are lit in frame A and the last two in frame B, so the middle one
        // stays on.
        const bool lit = frameB ? (i != 0) : (i != 2);
        const Color col = lit ? Hex(on[i]) : Shade(Hex(on[i]), -0.55f);
        Toon(c, Path().Circle(52 + i * 7.0f, 54, 2.8f), col, 1);
        if (lit) c.Fill(Path().Circle(51.2f + i * 7.0f, 53.2f, 1), WithAlpha(Hex(0xffffff), 0.8f));
    }
    // Lever.
    c.Line(24, 60, frameB ? 30 : 18, 50, trim, 2.4f);
    Toon(c, Path().Circle(frameB ? 30 : 18, 50, 3), Hex(0xff4a4a), 1.2f);
    Toon(c, Path().RoundRect(16, 58, 16, 6, 2), trim, 1.2f);
    // Output chute on the left.
    Toon(c, Path().Polygon({{0, 60}, {10, 56}, {10, 70}, {0, 70}}), Hex(0x8a94ad), 1.4f);
    // Feet.
    Toon(c, Path().RoundRect(10, 70, 12, 6, 2), trim, 1.2f);
    Toon(c, Path().RoundRect(60, 70, 12, 6, 2), trim, 1.2f);
    // Gear.
    c.Save();
    // Eight teeth are 0.785 radians apart, so a turn of 0.4 is about half a tooth. A whole tooth
    // would look like no movement.
    c.RotateAbout(frameB ? 0.4f : 0.0f, 70, 22);
    Toon(c, Path().Star(70, 22, 7, 5, 8), Hex(0xa0abc4), 1.2f);
    c.Fill(Path().Circle(70, 22, 2), trim);
    c.Restore();
}

void PackerArt(Canvas& c, bool frameB) {  // 64 x 75 units: a press that tapes boxes from above
    const Color body = Hex(0xff8a2a), trim = Hex(0x3a4a7a);
    c.Fill(Path().Ellipse(32, 73, 30, 2.5f), WithAlpha(kInk, 0.2f));
    Toon(c, Path().RoundRect(4, 8, 10, 62, 3), trim, 1.5f);
    Toon(c, Path().RoundRect(50, 8, 10, 62, 3), trim, 1.5f);
    Toon(c, Path().RoundRect(2, 4, 60, 16, 5), body);
    c.Fill(Path().RoundRect(6, 6, 52, 4, 2), WithAlpha(Hex(0xffffff), 0.35f));
    for (int i = 0; i < 5; ++i) {
        const float x = 10 + i * 11.0f;
        c.Fill(Path().Polygon({{x, 12}, {x + 5, 12}, {x + 1, 18}, {x - 4, 18}}), WithAlpha(kInk, 0.25f));
    }
    // How far the press comes down in frame B. Rod and head use the same value, so they stay
    // joined: the rod ends at 32 or 46, 2 units inside the head that starts at 30 or 44.
    const float drop = frameB ? 14 : 0;
    c.Fill(Path().Rect(29, 20, 6, 12 + drop), Hex(0xa0abc4));
    c.Stroke(Path().Rect(29, 20, 6, 12 + drop), OutlineOf(Hex(0xa0abc4)), 1);
    Toon(c, Path().RoundRect(16, 30 + drop, 32, 8, 3), body, 1.5f);
    Toon(c, Path().Circle(32, 34 + drop, 3.5f), Hex(0xf2d9a0), 1.2f);
    Toon(c, Path().RoundRect(0, 66, 64, 6, 2), Hex(0x5c6a8a), 1.4f);
    const std::uint32_t lamp = frameB ? 0x4cd964 : 0xffd43b;
    Toon(c, Path().Circle(9, 40, 2.6f), Hex(lamp), 1);
    Toon(c, Path().Circle(55, 40, 2.6f), Hex(lamp), 1);
    c.Fill(Path().Polygon({{4, 48}, {14, 48}, {14, 52}, {4, 52}}), Hex(0xffd43b));
    c.Fill(Path().Polygon({{50, 48}, {60, 48}, {60, 52}, {50, 52}}), Hex(0xffd43b));
}

void Conveyor(Canvas& c) {  // 128 x 32 px, tileable sideways (period 32)
    // The belt and its rails start 4 px before the canvas and end 4 px after it, so none of their
    // ends shows where copies meet.
    c.Fill(Path().RoundRect(-4, 4, 136, 24, 0), Hex(0x3a3f58));
    c.Fill(Path().Rect(-4, 6, 136, 4), Hex(0x5a6078));
    for (int i = 0; i < 4; ++i) {
        const float x = i * 32.0f + 16;
        c.Fill(Path().Circle(x, 18, 6.5f), Hex(0x8a94ad));
        c.Fill(Path().Circle(x, 18, 4.5f), Paint::Vertical(13, Hex(0xd8dee8), 23, Hex(0x8a94ad)));
        c.Fill(Path().Circle(x, 18, 1.6f), Hex(0x3a3f58));
        for (int k = 0; k < 2; ++k) {
            // Two slats per roller, 16 px apart. A slat reaches 9 px to the right of tx, so the
            // second ends at 29, within its period of 32, and none is cut at the seam.
            const float tx = i * 32.0f + k * 16 + 4;
            c.Fill(Path().Polygon({{tx, 4}, {tx + 6, 4}, {tx + 9, 8}, {tx + 3, 8}}), Hex(0x2a2e40));
        }
    }
    c.Fill(Path().Rect(-4, 2, 136, 3), Hex(0xffc53d));
    c.Fill(Path().Rect(-4, 27, 136, 3), Hex(0xffc53d));
    for (int i = 0; i < 8; ++i) c.Fill(Path().Polygon({{i * 16.0f, 27}, {i * 16.0f + 8, 27}, {i * 16.0f + 5, 30}, {i * 16.0f - 3, 30}}), Hex(0x3a3f58));
}

void Lift(Canvas& c) {  // 96 x 320 px, tileable upwards (period 80)
    c.Fill(Path().Rect(10, 0, 76, 320), Paint::Linear({10, 0}, Hex(0x56607a), {86, 0}, Hex(0x3a4258)));
    for (int i = 0; i < 4; ++i) {
        // Four bays of 80 px fill the 320 px, each with the same cross and bar at the same offsets
        // from y. A new detail has to keep to that period for the shaft to join its copy.
        const float y = i * 80.0f;
        c.Stroke(Path().MoveTo(14, y + 6).LineTo(82, y + 74), WithAlpha(Hex(0x8a94ad), 0.6f), 5);
        c.Stroke(Path().MoveTo(82, y + 6).LineTo(14, y + 74), WithAlpha(Hex(0x8a94ad), 0.6f), 5);
        c.Fill(Path().Rect(10, y, 76, 6), Hex(0x8a94ad));
        c.Fill(Path().Rect(10, y, 76, 2), Hex(0xb8c4d8));
    }
    for (float x : {0.0f, 82.0f}) {
        c.Fill(Path().Rect(x, 0, 14, 320), Paint::Linear({x, 0}, Hex(0xffd45a), {x + 14, 0}, Hex(0xe0a020)));
        c.Fill(Path().Rect(x + 3, 0, 3, 320), WithAlpha(Hex(0xffffff), 0.4f));
        // Bolts sit 20 px apart, four to a bay. Starting at 10 puts the seam midway between two of
        // them.
        for (int i = 0; i < 16; ++i) c.Fill(Path().Circle(x + 7, i * 20.0f + 10, 2), Hex(0xa06a10));
    }
    c.Stroke(Path().MoveTo(48, 0).LineTo(48, 320), Hex(0x2a2e40), 2.4f);
}

void Storage(Canvas& c) {  // 160 x 110 units: a little warehouse with an open shutter
    c.Fill(Path().Ellipse(80, 106, 78, 4), WithAlpha(kInk, 0.2f));
    Toon(c, Path().RoundRect(6, 26, 148, 78, 4), Hex(0xe8d2b0), 2.2f, 0.05f);
    for (int i = 0; i < 9; ++i) c.Line(10, 34 + i * 8.0f, 150, 34 + i * 8.0f, WithAlpha(Hex(0xb89a70), 0.5f), 1);
    Path roof;
    roof.Polygon({{0, 30}, {20, 6}, {140, 6}, {160, 30}});
    Toon(c, roof, Hex(0x3da8e0));
    for (int i = 0; i < 11; ++i) c.Line(20 + i * 12.0f, 8, 14 + i * 13.2f, 28, Shade(Hex(0x3da8e0), -0.2f), 1.5f);
    // Doorway with boxes inside and a half-raised shutter.
    Toon(c, Path().Rect(30, 46, 100, 58), Hex(0x4a3a4a), 1.6f, 0);
    // PackedBox draws about its own origin, so Translate sets the place and Restore undoes it
    // before the next box. The boxes start at 36, 66 and 96; the two above, at 51 and 81, stand
    // midway between them.
    for (int i = 0; i < 3; ++i) {
        c.Save();
        c.Translate(36 + i * 30.0f, 78);
        PackedBox(c);
        c.Restore();
    }
    c.Save();
    c.Translate(51, 54);
    PackedBox(c);
    c.Restore();
    c.Save();
    c.Translate(81, 54);
    PackedBox(c);
    c.Restore();
    Toon(c, Path().Rect(30, 46, 100, 14), Hex(0xb8c4d8), 1.4f, 0.1f);
    for (int i = 1; i < 4; ++i) c.Line(31, 46 + i * 3.5f, 129, 46 + i * 3.5f, Hex(0x8a94ad), 1);
    // Sign.
    Toon(c, Path().RoundRect(56, 30, 48, 12, 4), Hex(0xffc53d), 1.5f);
    Toon(c, Path().Star(80, 36, 4.5f, 2, 5), Hex(0xff6a3a), 0.8f);
    c.Line(64, 36, 72, 36, Hex(0xa06a10), 2);
    c.Line(88, 36, 96, 36, Hex(0xa06a10), 2);
    for (float x : {10.0f, 136.0f}) {
        Toon(c, Path().RoundRect(x, 60, 14, 12, 2), Hex(0x9fe0ff), 1.4f, 0.3f);
        c.Line(x + 7, 60, x + 7, 72, Hex(0x5c6a8a), 1);
    }
}

void Drone(Canvas& c) {  // 64 x 48 units
    const Color body = Hex(0xff5a8a);
    for (float x : {12.0f, 52.0f}) {
        c.Line(x, 14, x, 20, Hex(0x5c6a8a), 2);
        c.Fill(Path().Ellipse(x, 11, 12, 2.5f), WithAlpha(Hex(0xdfe6f0), 0.85f));
        c.Stroke(Path().Ellipse(x, 11, 12, 2.5f), WithAlpha(Hex(0x8a94ad), 0.8f), 0.8f);
        Toon(c, Path().Circle(x, 11, 2), Hex(0x5c6a8a), 0.8f);
    }
    c.Line(12, 20, 52, 20, Hex(0x5c6a8a), 3);
    Toon(c, Path().RoundRect(18, 14, 28, 16, 8), body, 1.6f);
    c.Fill(Path().RoundRect(24, 17, 16, 7, 3.5f), Paint::Vertical(17, Hex(0xd8f6ff), 24, Hex(0x6ac8f0)));
    Gloss(c, 26, 18, 3, 1.2f, 0.8f);
    c.Line(26, 30, 24, 36, Hex(0x5c6a8a), 1.8f);
    c.Line(38, 30, 40, 36, Hex(0x5c6a8a), 1.8f);
    c.Save();
    c.Translate(18, 30);
    // Unequal factors squash the package so that it fits under the drone: its 36 units of width
    // become about 28, the width of the body.
    c.Scale(0.78f, 0.6f);
    PackedBox(c);
    c.Restore();
}

// ---- UI -------------------------------------------------------------------------------

// A chunky game button: coloured face over a darker lip, with a gloss band.
void ButtonFace(Canvas& c, float w, float h, Color face, bool pressed) {
    // Pressing swaps the two numbers, so lip and top add up to 8 either way and the face keeps its
    // height. For h = 96 the face is 84 tall and spans 2 to 86, or 6 to 90 when pressed, while the
    // button's foot stays at 92. The corner radius is capped: 96 * 0.36 would be 34.56, so 20
    // applies.
    const float lip = pressed ? 2 : 6, top = pressed ? 6 : 2, r = std::min(h * 0.36f, 20.0f);
    const Color edge = OutlineOf(face);
    c.Fill(Path().RoundRect(2, top + lip, w - 4, h - top - lip - 2, r), WithAlpha(kInk, 0.25f));
    c.Fill(Path().RoundRect(2, top, w - 4, h - top - 4, r), Shade(face, -0.3f));
    c.Stroke(Path().RoundRect(2, top, w - 4, h - top - 4, r), edge, 3);
    // The height of the bright face: the button's body less the lip that stays visible below it.
    const float fh = h - top - 4 - lip;
    c.Fill(Path().RoundRect(3.5f, top + 1.5f, w - 7, fh - 1.5f, r - 1), Paint::Vertical(top, Shade(face, 0.25f), top + fh, Shade(face, -0.05f)));
    c.Fill(Path().RoundRect(10, top + 5, w - 20, fh * 0.36f, r * 0.6f), WithAlpha(Hex(0xffffff), 0.35f));
}

void Icon(Canvas& c, const std::string& kind);

void Panel(Canvas& c) {  // 128 units, 9-slice: corners 32 units, plain centre
    // Nested rounded rectangles, from the shadow to the cream centre. For the slicing, their
    // curves must end within 32 units of the edges; the innermost corner does so at 12.5 + 15 =
    // 27.5. Larger insets or radii would put curves into the parts that get stretched.
    c.Fill(Path().RoundRect(2, 5, 124, 121, 24), WithAlpha(kInk, 0.3f));
    c.Fill(Path().RoundRect(2, 2, 124, 120, 24), Hex(0x3a4a7a));
    c.Fill(Path().RoundRect(5, 5, 118, 114, 21), Paint::Vertical(5, Hex(0x6a8ad8), 119, Hex(0x4a66b8)));
    c.Fill(Path().RoundRect(11, 11, 106, 102, 16), Hex(0x3a4a7a));
    c.Fill(Path().RoundRect(12.5f, 12.5f, 103, 99, 15), Hex(0xfff7e6));
}

void PanelHeader(Canvas& c) {  // 200 x 40 units ribbon
    const Color red = Hex(0xff6a3a);
    for (float s : {-1.0f, 1.0f}) {
        // x is the outer edge of a tail, and multiplying by s makes both tails run inwards: the
        // left one spans 4 to 30 with its notch at 12, the right one 170 to 196 with its notch at
        // 188.
        const float x = s < 0 ? 4 : 196;
        Path tail;
        tail.Polygon({{x, 14}, {x + s * -26, 14}, {x + s * -26, 36}, {x, 36}, {x + s * -8, 25}});
        Toon(c, tail, Shade(red, -0.2f), 1.6f);
    }
    Toon(c, Path().RoundRect(18, 6, 164, 26, 6), red, 1.8f);
    c.Fill(Path().RoundRect(24, 9, 152, 7, 3.5f), WithAlpha(Hex(0xffffff), 0.3f));
    // The dark triangles look like the fold where the ribbon turns back to its tails. They hang
    // from the band's lower corners at x = 18 and 182 and must move with them.
    c.Fill(Path().Polygon({{18, 32}, {30, 32}, {30, 37}}), Shade(red, -0.5f));
    c.Fill(Path().Polygon({{182, 32}, {170, 32}, {170, 37}}), Shade(red, -0.5f));
}

void Check(Canvas& c, float x, float y, float s, Color col) {
    Path t;
    // s scales the points and the widths alike, so the tick keeps its proportions: 9 under 5.5
    // leaves an outline of 1.75 times s on each side.
    t.MoveTo(x - 10 * s, y).LineTo(x - 3 * s, y + 7 * s).LineTo(x + 11 * s, y - 8 * s);
    c.Stroke(t, OutlineOf(col), 9 * s);
    c.Stroke(t, col, 5.5f * s);
}

void Cross(Canvas& c, float x, float y, float s, Color col, float width = 5) {
    // Here s is half the cross's size in units, not a factor as in Check, and the width does not
    // follow it. There is no outline: callers who want one draw the cross twice, first wider and
    // darker.
    c.Stroke(Path().MoveTo(x - s, y - s).LineTo(x + s, y + s).MoveTo(x + s, y - s).LineTo(x - s, y + s), col, width);
}

void Speaker(Canvas& c) {
    Path sp;
    sp.Polygon({{6, 13}, {12, 13}, {20, 6}, {20, 26}, {12, 19}, {6, 19}});
    Toon(c, sp, Hex(0xffffff), 1.4f, 0);
}

void Note(Canvas& c) {
    // Both stems and the beam are one open line, up from the left note, across and down to the
    // right one. The polygon at the end thickens the beam below that line.
    c.Stroke(Path().MoveTo(13, 24).LineTo(13, 7).LineTo(25, 4).LineTo(25, 21), OutlineOf(Hex(0xffffff)), 5);
    c.Stroke(Path().MoveTo(13, 24).LineTo(13, 7).LineTo(25, 4).LineTo(25, 21), Hex(0xffffff), 2.6f);
    Toon(c, Path().Ellipse(10, 24, 4.5f, 3.5f), Hex(0xffffff), 1, 0);
    Toon(c, Path().Ellipse(22, 21, 4.5f, 3.5f), Hex(0xffffff), 1, 0);
    c.Fill(Path().Polygon({{13, 7}, {25, 4}, {25, 8}, {13, 11}}), Hex(0xffffff));
}

void RoundBadge(Canvas& c, Color col) {  // 32 units disc with a lip
    // The face has its centre at y = 15 and the darker disc beneath it at 16, so 1.8 units of dark
    // show at the bottom and none at the top, like a button's lip. The check, cross and gear in
    // Icon are centred on y = 15 to match the face.
    c.Fill(Path().Circle(16, 17.5f, 14.5f), WithAlpha(kInk, 0.25f));
    c.Fill(Path().Circle(16, 16, 14.5f), OutlineOf(col));
    c.Fill(Path().Circle(16, 16, 13), Shade(col, -0.25f));
    c.Fill(Path().Circle(16, 15, 12.2f), Paint::Vertical(3, Shade(col, 0.3f), 27, Shade(col, -0.05f)));
    Gloss(c, 16, 8.5f, 7.5f, 3.2f, 0.35f);
}

void Gear(Canvas& c, float cx, float cy, float r, Color col) {
    Path g;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // Four points per tooth, 11.25 degrees apart: two at the full radius and two at 0.74 of
        // it. Straight lines between them give the flat tooth and the gap.
        const float a = i * (2 * kPi / (teeth * 4)) - 0.2f;
        const float rr = (i % 4 < 2) ? r : r * 0.74f;
        if (i == 0) g.MoveTo(cx + rr * std::cos(a), cy + rr * std::sin(a));
        else g.LineTo(cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    g.Close();
    // The axle hole: the even-odd rule in the fill leaves it empty, and the stroke outlines it
    // too.
    g.Circle(cx, cy, r * 0.32f);
    c.Stroke(g, OutlineOf(col), 2.4f);
    c.Fill(g, Paint::Vertical(cy - r, Shade(col, 0.2f), cy + r, Shade(col, -0.1f)), FillRule::EvenOdd);
}

void ArrowUp(Canvas& c, float cx, float cy, float s, Color col) {
    Path a;
    // Sized by s about (cx, cy), with the tip 11 s above and the foot 10 s below. In the arrow_up
    // icon, s = 1.25 at 16 gives a height from 2.25 to 28.5, which fits the 32 units.
    a.Polygon({{cx, cy - 11 * s}, {cx + 10 * s, cy}, {cx + 4.5f * s, cy}, {cx + 4.5f * s, cy + 10 * s},
               {cx - 4.5f * s, cy + 10 * s}, {cx - 4.5f * s, cy}, {cx - 10 * s, cy}});
    Toon(c, a, col, 1.4f * s, 0.15f);
}

void Bolt(Canvas& c, float cx, float cy, float s) {
    Path b;
    // Spans 14 by 24 units times s about its centre. A caller can also leave s at 1 and scale the
    // canvas, as the booster icons do.
    b.Polygon({{cx + 2 * s, cy - 12 * s}, {cx - 7 * s, cy + 2 * s}, {cx - 1 * s, cy + 2 * s}, {cx - 3 * s, cy + 12 * s},
               {cx + 7 * s, cy - 2 * s}, {cx + 1 * s, cy - 2 * s}});
    Toon(c, b, Hex(0xffe14a), 1.3f * s, 0.2f);
}

void Hand(Canvas& c) {  // 48 x 55 units, pointing up-left with the index finger
    const Color skin = Hex(0xffe0c8);
    Path h;
    h.MoveTo(16, 4).QuadTo(22, 2, 22, 8).LineTo(22, 24).QuadTo(26, 20, 30, 24).QuadTo(34, 21, 37, 26)
        .QuadTo(42, 24, 43, 30).LineTo(43, 40).CubicTo(43, 48, 36, 52, 28, 52).LineTo(22, 52)
        .CubicTo(14, 52, 8, 44, 6, 38).LineTo(4, 30).QuadTo(6, 26, 10, 30).LineTo(10, 32).LineTo(10, 8).QuadTo(10, 4, 16, 4).Close();
    Toon(c, h, skin, 1.8f, 0.1f);
    // These short creases split the single outline of the hand into fingers.
    c.Stroke(Path().MoveTo(22, 24).LineTo(22, 32), Shade(skin, -0.3f), 1.2f);
    c.Stroke(Path().MoveTo(30, 24).LineTo(30, 32), Shade(skin, -0.3f), 1.2f);
    c.Stroke(Path().MoveTo(37, 27).LineTo(37, 33), Shade(skin, -0.3f), 1.2f);
    c.Fill(Path().RoundRect(12.5f, 6, 7, 5, 2.5f), WithAlpha(Hex(0xffffff), 0.6f));
    // The cuff goes on last to hide the hand's lower edge at y = 52.
    Toon(c, Path().RoundRect(14, 50, 32, 6, 2), Hex(0x3d8bff), 1.4f);
}

void Firework(Canvas& c) {  // 64 units
    const std::uint32_t cols[] = {0xff4a6a, 0xffd43b, 0x4cd9ff, 0x8cff7a, 0xff8a2a, 0xd07aff};
    for (int i = 0; i < 16; ++i) {
        const float a = i * (2 * kPi / 16);
        const float r0 = 8, r1 = i % 2 ? 24 : 30;
        const Color col = Hex(cols[i % 6]);
        // The gradient starts at the burst's centre and not at the ray's own start 8 units out, so
        // a long ray begins with about a quarter of its strength and reaches full colour at its
        // end.
        c.Stroke(Path().MoveTo(32 + r0 * std::cos(a), 32 + r0 * std::sin(a)).LineTo(32 + r1 * std::cos(a), 32 + r1 * std::sin(a)),
                 Paint::Linear({32, 32}, WithAlpha(col, 0.0f), {32 + r1 * std::cos(a), 32 + r1 * std::sin(a)}, col), 2.6f);
        c.Fill(Path().Circle(32 + (r1 + 1) * std::cos(a), 32 + (r1 + 1) * std::sin(a), 2.2f), Shade(col, 0.3f));
    }
    c.Fill(Path().Circle(32, 32, 6), Paint::Radial({32, 32}, 6, Hex(0xffffff), WithAlpha(Hex(0xfff6a0), 0)));
    c.Fill(Path().Star(32, 32, 6, 1.5f, 4), Hex(0xffffff));
}

void Sky(Canvas& c) {  // 540 x 960 px
    c.FillAll(Paint::Vertical(0, Hex(0x4aa8f0), 960, Hex(0xcdeeff)));
    c.Fill(Path().Circle(440, 130, 150), Paint::Radial({440, 130}, 150, WithAlpha(Hex(0xfffbe0), 0.6f), WithAlpha(Hex(0xfffbe0), 0)));
    c.Fill(Path().Circle(440, 130, 44), Paint::Radial({430, 120}, 50, Hex(0xfffde8), Hex(0xffe680)));
    // Distant hills at the bottom.
    Path far, near;
    // The distant hills go first, and the near ones overlap them. Both shapes run down to the
    // canvas foot at 960, so no sky shows beneath.
    far.MoveTo(0, 860).CubicTo(90, 800, 180, 820, 260, 850).CubicTo(340, 800, 450, 790, 540, 840).LineTo(540, 960).LineTo(0, 960).Close();
    c.Fill(far, Paint::Vertical(790, Hex(0xa8dcc8), 960, Hex(0x8ccfb0)));
    near.MoveTo(0, 900).CubicTo(120, 860, 220, 880, 300, 905).CubicTo(380, 870, 470, 870, 540, 895).LineTo(540, 960).LineTo(0, 960).Close();
    c.Fill(near, Paint::Vertical(860, Hex(0x8ad89a), 960, Hex(0x6cc47e)));
}

void Ground(Canvas& c) {  // 540 x 160 px, tileable sideways (period 60)
    c.Fill(Path().Rect(0, 0, 540, 30), Paint::Vertical(0, Hex(0x7ad85a), 30, Hex(0x4cb84a)));
    for (int i = 0; i < 27; ++i) {
        // 27 tufts at 20 px and, below, nine lane marks at 60 px both fill the 540 px exactly. A
        // detail with another spacing would break the join between copies.
        const float x = i * 20.0f + 10;
        c.Fill(Path().MoveTo(x - 6, 4).QuadTo(x, -4, x + 6, 4).Close(), Hex(0x8ae86a));
    }
    c.Fill(Path().Rect(0, 26, 540, 8), Hex(0x3a9a44));
    c.Fill(Path().Rect(0, 34, 540, 16), Hex(0xd0d6e0));
    c.Fill(Path().Rect(0, 34, 540, 3), Hex(0xf0f4fa));
    c.Fill(Path().Rect(0, 50, 540, 110), Paint::Vertical(50, Hex(0x6a7088), 160, Hex(0x545a70)));
    for (int i = 0; i < 9; ++i) c.Fill(Path().RoundRect(i * 60.0f + 12, 100, 36, 6, 3), Hex(0xfff0a0));
    c.Fill(Path().Rect(0, 150, 540, 10), Hex(0x4a5064));
}

void FloorFrame(Canvas& c) {  // 500 x 170 px: slab at the foot, pillars at the sides, hollow centre
    const Color concrete = Hex(0xc8d0dc);
    // Slim pillars leave the floor's sign its room at the right.
    for (float x : {0.0f, 494.0f}) {
        c.Fill(Path().Rect(x, 0, 6, 170), Paint::Linear({x, 0}, Shade(concrete, 0.1f), {x + 6, 0}, Shade(concrete, -0.15f)));
        // Set in by 0.75, half the stroke's width, so that the outer line ends at the canvas edge
        // instead of being cut in half.
        c.Stroke(Path().Rect(x + 0.75f, 0, 4.5f, 170), OutlineOf(concrete), 1.5f);
    }
    c.Fill(Path().Rect(0, 152, 500, 18), Paint::Vertical(152, Hex(0xe6ebf2), 170, Hex(0xa8b2c4)));
    c.Fill(Path().Rect(0, 152, 500, 3), Hex(0xffffff));
    c.Stroke(Path().Rect(0.75f, 152.75f, 498.5f, 16.5f), OutlineOf(concrete), 1.5f);
    for (int i = 0; i < 10; ++i) c.Fill(Path().Rect(i * 50.0f + 20, 160, 10, 4), WithAlpha(Hex(0x8a94ad), 0.6f));
}

void Cover(Canvas& c) {  // 480 x 150 px: a closed roller shutter between hazard bands
    c.FillAll(Hex(0x5a6a8a));
    for (int i = 0; i < 12; ++i) {
        // Twelve slats of 9.5 px take 114 px and so fill the space from 18 to 132 between the two
        // bands. A change to the count or the height needs the other to follow.
        const float y = 18 + i * 9.5f;
        c.Fill(Path().Rect(0, y, 480, 9.5f), Paint::Vertical(y, Hex(0xb4c2da), y + 9.5f, Hex(0x8696b4)));
        c.Fill(Path().Rect(0, y, 480, 1.5f), WithAlpha(Hex(0xffffff), 0.45f));
        c.Fill(Path().Rect(0, y + 8, 480, 1.5f), WithAlpha(Hex(0x3a4a6a), 0.5f));
    }
    c.Fill(Path().Rect(0, 18, 480, 40), Paint::Vertical(18, WithAlpha(kInk, 0.25f), 58, WithAlpha(kInk, 0)));
    for (float y : {0.0f, 132.0f}) {
        // The clip confines FillAll and the stripes to this band of 18 px. The stripes lean 18 px
        // to the right on their way up, so i = -1 is needed at the left corner: that one has its
        // foot at -24 to -12 and its top at -6 to 6.
        c.PushClip(Path().Rect(0, y, 480, 18));
        c.FillAll(Hex(0x2b2140));
        for (int i = -1; i < 21; ++i)
            c.Fill(Path().Polygon({{i * 24.0f, y + 18}, {i * 24.0f + 12, y + 18}, {i * 24.0f + 30, y}, {i * 24.0f + 18, y}}), Hex(0xffc53d));
        c.PopClip();
        c.Fill(Path().Rect(0, y, 480, 2), WithAlpha(Hex(0xffffff), 0.35f));
        c.Fill(Path().Rect(0, y + 16, 480, 2), WithAlpha(kInk, 0.35f));
    }
    c.Fill(Path().RoundRect(150, 42, 180, 66, 18), WithAlpha(Hex(0x2b2140), 0.3f));
    c.Stroke(Path().RoundRect(150, 42, 180, 66, 18), WithAlpha(Hex(0xffffff), 0.35f), 2);
    for (float x : {24.0f, 456.0f}) {
        Toon(c, Path().RoundRect(x - 10, 118, 20, 10, 3), Hex(0x5c6a8a), 1.2f);
    }
}

void Roof(Canvas& c) {  // 500 x 200 px: the tower's roof with its gear, birds in the sky above
    const Color concrete = Hex(0xc8d0dc);
    // Birds far off.
    for (auto [x, y, s] : {std::tuple{70.f, 30.f, 1.f}, {98.f, 46.f, 0.8f}, {300.f, 22.f, 0.9f}, {326.f, 38.f, 0.7f}}) {
        Path bird;
        // s scales the bird about (x, y), and the line width below follows it, so the smaller
        // birds look further away.
        bird.MoveTo(x - 9 * s, y).QuadTo(x - 4 * s, y - 6 * s, x, y + 1 * s).QuadTo(x + 4 * s, y - 6 * s, x + 9 * s, y);
        c.Stroke(bird, WithAlpha(kInk, 0.55f), 2.2f * s);
    }
    // Antenna with a red light.
    c.Line(420, 60, 420, 150, Hex(0x8a94ad), 4);
    c.Line(406, 84, 434, 84, Hex(0x8a94ad), 3);
    c.Line(410, 104, 430, 104, Hex(0x8a94ad), 3);
    c.Fill(Path().Circle(420, 56, 14), Paint::Radial({420, 56}, 14, WithAlpha(Hex(0xff6a5a), 0.6f), WithAlpha(Hex(0xff6a5a), 0)));
    Toon(c, Path().Circle(420, 56, 6), Hex(0xff4a4a), 1.4f);
    // Water tank on legs.
    for (float x : {322.f, 358.f}) c.Line(x, 124, x, 160, Hex(0x6a7088), 4);
    c.Line(322, 140, 358, 150, Hex(0x6a7088), 2);
    Toon(c, Path().RoundRect(306, 82, 68, 46, 10), Hex(0x5aa0e0), 2);
    c.Fill(Path().Polygon({{300, 86}, {340, 64}, {380, 86}}), Hex(0xe05a4a));
    c.Stroke(Path().Polygon({{300, 86}, {340, 64}, {380, 86}}), OutlineOf(Hex(0xe05a4a)), 2);
    Gloss(c, 322, 96, 8, 4, 0.5f);
    // Stair house with a door and a pitched roof.
    Toon(c, Path().Rect(60, 104, 110, 56), Hex(0xf0c080), 2);
    c.Fill(Path().Polygon({{48, 108}, {115, 70}, {182, 108}}), Paint::Vertical(70, Hex(0xe46a50), 108, Hex(0xb84a3a)));
    c.Stroke(Path().Polygon({{48, 108}, {115, 70}, {182, 108}}), OutlineOf(Hex(0xe46a50)), 2.2f);
    Toon(c, Path().RoundRect(100, 122, 30, 38, 4), Hex(0x8a5a3a), 1.6f);
    Toon(c, Path().RoundRect(140, 118, 20, 18, 3), Hex(0xbfe6ff), 1.4f);
    // A flag.
    c.Line(220, 90, 220, 160, Hex(0x6a7088), 3);
    c.Fill(Path().MoveTo(222, 92).QuadTo(240, 86, 258, 96).QuadTo(240, 104, 222, 112).Close(), Hex(0x4cd964));
    c.Stroke(Path().MoveTo(222, 92).QuadTo(240, 86, 258, 96).QuadTo(240, 104, 222, 112).Close(), OutlineOf(Hex(0x4cd964)), 1.5f);
    // The parapet: a slab over the whole width, its rail and pillars' caps.
    c.Fill(Path().Rect(0, 160, 500, 40), Paint::Vertical(160, Hex(0xe6ebf2), 200, Hex(0xa8b2c4)));
    // The slab comes after the buildings, so that it hides the parts of their outlines that hang
    // below y = 160.
    c.Fill(Path().Rect(0, 160, 500, 4), Hex(0xffffff));
    c.Stroke(Path().Rect(0.75f, 160.75f, 498.5f, 38.5f), OutlineOf(concrete), 1.5f);
    for (int i = 0; i < 10; ++i) c.Fill(Path().Rect(i * 50.0f + 18, 176, 14, 14), WithAlpha(Hex(0x8a94ad), 0.55f));
    c.Fill(Path().Rect(0, 196, 500, 4), Hex(0x8a94ad));
}

void Icon(Canvas& c, const std::string& kind) {  // 32-unit icons
    // Picks the drawing by name. The names must match those in AddScene letter for letter, since a
    // name without a branch here leaves the picture empty.
    if (kind == "marker_up") {
        // A gold coin with a green arrow rising out of it: coins enough for an upgrade.
        Toon(c, Path().Circle(13, 19, 11.5f), Hex(0xffc53d), 1.6f);
        c.Fill(Path().Circle(13, 19, 7.5f), Hex(0xffdf7a));
        c.Fill(Path().Star(13, 19, 5.5f, 2.4f, 5), Hex(0xe0a020));
        ArrowUp(c, 22, 13.5f, 0.82f, Hex(0x2ecc55));
    } else if (kind == "scroll_up") {
        // The tower's jump buttons: a dark disc with a white chevron, unlike any marker.
        c.Fill(Path().Circle(16, 17.5f, 14.5f), WithAlpha(kInk, 0.25f));
        c.Fill(Path().Circle(16, 16, 14.5f), Hex(0xffffff));
        c.Fill(Path().Circle(16, 16, 12.8f), Hex(0x3a4a7a));
        Path chev;
        chev.MoveTo(9, 19.5f).LineTo(16, 11.5f).LineTo(23, 19.5f);
        c.Stroke(chev, Hex(0xffffff), 3.6f);
    } else if (kind == "lock") {  // 32 x 40
        // The shackle goes up the left side, round the top from pi to two pi and down the right.
        // Its feet at y = 20 vanish under the lock's body, which starts at 18.
        c.Stroke(Path().MoveTo(8, 20).LineTo(8, 13).ArcTo(16, 13, 8, kPi, 2 * kPi).LineTo(24, 20), OutlineOf(Hex(0xa0abc4)), 7);
        c.Stroke(Path().MoveTo(8, 20).LineTo(8, 13).ArcTo(16, 13, 8, kPi, 2 * kPi).LineTo(24, 20), Hex(0xc8d0dc), 4);
        Toon(c, Path().RoundRect(3, 18, 26, 20, 5), Hex(0xffc53d), 1.6f);
        c.Fill(Path().Circle(16, 26, 3), Hex(0x7a5210));
        c.Fill(Path().Polygon({{14.5f, 27}, {17.5f, 27}, {18.5f, 33}, {13.5f, 33}}), Hex(0x7a5210));
        Gloss(c, 9, 22, 3, 1.5f, 0.6f);
    } else if (kind == "clock") {  // a stopwatch for countdowns
        Toon(c, Path().RoundRect(13, 1, 6, 5, 1.5f), Hex(0xffc53d), 1.2f);
        Toon(c, Path().Circle(16, 18, 12.5f), Hex(0xffc53d), 1.8f);
        c.Fill(Path().Circle(16, 18, 9.5f), Hex(0xfffbe8));
        c.Line(16, 18, 16, 11, kInk, 2.2f);
        c.Line(16, 18, 21, 20, kInk, 2.2f);
        c.Fill(Path().Circle(16, 18, 1.8f), kInk);
    } else if (kind == "tick") {
        RoundBadge(c, Hex(0x4cd964));
        Check(c, 16, 15, 0.75f, Hex(0xffffff));
    } else if (kind == "close") {
        RoundBadge(c, Hex(0xff4a4a));
        Cross(c, 16, 15, 5.5f, OutlineOf(Hex(0xff4a4a)), 7);
        Cross(c, 16, 15, 5.5f, Hex(0xffffff), 4);
    } else if (kind == "video") {
        RoundBadge(c, Hex(0xb04ae0));
        Toon(c, Path().RoundRect(6, 9, 16, 13, 3), Hex(0xffffff), 1.2f, 0);
        Toon(c, Path().Polygon({{22, 13}, {27, 10}, {27, 21}, {22, 18}}), Hex(0xffffff), 1.2f, 0);
        c.Fill(Path().Polygon({{11, 12}, {17, 15.5f}, {11, 19}}), Hex(0xb04ae0));
    } else if (kind == "settings") {
        RoundBadge(c, Hex(0x4a8ad8));
        Gear(c, 16, 15, 9, Hex(0xffffff));
    } else if (kind == "sound_on" || kind == "sound_off") {
        const bool on = kind == "sound_on";
        RoundBadge(c, on ? Hex(0x3da8e0) : Hex(0x9aa5b8));
        // Lifts the speaker, whose middle is at y = 16, to the centre of the badge's face at 15.
        // The shift also holds for the sound waves and the cross drawn after it, so they stay
        // level with the speaker.
        c.Translate(0, -1);
        Speaker(c);
        if (on) {
            c.Stroke(Path().ArcTo(20, 16, 4.5f, -0.8f, 0.8f), Hex(0xffffff), 2);
            c.Stroke(Path().ArcTo(20, 16, 8, -0.8f, 0.8f), Hex(0xffffff), 2);
        } else {
            Cross(c, 25, 16, 3, Hex(0xff4a4a), 2.6f);
        }
    } else if (kind == "music_on" || kind == "music_off") {
        const bool on = kind == "music_on";
        RoundBadge(c, on ? Hex(0xff8a2a) : Hex(0x9aa5b8));
        c.Save();
        c.Translate(-1.5f, 0);
        Note(c);
        c.Restore();
        if (!on) {
            // Drawn after Restore, so the bar uses the badge's coordinates and not the shifted
            // ones of the notes.
            c.Line(7, 26, 25, 5, OutlineOf(Hex(0xff4a4a)), 4.5f);
            c.Line(7, 26, 25, 5, Hex(0xff4a4a), 2.4f);
        }
    } else if (kind == "star") {
        Path s;
        s.Star(16, 17, 15, 7, 5);
        Toon(c, s, Hex(0xffc53d), 1.5f, 0.3f);
        Gloss(c, 12, 12, 3, 1.6f, 0.6f, -0.5f);
    } else if (kind == "arrow_up") {
        ArrowUp(c, 16, 16, 1.25f, Hex(0x4cd964));
        Gloss(c, 16, 7, 3, 1.5f, 0.5f);
    } else if (kind == "boost_speed") {
        RoundBadge(c, Hex(0x3d8bff));
        // The same chevron in two places: one covers x from 6 to 19 and the other 13 to 26, so the
        // pair is centred on 16.
        for (float dx : {-4.0f, 3.0f}) {
            Path chev;
            chev.Polygon({{10 + dx, 8}, {16 + dx, 8}, {23 + dx, 15}, {16 + dx, 22}, {10 + dx, 22}, {17 + dx, 15}});
            Toon(c, chev, Hex(0xffffff), 1, 0);
        }
    } else if (kind == "boost_profit") {
        RoundBadge(c, Hex(0x36c46b));
        for (int i = 0; i < 3; ++i) {
            // The stack grows upwards, at y = 21, 17 and 13. The lowest coin goes first, so each
            // later one overlaps the coin beneath it.
            const float y = 21 - i * 4.0f;
            Toon(c, Path().Ellipse(13, y, 7, 2.6f), Hex(0xffc21a), 0.9f, 0.2f);
        }
        c.Save();
        c.Translate(15, 12);
        // Shift and scale put the bolt's centre (16, 16) at 15 + 6.72 = 21.72 and 12 + 6.72 =
        // 18.72, to the right of the coins.
        c.Scale(0.42f, 0.42f);
        Bolt(c, 16, 16, 1.0f);
        c.Restore();
    } else if (kind == "boost_truck") {
        RoundBadge(c, Hex(0xff8a2a));
        c.Save();
        c.Translate(7, 9);
        // Shrinks the whole picture of 160 by 90 units to about 18 by 10, so the badge follows
        // changes made to Truck.
        c.Scale(0.115f, 0.115f);
        Truck(c);
        c.Restore();
        for (int i = 0; i < 3; ++i) c.Line(3, 12 + i * 3.0f, 6.5f, 12 + i * 3.0f, Hex(0xffffff), 1.3f);
    } else if (kind == "boost_time") {
        RoundBadge(c, Hex(0x8a5cf0));
        Toon(c, Path().Circle(16, 16, 9), Hex(0xffffff), 1.2f, 0);
        for (int i = 0; i < 12; ++i) {
            const float a = i * (kPi / 6);
            const float r0 = i % 3 == 0 ? 6.2f : 7.2f;
            c.Line(16 + r0 * std::cos(a), 16 + r0 * std::sin(a), 16 + 8 * std::cos(a), 16 + 8 * std::sin(a), Hex(0x6a4ac0), 0.9f);
        }
        c.Line(16, 16, 16, 10, kInk, 1.6f);
        c.Line(16, 16, 20.5f, 16, kInk, 1.6f);
        c.Fill(Path().Circle(16, 16, 1.3f), Hex(0xff6a3a));
        c.Save();
        c.Translate(17, 17);
        c.Scale(0.36f, 0.36f);
        Bolt(c, 16, 16, 1.0f);
        c.Restore();
    } else if (kind == "reload") {
        RoundBadge(c, Hex(0x36b8c4));
        // Two arrows chasing each other round a circle.
        for (int k = 0; k < 2; ++k) {
            // An arc covers half a turn less 0.75 radians. That gap makes room for the arrowhead,
            // whose tip lies 4.2 units ahead of the arc's end, or about 0.56 radians at this
            // radius.
            const float a0 = k * kPi + 0.35f, a1 = a0 + kPi - 0.75f;
            c.Stroke(Path().ArcTo(16, 16, 7.5f, a0, a1), OutlineOf(Hex(0xffffff)), 4.4f);
            c.Stroke(Path().ArcTo(16, 16, 7.5f, a0, a1), Hex(0xffffff), 2.4f);
            const float hx = 16 + 7.5f * std::cos(a1), hy = 16 + 7.5f * std::sin(a1);
            const float tx = -std::sin(a1), ty = std::cos(a1);  // along the arc
            const float nx = std::cos(a1), ny = std::sin(a1);   // outwards
            Path head;
            // The tip lies along the tangent for a growing angle, the way the arc was drawn, and
            // the base reaches 3.4 units to either side of the arc's end.
            head.Polygon({{hx + tx * 4.2f, hy + ty * 4.2f}, {hx + nx * 3.4f, hy + ny * 3.4f}, {hx - nx * 3.4f, hy - ny * 3.4f}});
            Toon(c, head, Hex(0xffffff), 1, 0);
        }
    } else if (kind == "button_round") {
        RoundBadge(c, Hex(0xffc53d));
    } else if (kind == "particle") {
        c.Fill(Path().Circle(16, 16, 15), Paint::Radial({16, 16}, 15, Hex(0xffffff), WithAlpha(Hex(0xffffff), 0)));
        c.Fill(Path().Star(16, 16, 14, 2.2f, 4), Hex(0xffffff));
    }
}

void AddScene(const Adder& add) {
    for (int i = 0; i < 6; ++i) {
        // The pixel size is the design size times the scale, here 64 by 96 at 1.5. Change them
        // together, or the drawing is cut off or leaves a margin. i is captured by value because
        // the loop is over by the time the picture is drawn.
        add(Draw("worker" + std::to_string(i), 96, 144, 1.5f, [i](Canvas& c) { Worker(c, kWorkers[i], false); }));
        add(Draw("worker" + std::to_string(i) + "_b", 96, 144, 1.5f, [i](Canvas& c) { Worker(c, kWorkers[i], true); }));
    }
    add(Draw("manager", 96, 144, 1.5f, Manager));
    const std::pair<const char*, void (*)(Canvas&)> walls[6] = {
        {"wall0", WallBricks}, {"wall1", WallTiles},   {"wall2", WallPlanks},
        {"wall3", WallStripes}, {"wall4", WallDots}, {"wall5", WallPanels}};
    for (const auto& [name, fn] : walls) add(Draw(name, 480, 150, 1, fn));
    add(Draw("box", 72, 64, 2, OpenBox));
    add(Draw("box_packed", 72, 64, 2, PackedBox));
    add(Draw("box_lift", 88, 84, 2, [](Canvas& c) {
        // The pallet's top at y = 31 lies just under the box, whose foot is at 30. Moved 4 units
        // right, the 36 unit frame of the box sits in the middle of this 44 unit picture.
        Pallet(c, 2, 31, 40);
        c.Save();
        c.Translate(4, 0);
        PackedBox(c);
        c.Restore();
    }));
    add(Draw("truck", 320, 180, 2, Truck));
    add(Draw("truck_wheel", 64, 64, 2, TruckWheel));
    add(Draw("truck_wheels_fast", 320, 180, 2, TruckWheelsFast));
    // The picture is 84 units high for a machine of 80, and the shift puts the spare 4 units at
    // the top, where the second frame's smoke goes. This frame takes the same shift so that both
    // line up.
    add(Draw("machine", 160, 168, 2, [](Canvas& c) { c.Translate(0, 4); MachineArt(c, false); }));
    add(Draw("machine_b", 160, 168, 2, [](Canvas& c) { c.Translate(0, 4); MachineArt(c, true); }));
    add(Draw("packer", 128, 150, 2, [](Canvas& c) { PackerArt(c, false); }));
    add(Draw("packer_b", 128, 150, 2, [](Canvas& c) { PackerArt(c, true); }));
    add(Draw("conveyor", 128, 32, 1, Conveyor));
    add(Draw("lift", 96, 320, 1, Lift));
    add(Draw("storage", 320, 220, 2, Storage));
    add(Draw("coin", 64, 64, 2, Coin));
    add(Draw("gem", 64, 64, 2, Gem));
    add(Draw("drone", 128, 96, 2, Drone));
    add(Draw("winged_box", 224, 104, 2, [](Canvas& c) {
        // The wings go first so that the box hides their roots at 42 and 70: moved by 38, its
        // sides lie at 41 and 71. Translate has to follow the wings, which are placed in picture
        // units.
        Wing(c, 42, 30, -1);
        Wing(c, 70, 30, 1);
        c.Translate(38, 12);
        PackedBox(c);
    }));
    // At a scale of 2.2, 256 px are about 116 units, which leaves a margin beside this cloud's
    // right edge at 104.
    add(Draw("cloud0", 256, 128, 2.2f, [](Canvas& c) { Cloud(c, 0); }));
    add(Draw("cloud1", 200, 112, 2.2f, [](Canvas& c) { Cloud(c, 1); }));
    add(Draw("cloud2", 280, 124, 2.2f, [](Canvas& c) { Cloud(c, 2); }));

    const std::pair<const char*, std::uint32_t> buttons[4] = {
        {"green", 0x4cd964}, {"grey", 0xa8b2c4}, {"blue", 0x3d9bff}, {"orange", 0xff9a2e}};
    for (const auto& [name, colour] : buttons) {
        const std::uint32_t col = colour;  // a lambda may not capture a structured binding in clang 14
        add(Draw(std::string("button_") + name, 240, 96, 1, [col](Canvas& c) { ButtonFace(c, 240, 96, Hex(col), false); }));
        // Compares as std::string, since == on the char pointers would compare addresses and not
        // text. Of the four colours, just green and grey get a pressed picture here.
        if (std::string(name) == "green" || std::string(name) == "grey")
            add(Draw(std::string("button_") + name + "_pressed", 240, 96, 1, [col = col](Canvas& c) { ButtonFace(c, 240, 96, Hex(col), true); }));
    }
    add(Draw("panel", 256, 256, 2, Panel));
    add(Draw("panel_header", 400, 80, 2, PanelHeader));
    add(Draw("bar_back", 256, 40, 1, [](Canvas& c) {
        c.Fill(Path().RoundRect(1, 1, 254, 38, 19), Hex(0x2b2140));
        c.Fill(Path().RoundRect(4, 4, 248, 32, 16), Paint::Vertical(4, Hex(0x3a3050), 36, Hex(0x5a5070)));
    }));
    add(Draw("bar_fill", 256, 40, 1, [](Canvas& c) {
        // The same rectangle as the inner track of bar_back, so a full bar laid over the back
        // leaves a rim of 3 px. Change the two together.
        c.Fill(Path().RoundRect(4, 4, 248, 32, 16), Paint::Vertical(4, Hex(0xb8f060), 36, Hex(0x4cc43a)));
        c.Fill(Path().RoundRect(12, 8, 232, 9, 4.5f), WithAlpha(Hex(0xffffff), 0.4f));
    }));
    // Rings round a booster's button: the dark track and the fill that runs round it.
    add(Draw("ring_back", 96, 96, 3, [](Canvas& c) {
        c.Stroke(Path().Circle(16, 16, 14), Hex(0x2b2140), 4);
    }));
    add(Draw("ring_fill", 96, 96, 3, [](Canvas& c) {
        // The same circle as ring_back, 2.6 wide instead of 4, so 0.7 units of the dark track show
        // on either side.
        c.Stroke(Path().Circle(16, 16, 14), Hex(0xffd23d), 2.6f);
    }));
    for (const char* n : {"marker_up", "tick", "close", "video", "settings", "sound_on", "sound_off", "music_on",
                          "music_off", "star", "arrow_up", "boost_speed", "boost_profit", "boost_truck", "boost_time", "reload",
                          "button_round", "clock", "scroll_up"}) {
        const std::string name = n;
        const bool small = name == "marker_up";
        // With a start position of 0, rfind can match at the very beginning alone, so this asks
        // whether the name starts with boost.
        const bool big = name.rfind("boost", 0) == 0 || name == "button_round";
        // The icons are laid out on 32 units, so the scale below follows from the pixel size: 1.5
        // for 48 px, 2.25 for 72 and 3 for 96.
        const int px = small ? 48 : (big ? 96 : 72);
        // The lambda copies name, because the loop's own string is gone by the time the icon is
        // drawn.
        add(Draw(name, px, px, px / 32.0f, [name](Canvas& c) { Icon(c, name); }));
    }
    // Needs a call of its own: the lock is 32 by 40 units, and the loop above makes square
    // pictures.
    add(Draw("lock", 64, 80, 2, [](Canvas& c) { Icon(c, "lock"); }));
    add(Draw("particle", 32, 32, 1, [](Canvas& c) { Icon(c, "particle"); }));
    for (bool on : {true, false})
        add(Draw(on ? "toggle_on" : "toggle_off", 120, 64, 2, [on](Canvas& c) {
            const Color col = on ? Hex(0x4cd964) : Hex(0xa8b2c4);
            c.Fill(Path().RoundRect(2, 4, 56, 26, 13), WithAlpha(kInk, 0.25f));
            c.Fill(Path().RoundRect(2, 2, 56, 26, 13), OutlineOf(col));
            // Dark at the top and light at the bottom, the reverse of Toon, so the track looks
            // sunk in.
            c.Fill(Path().RoundRect(4, 4, 52, 22, 11), Paint::Vertical(4, Shade(col, -0.15f), 26, Shade(col, 0.15f)));
            // The knob's two places lie 13 units either side of the track's middle at x = 30.
            const float kx = on ? 43 : 17;
            c.Fill(Path().Circle(kx, 16, 10.5f), WithAlpha(kInk, 0.25f));
            Toon(c, Path().Circle(kx, 15, 10), Hex(0xffffff), 1.2f, 0);
            Gloss(c, kx - 2, 11, 4, 2, 0.9f);
        }));
    add(Draw("hand", 96, 112, 2, Hand));
    add(Draw("sky", 540, 960, 1, Sky));
    add(Draw("ground", 540, 160, 1, Ground));
    add(Draw("floor_frame", 500, 170, 1, FloorFrame));
    add(Draw("cover", 480, 150, 1, Cover));
    add(Draw("roof", 500, 200, 1, Roof));
    add(Draw("firework", 128, 128, 2, Firework));
    // Takes the same add and Draw, so sprites made with them are hashed and stored like those
    // above. It runs last, so a name it shares with an earlier sprite would replace that one.
    AddTutorialArt(add, Draw);
}
engine::SpritePtr DrawProduct(int i) {
    // i must lie in 0 to 39, the range that MakeLibrary passes; it is not checked here.
    const ProductDef& d = kProducts[i];
    // The name is the bare number, so kProducts[7] becomes "7". Rounding up keeps the last part of
    // a pixel: 92 units are 117.76 px and get 118.
    return Draw(std::to_string(i), static_cast<int>(std::ceil(d.w * kProductScale)),
                static_cast<int>(std::ceil(d.h * kProductScale)), kProductScale, d.draw);
}

}  // namespace

// Draw puts this value into the hash of the sprites it makes, which is how a change to the
// drawings can reach hashes that are otherwise built from name, size and scale.
std::uint64_t Revision() { return kArtRevision; }

// Looks the name up without creating an entry, so the library stays unchanged. An unknown name
// gives a null pointer, which callers have to check before use.
engine::SpritePtr Library::Get(const std::string& name) const {
    const auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : it->second;
}

Library MakeLibrary() {
    Library lib;
    // Files a sprite under its own name, and a repeated name overwrites the earlier sprite.
    // s->name is read before the pointer is taken over, since std::move by itself moves nothing.
    // The lambda refers to lib and must not outlive this function.
    auto add = [&lib](engine::SpritePtr s) { lib.sprites[s->name] = std::move(s); };
    for (int i = 0; i < 40; ++i) add(DrawProduct(i));
    AddScene(add);
    return lib;
}

Library DrawLibrary() {
    // Makes a library of its own, apart from the shared one in BuildLibrary, and spends the full
    // drawing time before it returns.
    Library lib = MakeLibrary();
    // Asking for the pixels makes a lazy sprite run its drawing; the returned value is not needed
    // here.
    for (const auto& [name, s] : lib.sprites) s->pixels();
    return lib;
}

const Library& BuildLibrary() {
    // Built on the first call and shared from then on; C++ makes other threads wait while the
    // first one builds it. That step creates the sprites but draws none of them, so it costs far
    // less than DrawLibrary.
    static const Library lib = MakeLibrary();
    return lib;
}

}  // namespace art
