/*
 * Turns paths into anti-aliased pixels. Path methods append flattened points in user space;
 * Canvas::Fill sends them through the current matrix to Rasterize, which works out how much of a
 * pixel is covered, and that coverage is scaled by the top clip mask and composited by Blend.
 * Stroke takes the same route after building its outline as a new path, and PushClip uses the same
 * rasteriser to fill a mask instead of pixels. The matrix stack and the clip stack are
 * independent; paths and clips are placed by the matrix in force at the time of the call.
 */
#include "scene/art/Canvas2D.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Shoelace sum. The square (0,0), (1,0), (1,1), (0,1) gives +1, so with y pointing down a positive
// area means clockwise on screen.
float SignedArea(const std::vector<Vec2>& p) {
    float s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5f;
}

// Adds a closed contour to the path, turned so that its signed area is positive; used
// to build strokes as a nonzero union of pieces.
void AddPositive(Path& path, std::vector<Vec2> pts) {
    if (pts.size() < 3) return;
    const float area = SignedArea(pts);
    // A sliver without area has no reliable direction and would cover nothing, so it is dropped.
    if (std::fabs(area) < 1e-7f) return;
    // Overlapping pieces must wind the same way: +1 and -1 would add up to 0 under the nonzero
    // rule and leave a hole in the stroke.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    path.Polygon(pts);
}

std::vector<Vec2> CirclePoints(Vec2 c, float r) {
    // One vertex per 1.5 units of circumference, within 8 to 96: r = 12 gives 50.3, rounded up to
    // 51.
    const int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * r / 1.5f)), 8, 96);
    std::vector<Vec2> pts(n);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        pts[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    return pts;
}

// Adding 0.5 makes the cast round to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

// ---- colours and paints ---------------------------------------------------------------

Color Hex(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float amount) {
    // The target carries the colour's own alpha, so shading never changes opacity. A channel of
    // 0.4 becomes 0.55 with amount 0.25 and 0.3 with -0.25.
    const Color target = amount > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Mix(c, target, std::fabs(amount));
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Paint Paint::Linear(Vec2 from, Color a, Vec2 to, Color b) {
    Paint p;
    p.kind = Kind::Linear;
    p.c0 = a;
    p.c1 = b;
    p.p0 = from;
    p.p1 = to;
    return p;
}

Paint Paint::Vertical(float y0, Color top, float y1, Color bottom) {
    return Linear({0, y0}, top, {0, y1}, bottom);
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
    Paint p;
    p.kind = Kind::Radial;
    p.c0 = inner;
    p.c1 = outer;
    p.p0 = centre;
    p.p1 = {radius, 0};
    return p;
}

Color Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return c0;
        case Kind::Linear: {
            const float dx = p1.x - p0.x, dy = p1.y - p0.y;
            const float len2 = dx * dx + dy * dy;
            // Projects the point onto the gradient axis: from y = 0 to y = 10, a point at y = 2.5
            // gives 25 / 100 = 0.25. Coinciding ends give 0, hence c0 everywhere; points beyond
            // the ends are clamped to the end colours below.
            const float t = len2 > 0 ? ((p.x - p0.x) * dx + (p.y - p0.y) * dy) / len2 : 0;
            return Mix(c0, c1, Clamp01(t));
        }
        case Kind::Radial: {
            const float d = std::hypot(p.x - p0.x, p.y - p0.y);
            // A radius of zero or less counts as fully outside and yields c1.
            return Mix(c0, c1, Clamp01(p1.x > 0 ? d / p1.x : 1));
        }
    }
    return c0;
}

// ---- transforms -----------------------------------------------------------------------

Affine Affine::Then(const Affine& o) const {
    // Matrix product with o on the left, so order matters: Scaling(2, 2) then Translate(10, 0)
    // maps x to 2x + 10, while the reverse order gives 2x + 20.
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    // A matrix that flattens the plane has no inverse; the identity is returned instead of
    // dividing by almost zero.
    if (std::fabs(det) < 1e-12f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

// The determinant is the area factor, so its root is the geometric mean: scaling by 2 and 8 gives
// 4. fabs lets mirrored matrices work too.
float Affine::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

Affine Affine::Rotation(float r) {
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// ---- paths ----------------------------------------------------------------------------

Path::Contour& Path::Current() {
    // Drawing after Close() begins a new contour at the next point added, not at the closed
    // contour's start.
    if (contours_.empty() || contours_.back().closed) contours_.push_back({});
    return contours_.back();
}

Path& Path::MoveTo(float x, float y) {
    contours_.push_back({{{x, y}}, false});
    return *this;
}

Path& Path::LineTo(float x, float y) {
    Current().pts.push_back({x, y});
    return *this;
}

Path& Path::QuadTo(float cx, float cy, float x, float y) {
    Contour& c = Current();
    // A copy, not a reference, because the push_back calls below may move the points. Without a
    // current point the control point stands in for the start.
    const Vec2 p0 = c.pts.empty() ? Vec2{cx, cy} : c.pts.back();
    const float len = std::hypot(cx - p0.x, cy - p0.y) + std::hypot(x - cx, y - cy);
    // About one segment per two units of control polygon length, which is never shorter than the
    // curve. This is measured in user units, before the canvas matrix is applied.
    const int n = std::clamp(static_cast<int>(len / 2), 4, 48);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        c.pts.push_back({u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y});
    }
    return *this;
}

Path& Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    Contour& c = Current();
    const Vec2 p0 = c.pts.empty() ? Vec2{c1x, c1y} : c.pts.back();
    const float len = std::hypot(c1x - p0.x, c1y - p0.y) + std::hypot(c2x - c1x, c2y - c1y) +
                      std::hypot(x - c2x, y - c2y);
    const int n = std::clamp(static_cast<int>(len / 2), 4, 64);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1 - t;
        const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        c.pts.push_back({w0 * p0.x + w1 * c1x + w2 * c2x + w3 * x, w0 * p0.y + w1 * c1y + w2 * c2y + w3 * y});
    }
    return *this;
}

Path& Path::ArcTo(float cx, float cy, float r, float a0, float a1) {
    Contour& c = Current();
    const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(a1 - a0) * r / 2)), 2, 160);
    // Unlike the curves, this includes i = 0: the arc's own start is added, and the step from the
    // previous point to it becomes the joining line. RoundRect and Capsule get their straight
    // sides this way.
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + (a1 - a0) * i / n;
        c.pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return *this;
}

Path& Path::Close() {
    if (!contours_.empty()) contours_.back().closed = true;
    return *this;
}

Path& Path::Rect(float x, float y, float w, float h) {
    return Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::RoundRect(float x, float y, float w, float h, float r) {
    // The radius is capped at half the shorter side, so 100 x 40 with r = 30 uses 20 and ends up
    // as a pill.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0) return Rect(x, y, w, h);
    // A fresh contour keeps ArcTo from appending to one the caller left open.
    contours_.push_back({});
    ArcTo(x + w - r, y + r, r, -kPi / 2, 0);
    ArcTo(x + w - r, y + h - r, r, 0, kPi / 2);
    ArcTo(x + r, y + h - r, r, kPi / 2, kPi);
    ArcTo(x + r, y + r, r, kPi, 1.5f * kPi);
    return Close();
}

Path& Path::Ellipse(float cx, float cy, float rx, float ry) {
    const float r = std::max(rx, ry);
    // The larger radius sets the vertex count, so the long side of a flat ellipse stays smooth; a
    // radius of 20 gives 63 points.
    const int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * r / 2)), 12, 200);
    Contour c;
    c.closed = true;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        c.pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    contours_.push_back(std::move(c));
    return *this;
}

Path& Path::Polygon(const std::vector<Vec2>& pts) {
    contours_.push_back({pts, true});
    return *this;
}

Path& Path::Star(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    const bool plain = inner == outer;
    const int n = plain ? points : points * 2;
    for (int i = 0; i < n; ++i) {
        // The quarter turn back puts the first tip straight up. Even steps use the outer radius
        // and odd ones the inner, so a five-pointed star has ten vertices.
        const float a = rotation - kPi / 2 + 2 * kPi * i / n;
        const float r = (plain || i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(pts);
}

Path& Path::Capsule(float ax, float ay, float bx, float by, float radius) {
    // When both ends coincide the angle is 0 and the two half circles form a full circle.
    const float ang = std::atan2(by - ay, bx - ax);
    contours_.push_back({});
    ArcTo(bx, by, radius, ang - kPi / 2, ang + kPi / 2);
    ArcTo(ax, ay, radius, ang + kPi / 2, ang + 1.5f * kPi);
    return Close();
}

// ---- canvas ---------------------------------------------------------------------------

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0) {}

Color Canvas::Get(int x, int y) const {
    const std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Canvas::Save() { saved_.push_back(m_); }

void Canvas::Restore() {
    // A Restore without a matching Save leaves the matrix as it is.
    if (saved_.empty()) return;
    m_ = saved_.back();
    saved_.pop_back();
}

// The new matrix acts on points before the old one: after Translate(10, 0) and Scale(2, 2), x = 3
// becomes 6 and then 16.
void Canvas::Transform(const Affine& m) { m_ = m.Then(m_); }

void Canvas::RotateAbout(float radians, float x, float y) {
    // The calls act on points in reverse order: the last one moves the pivot to the origin, then
    // comes the turn, then the move back.
    Translate(x, y);
    Rotate(radians);
    Translate(-x, -y);
}

// Scan conversion with an active edge list. Edges are gathered in device space and sorted by their
// top; for every sub-scanline the sorted crossings are turned into spans, whose widths add up in
// acc until the pixel row is complete and is handed to fn.
template <class Fn>
void Canvas::Rasterize(const Path& p, FillRule rule, Fn&& fn) const {
    struct Edge {
        float x0, y0, y1, dxdy;
        int dir;
    };
    std::vector<Edge> edges;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const auto& c : p.Contours()) {
        const std::size_t n = c.pts.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            Vec2 a = m_.Apply(c.pts[i]);
            // The index wraps, so an open contour is filled as though it were closed.
            Vec2 b = m_.Apply(c.pts[(i + 1) % n]);
            minX = std::min(minX, a.x);
            maxX = std::max(maxX, a.x);
            minY = std::min(minY, a.y);
            maxY = std::max(maxY, a.y);
            // A horizontal edge never crosses a sample row and would divide by zero in the slope;
            // its points have already counted towards the bounds.
            if (a.y == b.y) continue;
            int dir = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                dir = -1;
            }
            edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
        }
    }
    // Must come before the casts below: with no points the bounds are still +-1e30, which does not
    // fit in an int.
    if (edges.empty()) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(w_ - 1, static_cast<int>(std::floor(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;

    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<const Edge*> active;
    std::vector<std::pair<float, int>> xs;
    std::vector<float> acc(static_cast<std::size_t>(x1 - x0 + 2), 0.0f);
    std::size_t next = 0;
    const float w = 1.0f / kSub;

    // Adds one sub-scanline's span, splitting it at pixel borders. With w = 0.2, the span 2.25 to
    // 4.5 gives pixel 2 0.15, pixel 3 0.2 and pixel 4 0.1.
    auto addSpan = [&](float a, float b) {
        a = std::max(a, static_cast<float>(x0));
        b = std::min(b, static_cast<float>(x1 + 1));
        if (b <= a) return;
        const int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (ia == ib) {
            acc[ia - x0] += (b - a) * w;
            return;
        }
        acc[ia - x0] += (ia + 1 - a) * w;
        for (int i = ia + 1; i < ib; ++i) acc[i - x0] += w;
        // A span clipped at the right edge ends exactly at x1 + 1, where nothing is left to add.
        if (ib <= x1) acc[ib - x0] += (b - ib) * w;
    };

    for (int y = y0; y <= y1; ++y) {
        while (next < edges.size() && edges[next].y0 < y + 1) active.push_back(&edges[next++]);
        // Also drops edges that end above the canvas, which the first row has just picked up.
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        if (active.empty()) continue;
        for (int s = 0; s < kSub; ++s) {
            // Samples lie in the middle of the sub-rows: y + 0.1, 0.3, 0.5, 0.7 and 0.9.
            const float sy = y + (s + 0.5f) * w;
            xs.clear();
            // The half-open test counts a vertex shared by two stacked edges once, not twice.
            for (const Edge* e : active)
                if (sy >= e->y0 && sy < e->y1) xs.push_back({e->x0 + (sy - e->y0) * e->dxdy, e->dir});
            std::sort(xs.begin(), xs.end());
            int winding = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                winding += xs[i].second;
                // A crossing changes the winding by one either way, so its parity equals that of
                // the number of crossings.
                const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (inside) addSpan(xs[i].first, xs[i + 1].first);
            }
        }
        for (int x = x0; x <= x1; ++x) {
            float& a = acc[x - x0];
            if (a > 0.0005f) fn(x, y, std::min(a, 1.0f));
            a = 0;
        }
    }
}

void Canvas::PushClip(const Path& p, FillRule rule) {
    std::vector<float> mask(static_cast<std::size_t>(w_) * h_, 0.0f);
    Rasterize(p, rule, [&](int x, int y, float cov) { mask[static_cast<std::size_t>(y) * w_ + x] = cov; });
    // Multiplying in the mask below makes the top mask the whole intersection, so drawing reads
    // only that one. Two half-covered pixels combine to 0.25.
    if (!clips_.empty())
        for (std::size_t i = 0; i < mask.size(); ++i) mask[i] *= clips_.back()[i];
    clips_.push_back(std::move(mask));
}

void Canvas::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0) return;
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    // Besides being quick, this keeps the leftover colour of a fully transparent pixel out of the
    // result.
    if (sa >= 1 || p[3] == 0) {
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(sa);
        return;
    }
    const float da = p[3] * (1.0f / 255);
    const float oa = sa + da * (1 - sa);
    const float k = da * (1 - sa) * (1.0f / 255);
    // Straight alpha needs the weighted colours divided by the resulting alpha, which is above 0
    // because sa is. White at 0.5 over opaque black gives 0.5, stored as 128, with alpha 255.
    const float inv = 1 / oa;
    p[0] = ToByte((c.r * sa + p[0] * k) * inv);
    p[1] = ToByte((c.g * sa + p[1] * k) * inv);
    p[2] = ToByte((c.b * sa + p[2] * k) * inv);
    p[3] = ToByte(oa);
}

void Canvas::Fill(const Path& p, const Paint& paint, FillRule rule, float opacity) {
    // Maps pixel centres back to user space, so a gradient moves, turns and scales with the shape.
    const Affine inv = m_.Inverse();
    const std::vector<float>* clip = clips_.empty() ? nullptr : &clips_.back();
    const bool solid = paint.kind == Paint::Kind::Solid;
    Rasterize(p, rule, [&](int x, int y, float cov) {
        if (clip) cov *= (*clip)[static_cast<std::size_t>(y) * w_ + x];
        if (cov <= 0) return;
        const Color c = solid ? paint.c0 : paint.At(inv.Apply({x + 0.5f, y + 0.5f}));
        Blend(x, y, c, cov * opacity);
    });
}

// The outline is built in user space and filled in one go, so the matrix scales the line width and
// overlapping pieces do not darken a translucent stroke.
void Canvas::Stroke(const Path& p, const Paint& paint, float width, float opacity) {
    const float hw = width / 2;
    Path out;
    for (const auto& c : p.Contours()) {
        std::vector<Vec2> pts;
        // Near-duplicate points are dropped because normal() divides by the segment length.
        for (const Vec2& v : c.pts)
            if (pts.empty() || std::hypot(v.x - pts.back().x, v.y - pts.back().y) > 1e-4f) pts.push_back(v);
        if (c.closed && pts.size() > 2 && std::hypot(pts[0].x - pts.back().x, pts[0].y - pts.back().y) < 1e-4f)
            pts.pop_back();
        const std::size_t n = pts.size();
        if (n == 1) AddPositive(out, CirclePoints(pts[0], hw));
        if (n < 2) continue;
        const std::size_t segs = c.closed ? n : n - 1;
        auto normal = [&](std::size_t i) {
            const Vec2 a = pts[i % n], b = pts[(i + 1) % n];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            return Vec2{-(b.y - a.y) / len * hw, (b.x - a.x) / len * hw};
        };
        for (std::size_t i = 0; i < segs; ++i) {
            const Vec2 a = pts[i], b = pts[(i + 1) % n], nv = normal(i);
            AddPositive(out, {{a.x + nv.x, a.y + nv.y}, {b.x + nv.x, b.y + nv.y},
                              {b.x - nv.x, b.y - nv.y}, {a.x - nv.x, a.y - nv.y}});
        }
        // Joins: a bevel on both sides for gentle bends, a round piece otherwise; round caps.
        for (std::size_t i = 0; i < n; ++i) {
            const bool end = !c.closed && (i == 0 || i == n - 1);
            if (end) {
                AddPositive(out, CirclePoints(pts[i], hw));
                continue;
            }
            const Vec2 v = pts[i];
            const Vec2 ni = normal((i + n - 1) % n), no = normal(i);
            // Both normals have length hw, so this is the cosine of the turn. Above 0.94, a bend
            // of under about 20 degrees, two thin triangles close the gap.
            const float cosang = (ni.x * no.x + ni.y * no.y) / (hw * hw);
            if (cosang > 0.94f) {
                AddPositive(out, {v, {v.x + ni.x, v.y + ni.y}, {v.x + no.x, v.y + no.y}});
                AddPositive(out, {v, {v.x - ni.x, v.y - ni.y}, {v.x - no.x, v.y - no.y}});
            } else {
                AddPositive(out, CirclePoints(v, hw));
            }
        }
    }
    Fill(out, paint, FillRule::NonZero, opacity);
}

void Canvas::FillStroke(const Path& p, const Paint& fill, const Paint& stroke, float width) {
    // The stroke goes on top, covering the inner half of its width over the fill's edge.
    Fill(p, fill);
    Stroke(p, stroke, width);
}

void Canvas::FillAll(const Paint& paint) {
    // Gradients of a whole-canvas fill are given in the caller's user space.
    const Affine inv = m_.Inverse();
    const std::vector<float>* clip = clips_.empty() ? nullptr : &clips_.back();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float cov = clip ? (*clip)[static_cast<std::size_t>(y) * w_ + x] : 1.0f;
            if (cov > 0) Blend(x, y, paint.At(inv.Apply({x + 0.5f, y + 0.5f})), cov);
        }
}

engine::SpritePtr Canvas::ToSprite(const std::string& name) const {
    auto s = engine::Sprite::Make(name, w_, h_);
    s->rgba = px_;
    return s;
}

}  // namespace art
