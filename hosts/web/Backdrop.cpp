#include "hosts/web/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace web {

using engine::DrawCmd;
using engine::DrawRect;

namespace {

constexpr float kSlack = 1;  // pixels: "the whole canvas" allows for rounding

float Right(const DrawRect& r) { return r.x + r.w; }
float Bottom(const DrawRect& r) { return r.y + r.h; }

bool Near(float a, float b) { return std::abs(a - b) <= kSlack; }

bool Contains(const DrawRect& outer, const DrawRect& inner) {
    return outer.x <= inner.x + kSlack && outer.y <= inner.y + kSlack && Right(outer) >= Right(inner) - kSlack &&
           Bottom(outer) >= Bottom(inner) - kSlack;
}

bool SameRect(const DrawRect& a, const DrawRect& b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(Right(a), Right(b)) && Near(Bottom(a), Bottom(b));
}

struct Out {
    std::vector<DrawCmd>& cmds;
    DrawRect screen;

    void Add(const DrawCmd& like, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        x0 = std::max(x0, screen.x), y0 = std::max(y0, screen.y);
        x1 = std::min(x1, Right(screen)), y1 = std::min(y1, Bottom(screen));
        if (x1 <= x0 || y1 <= y0) return;
        DrawCmd c;
        c.kind = like.kind == DrawCmd::Kind::Rect ? DrawCmd::Kind::Rect : DrawCmd::Kind::Quad;
        c.texture = like.texture;
        c.color = like.color;
        c.rect = {x0, y0, x1 - x0, y1 - y0};
        c.clip = screen;
        c.u0 = u0, c.v0 = v0, c.u1 = u1, c.v1 = v1;
        cmds.push_back(c);
    }
};

// The picture over the whole canvas, on to the screen's edges: its first and last rows
// and columns stretched over the bands, its corner texels over the corners.
void Extend(Out& o, const DrawCmd& c, const DrawRect& cv) {
    const float W = Right(o.screen), H = Bottom(o.screen);
    const float x0 = cv.x, y0 = cv.y, x1 = Right(cv), y1 = Bottom(cv);
    float du = 1, dv = 1;  // one texel
    if (c.texture && c.texture->width > 0 && c.texture->height > 0) {
        du = 1.f / c.texture->width;
        dv = 1.f / c.texture->height;
    }
    // Rows: above, beside, below; columns: left, over, right. Pieces meet edge to edge
    // outside the canvas (a shade must not darken twice) and reach into it only.
    const float ys[3][2] = {{0, y0}, {y0, y1}, {y1, H}};
    const float vs[3][2] = {{0, dv}, {0, 1}, {1 - dv, 1}};
    const float xs[3][2] = {{0, x0}, {x0, x1}, {x1, W}};
    const float us[3][2] = {{0, du}, {0, 1}, {1 - du, 1}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) continue;  // the canvas itself
            float px0 = xs[col][0], px1 = xs[col][1], py0 = ys[row][0], py1 = ys[row][1];
            if (row == 0) py1 += kSlack;
            if (row == 2) py0 -= kSlack;
            if (row == 1 && col == 0) px1 += kSlack;
            if (row == 1 && col == 2) px0 -= kSlack;
            o.Add(c, px0, py0, px1, py1, us[col][0], vs[row][0], us[col][1], vs[row][1]);
        }
}

// Under a road along the canvas's bottom: the pavement, then the lawn to the screen's
// bottom; beside it, the road's own edge columns.
void GroundOn(Out& o, const DrawCmd& c, const DrawRect& cv) {
    const float W = Right(o.screen), H = Bottom(o.screen);
    const DrawRect& r = c.rect;
    const float du = 1.f / std::max(1, c.texture->width);
    o.Add(c, 0, r.y, cv.x + kSlack, Bottom(r), 0, 0, du, 1);
    o.Add(c, Right(cv) - kSlack, r.y, W, Bottom(r), 1 - du, 0, 1, 1);
    const float bottom = Bottom(cv);
    if (H <= bottom) return;
    const float pavement = (GroundRows::kPavementBottom - GroundRows::kPavementTop) * r.h;
    o.Add(c, 0, bottom - kSlack, W, bottom + pavement, 0, GroundRows::kPavementTop, 1, GroundRows::kPavementBottom);
    o.Add(c, 0, bottom + pavement, W, H, 0, GroundRows::kLawnTop, 1, GroundRows::kLawnBottom);
}

}  // namespace

void BuildBackdrop(const engine::DrawList& list, const DrawRect& canvas, int pixelWidth, int pixelHeight,
                   const engine::Sprite* ground, std::vector<DrawCmd>& out) {
    out.clear();
    const DrawRect screen{0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    if (canvas.Empty() || Contains(canvas, screen)) return;  // no room around the canvas
    Out o{out, screen};
    for (const DrawCmd& c : list.cmds) {
        if (!Contains(c.clip, canvas)) continue;  // drawn only inside something smaller
        switch (c.kind) {
            case DrawCmd::Kind::Rect:
                if (Contains(c.rect, canvas)) Extend(o, c, canvas);
                break;
            case DrawCmd::Kind::Image:
                if (c.flipX || c.flipY || !c.texture) break;
                if (SameRect(c.rect, canvas)) {
                    Extend(o, c, canvas);
                } else if (ground && c.texture == ground && c.rect.x <= canvas.x + kSlack &&
                           Right(c.rect) >= Right(canvas) - kSlack && Near(Bottom(c.rect), Bottom(canvas))) {
                    GroundOn(o, c, canvas);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace web
