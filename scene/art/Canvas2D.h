#pragma once
// A small software rasteriser over a straight-alpha RGBA8 buffer.
//
// Everything is drawn as a path of straight edges (curves are flattened when they are
// added). Filled paths are scan-converted with kSub sub-scanlines per pixel row and exact
// horizontal span coverage, which gives smooth anti-aliased edges. Paints are solid
// colours or linear/radial gradients, evaluated per pixel in user space. A clip stack
// masks every fill. Colours are straight (not premultiplied) floats in 0..1.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace art {

struct Vec2 {
    float x = 0, y = 0;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB, opaque unless alpha is given.
Color Hex(std::uint32_t rgb, float alpha = 1.0f);
// Mixes towards white (amount > 0) or black (amount < 0).
Color Shade(Color c, float amount);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float alpha);

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color c0, c1;
    Vec2 p0, p1;  // Linear: from p0 (c0) to p1 (c1). Radial: centre p0, radius p1.x.

    Paint() = default;
    Paint(Color c) : c0(c), c1(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(Vec2 from, Color a, Vec2 to, Color b);
    static Paint Vertical(float y0, Color top, float y1, Color bottom);
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
    Color At(Vec2 p) const;
};

// 2x3 affine transform: x' = a*x + c*y + e, y' = b*x + d*y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine Then(const Affine& o) const;  // this, then o
    Affine Inverse() const;
    float Scale() const;  // mean linear scale factor
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotation(float radians);
};

class Path {
public:
    struct Contour {
        std::vector<Vec2> pts;
        bool closed = false;
    };

    Path& MoveTo(float x, float y);
    Path& LineTo(float x, float y);
    Path& QuadTo(float cx, float cy, float x, float y);
    Path& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // Arc on the circle (cx, cy, r) from angle a0 to a1 (radians, y down), joined by a line.
    Path& ArcTo(float cx, float cy, float r, float a0, float a1);
    Path& Close();

    Path& Rect(float x, float y, float w, float h);
    Path& RoundRect(float x, float y, float w, float h, float r);
    Path& Ellipse(float cx, float cy, float rx, float ry);
    Path& Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }
    Path& Polygon(const std::vector<Vec2>& pts);
    // Regular star (points >= 3) or regular polygon when inner == outer.
    Path& Star(float cx, float cy, float outer, float inner, int points, float rotation = 0);
    // Capsule around the segment a-b.
    Path& Capsule(float ax, float ay, float bx, float by, float radius);

    const std::vector<Contour>& Contours() const { return contours_; }
    bool Empty() const { return contours_.empty(); }

private:
    Contour& Current();
    std::vector<Contour> contours_;
};

enum class FillRule { NonZero, EvenOdd };

class Canvas {
public:
    static constexpr int kSub = 5;  // sub-scanlines per pixel row

    Canvas(int width, int height);

    int Width() const { return w_; }
    int Height() const { return h_; }
    std::vector<std::uint8_t>& Pixels() { return px_; }
    const std::vector<std::uint8_t>& Pixels() const { return px_; }
    Color Get(int x, int y) const;

    // Transform applied to every coordinate that follows.
    void Save();
    void Restore();
    void Transform(const Affine& m);  // prepends m (acts in current user space)
    void Translate(float x, float y) { Transform(Affine::Translate(x, y)); }
    void Scale(float sx, float sy) { Transform(Affine::Scaling(sx, sy)); }
    void Rotate(float radians) { Transform(Affine::Rotation(radians)); }
    // Rotation about a point given in user space.
    void RotateAbout(float radians, float x, float y);
    const Affine& Matrix() const { return m_; }

    // Clip stack: each push intersects the clip with a path; Restore() does not pop clips.
    void PushClip(const Path& p, FillRule rule = FillRule::NonZero);
    void PopClip();

    void Fill(const Path& p, const Paint& paint, FillRule rule = FillRule::NonZero, float opacity = 1);
    // Stroke with round joins and caps; width in user units.
    void Stroke(const Path& p, const Paint& paint, float width, float opacity = 1);
    void FillStroke(const Path& p, const Paint& fill, const Paint& stroke, float width);
    void Line(float ax, float ay, float bx, float by, const Paint& paint, float width) {
        Stroke(Path().MoveTo(ax, ay).LineTo(bx, by), paint, width);
    }
    // Whole-canvas fill (respects the clip).
    void FillAll(const Paint& paint);

    // Source-over of one colour with the given coverage at a device pixel.
    void Blend(int x, int y, Color c, float coverage);

    engine::SpritePtr ToSprite(const std::string& name) const;

private:
    // Calls fn(x, y, coverage) for every device pixel the path touches.
    template <class Fn>
    void Rasterize(const Path& p, FillRule rule, Fn&& fn) const;

    int w_, h_;
    std::vector<std::uint8_t> px_;
    Affine m_;
    std::vector<Affine> saved_;
    std::vector<std::vector<float>> clips_;  // coverage masks, innermost last
};

}  // namespace art
