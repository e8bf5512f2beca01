/*
 * Shortens and trims a draw list so that fewer pixels are painted. The first pass uses alpha
 * tables, built per sprite and kept, to drop clear pictures and cut out clear middles. The second
 * walks from the last command to the first, gathering opaque areas and removing or trimming what
 * they hide. Both rebuild the command vector and then move the element ranges to match. The two
 * functions at the end add up clipped areas, for the list and per element.
 */
#include "render/DrawCull.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Area(const DrawRect& r) { return r.Empty() ? 0.f : r.w * r.h; }

// Shared edges count as inside, so a rect lies inside an equal one.
bool Inside(const DrawRect& a, const DrawRect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

// The renderer clips to whole pixels, rounding the clip outwards.
DrawRect PixelClip(const DrawRect& c) {
    // x 10.4 with width 5.2 ends at 15.6, so the result starts at 10 and is 6 wide.
    const float x0 = std::floor(c.x), y0 = std::floor(c.y);
    return {x0, y0, std::ceil(c.x + c.w) - x0, std::ceil(c.y + c.h) - y0};
}

bool Sampled(DrawCmd::Kind k) { return k == DrawCmd::Kind::Image || k == DrawCmd::Kind::Quad; }

// The element ranges follow their commands through a pass that kept, dropped or
// replaced each one: `start[i]` is where old command i's replacements begin.
void Remap(DrawList& list, const std::vector<int>& start) {
    // The table needs one entry more than there were commands, since a range may end at the last
    // one. With start {0, 1, 1, 5}, a range of 2 commands from 1 becomes 4 commands from 1. The
    // count is worked out before firstCmd is overwritten, because it needs the old index.
    for (DrawElement& e : list.elements) {
        const int first = start[static_cast<std::size_t>(e.firstCmd)];
        e.cmdCount = start[static_cast<std::size_t>(e.firstCmd + e.cmdCount)] - first;
        e.firstCmd = first;
    }
}

// The parts of r outside o: a band above, one below, and the two sides between them.
std::vector<DrawRect> Around(const DrawRect& r, const DrawRect& o) {
    // The parts do not overlap. For a 100x100 rect at the origin and an occluder at (20, 30) sized
    // 40x50, they are 100x30 above, 100x20 below, 20x50 left and 40x50 right: 8000 of the 10000
    // units remain.
    const DrawRect in = r.Intersect(o);
    std::vector<DrawRect> out;
    auto add = [&](float x0, float y0, float x1, float y1) {
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    add(r.x, r.y, r.x + r.w, in.y);
    add(r.x, in.y + in.h, r.x + r.w, r.y + r.h);
    add(r.x, in.y, in.x, in.y + in.h);
    add(in.x + in.w, in.y, r.x + r.w, in.y + in.h);
    return out;
}

// The part of a command over `part` (inside its rect): a rectangle stays one, a picture
// becomes the matching part of its texture.
DrawCmd Piece(const DrawCmd& c, const DrawRect& part) {
    DrawCmd p = c;
    p.rect = part;
    if (c.kind == DrawCmd::Kind::Rect) return p;
    float u0 = c.u0, u1 = c.u1, v0 = c.v0, v1 = c.v1;
    // An Image shows its whole texture and mirrors by flags, while a Quad carries its range in u
    // and v. The flips are therefore moved into the order of the coordinates, and the flags are
    // cleared below so that they are not applied twice.
    if (c.kind == DrawCmd::Kind::Image) {
        u0 = c.flipX ? 1.f : 0.f, u1 = 1 - u0;
        v0 = c.flipY ? 1.f : 0.f, v1 = 1 - v0;
    }
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // The rect must have a width and height, which holds when part is a non-empty area inside it.
    // For an image mirrored in x, 100 wide at 0, the part from 25 to 50 gives 0.25 and 0.5, hence
    // u from 0.75 to 0.5.
    const float tx0 = (part.x - c.rect.x) / c.rect.w, tx1 = (part.x + part.w - c.rect.x) / c.rect.w;
    const float ty0 = (part.y - c.rect.y) / c.rect.h, ty1 = (part.y + part.h - c.rect.y) / c.rect.h;
    p.kind = DrawCmd::Kind::Quad;
    p.flipX = p.flipY = false;
    p.u0 = lerp(u0, u1, tx0), p.u1 = lerp(u0, u1, tx1);
    p.v0 = lerp(v0, v1, ty0), p.v1 = lerp(v0, v1, ty1);
    return p;
}

// Opaque rects that meet edge to edge along a whole side make one: a column of floors.
void AddOccluder(std::vector<DrawRect>& opaque, DrawRect r) {
    // Merging matters because a command is dropped only when a single rect covers it; one lying
    // across two floors is inside neither. Overlapping rects of equal span merge as well.
    constexpr float kEps = 1e-3f;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < opaque.size(); ++i) {
            const DrawRect& o = opaque[i];
            const bool column = std::abs(o.x - r.x) < kEps && std::abs(o.w - r.w) < kEps && o.y <= r.y + r.h + kEps &&
                                r.y <= o.y + o.h + kEps;
            const bool row = std::abs(o.y - r.y) < kEps && std::abs(o.h - r.h) < kEps && o.x <= r.x + r.w + kEps &&
                             r.x <= o.x + o.w + kEps;
            if (!column && !row) continue;
            const float x0 = std::min(o.x, r.x), y0 = std::min(o.y, r.y);
            // The union is taken before the erase, which invalidates o. The scan then starts over,
            // since the grown rect may now meet one it had already passed. Each merge removes an
            // entry, so the loop ends.
            r = {x0, y0, std::max(o.x + o.w, r.x + r.w) - x0, std::max(o.y + o.h, r.y + r.h) - y0};
            opaque.erase(opaque.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    opaque.push_back(r);
}

}  // namespace

// Counts marked texels in a half-open box from four lookups in a running-sum table, which has an
// extra zero row and column in front. Boxes are clamped to the texture, so whatever lies beyond
// its edge adds nothing.
int DrawCuller::Alpha::Sum(const std::vector<int>& t, int x0, int y0, int x1, int y1) const {
    x0 = std::clamp(x0, 0, w), x1 = std::clamp(x1, 0, w);
    y0 = std::clamp(y0, 0, h), y1 = std::clamp(y1, 0, h);
    if (x1 <= x0 || y1 <= y0) return 0;
    const int s = w + 1;
    return t[static_cast<std::size_t>(y1 * s + x1)] - t[static_cast<std::size_t>(y0 * s + x1)] -
           t[static_cast<std::size_t>(y1 * s + x0)] + t[static_cast<std::size_t>(y0 * s + x0)];
}

const DrawCuller::Alpha& DrawCuller::AlphaOf(const Sprite& sprite) {
    auto it = alpha_.find(&sprite);
    if (it != alpha_.end()) return it->second;
    Alpha a;
    const std::vector<std::uint8_t>& px = sprite.pixels();
    const int w = sprite.width, h = sprite.height;
    // Missing or short pixel data leaves the width at 0, which Clear and Opaque both answer with
    // false: the picture is drawn and hides nothing. The empty entry is stored too, so the check
    // is not repeated.
    if (w > 0 && h > 0 && px.size() >= static_cast<std::size_t>(w) * h * 4) {
        a.w = w, a.h = h;
        const int s = w + 1;
        a.seen.assign(static_cast<std::size_t>(s) * (h + 1), 0);
        a.seeThrough.assign(a.seen.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t al = px[(static_cast<std::size_t>(y) * w + x) * 4 + 3];
                const std::size_t i = static_cast<std::size_t>((y + 1) * s + x + 1);
                const std::size_t up = i - static_cast<std::size_t>(s);
                // Each entry holds the count for the box from the top left corner through this
                // texel. The entries to the left and above both include the diagonal one, so it is
                // subtracted once.
                a.seen[i] = (al > 0) + a.seen[i - 1] + a.seen[up] - a.seen[up - 1];
                a.seeThrough[i] = (al < 255) + a.seeThrough[i - 1] + a.seeThrough[up] - a.seeThrough[up - 1];
            }
        // A clear middle: grown from the centre while its edges stay clear, then one texel
        // in from each side, where the filter still reads only clear texels.
        int x0 = w / 2, x1 = x0 + 1, y0 = h / 2, y1 = y0 + 1;
        // A centre texel with any alpha means no clear middle is recorded, even if there are clear
        // areas elsewhere.
        if (a.Sum(a.seen, x0, y0, x1, y1) == 0) {
            for (bool grew = true; grew;) {
                grew = false;
                // Testing just the new strip is enough, since the box so far is known to be clear.
                // The result is a box that cannot grow on any side, not necessarily the largest
                // one.
                if (x0 > 0 && a.Sum(a.seen, x0 - 1, y0, x0, y1) == 0) --x0, grew = true;
                if (x1 < w && a.Sum(a.seen, x1, y0, x1 + 1, y1) == 0) ++x1, grew = true;
                if (y0 > 0 && a.Sum(a.seen, x0, y0 - 1, x1, y0) == 0) --y0, grew = true;
                if (y1 < h && a.Sum(a.seen, x0, y1, x1, y1 + 1) == 0) ++y1, grew = true;
            }
            // A side that reached the texture's border stays there. In a 64x64 sprite, a box grown
            // to 10..50 both ways shrinks to 11..49; its 38x38 = 1444 texels are over a tenth of
            // 4096, so it is kept.
            x0 = x0 > 0 ? x0 + 1 : 0, y0 = y0 > 0 ? y0 + 1 : 0;
            x1 = x1 < w ? x1 - 1 : w, y1 = y1 < h ? y1 - 1 : h;
            // Worth the extra pieces only when it is a good part of the picture.
            if (x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) * 10 >= w * h)
                a.clearX0 = x0, a.clearY0 = y0, a.clearX1 = x1, a.clearY1 = y1;
        }
    }
    return alpha_.emplace(&sprite, std::move(a)).first->second;
}

bool DrawCuller::Clear(const Alpha& a, float u0, float v0, float u1, float v1) const {
    if (a.w == 0) return false;
    // Mirrored ranges arrive with u0 above u1, hence min and max. The extra texel on each side
    // covers neighbours the filter may blend in: at width 64, u from 0.25 to 0.5 tests columns 15
    // up to, but not including, 33.
    const int x0 = static_cast<int>(std::floor(std::min(u0, u1) * a.w)) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(u0, u1) * a.w)) + 1;
    const int y0 = static_cast<int>(std::floor(std::min(v0, v1) * a.h)) - 1;
    const int y1 = static_cast<int>(std::ceil(std::max(v0, v1) * a.h)) + 1;
    return a.Sum(a.seen, x0, y0, x1, y1) == 0;
}

// A single texel below full alpha in the widened range makes this false, so a doubtful picture is
// never used to hide others.
bool DrawCuller::Opaque(const Alpha& a, float u0, float v0, float u1, float v1) const {
    if (a.w == 0) return false;
    const int x0 = static_cast<int>(std::floor(std::min(u0, u1) * a.w)) - 1;
    const int x1 = static_cast<int>(std::ceil(std::max(u0, u1) * a.w)) + 1;
    const int y0 = static_cast<int>(std::floor(std::min(v0, v1) * a.h)) - 1;
    const int y1 = static_cast<int>(std::ceil(std::max(v0, v1) * a.h)) + 1;
    return a.Sum(a.seeThrough, x0, y0, x1, y1) == 0;
}

void DrawCuller::Cull(DrawList& list) {
    // Counts clear pictures from the first pass and hidden or clipped-out pieces from the second.
    // Trimming alone does not add to it.
    dropped_ = 0;
    const std::size_t n = list.cmds.size();
    // Pass 1: clear pictures and clear parts of pictures go; a picture with a clear
    // middle becomes the four bands around it.
    std::vector<DrawCmd> out;
    out.reserve(n + 16);
    std::vector<int> start(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        start[i] = static_cast<int>(out.size());
        const DrawCmd& c = list.cmds[i];
        if (!Sampled(c.kind) || !c.texture) {
            out.push_back(c);
            continue;
        }
        const Alpha& a = AlphaOf(*c.texture);
        float u0 = c.u0, v0 = c.v0, u1 = c.u1, v1 = c.v1;
        if (c.kind == DrawCmd::Kind::Image) {
            u0 = c.flipX ? 1.f : 0.f, u1 = 1 - u0;
            v0 = c.flipY ? 1.f : 0.f, v1 = 1 - v0;
        }
        if (Clear(a, u0, v0, u1, v1)) {
            ++dropped_;
            continue;
        }
        // Quads are not split, because the band mapping below takes the rect to show the whole
        // texture.
        if (c.kind != DrawCmd::Kind::Image || a.clearX1 <= a.clearX0) {
            out.push_back(c);
            continue;
        }
        // Bands in texel units, mapped onto the rect through the (possibly mirrored) u, v.
        const float tw = static_cast<float>(a.w), th = static_cast<float>(a.h);
        auto band = [&](float tx0, float ty0, float tx1, float ty1) {
            if (tx1 <= tx0 || ty1 <= ty0) return;
            DrawCmd q = c;
            q.kind = DrawCmd::Kind::Quad;
            q.flipX = q.flipY = false;
            const float su0 = tx0 / tw, su1 = tx1 / tw, sv0 = ty0 / th, sv1 = ty1 / th;
            // Where texture u lands across the rect, left to right.
            auto xAt = [&](float u) { return c.rect.x + (c.flipX ? 1 - u : u) * c.rect.w; };
            auto yAt = [&](float v) { return c.rect.y + (c.flipY ? 1 - v : v) * c.rect.h; };
            const float xa = xAt(su0), xb = xAt(su1), ya = yAt(sv0), yb = yAt(sv1);
            // Mirroring swaps the ends, hence min and abs here and the swapped coordinates below.
            // With flipX, a 64 wide rect at 0 and texels 0 to 16 of 64, the band lands on 48..64
            // with u from 0.25 to 0.
            q.rect = {std::min(xa, xb), std::min(ya, yb), std::abs(xb - xa), std::abs(yb - ya)};
            q.u0 = c.flipX ? su1 : su0, q.u1 = c.flipX ? su0 : su1;
            q.v0 = c.flipY ? sv1 : sv0, q.v1 = c.flipY ? sv0 : sv1;
            out.push_back(q);
        };
        const float cx0 = static_cast<float>(a.clearX0), cx1 = static_cast<float>(a.clearX1);
        const float cy0 = static_cast<float>(a.clearY0), cy1 = static_cast<float>(a.clearY1);
        // Top and bottom run the full width and the sides fill the rows between, so no pixel is
        // blended twice. A band is empty and skipped where the clear box touches the border.
        band(0, 0, tw, cy0);
        band(0, cy1, tw, th);
        band(0, cy0, cx0, cy1);
        band(cx1, cy0, tw, cy1);
    }
    start[n] = static_cast<int>(out.size());
    Remap(list, start);
    list.cmds = std::move(out);

    // Pass 2, from the top down: what lies wholly under opaque pixels drawn later goes,
    // and a large picture partly under them is cut down to the parts still seen.
    const std::size_t m = list.cmds.size();
    std::vector<std::vector<DrawCmd>> pieces(m);
    std::vector<DrawRect> opaque;
    const DrawRect screen = list.target.canvasRect();
    // Pieces below a sixteenth of the canvas are not cut: on 1600x900 that is 90000 units.
    const float large = std::max(1.f, Area(screen)) / 16;
    for (std::size_t k = m; k-- > 0;) {
        const DrawCmd& c = list.cmds[k];
        if (c.kind == DrawCmd::Kind::Text) {  // glyphs may reach past the rect
            pieces[k].push_back(c);
            continue;
        }
        std::vector<DrawCmd> work{c};
        // Rounds 0 to 2 may cut, each into at most four parts, so a command ends as 64 pieces at
        // most. Round 3 only keeps or drops.
        for (int round = 0; round < 4 && !work.empty(); ++round) {
            std::vector<DrawCmd> next;
            for (DrawCmd& w : work) {
                const DrawRect seen = w.rect.Intersect(PixelClip(w.clip));
                if (seen.Empty() || std::any_of(opaque.begin(), opaque.end(), [&](const DrawRect& o) { return Inside(seen, o); })) {
                    ++dropped_;
                    continue;
                }
                // Cut around the occluder hiding most of a large piece.
                const DrawRect* best = nullptr;
                float bestArea = 0;
                // Fans are left whole, as Piece would turn one into a Quad.
                if (Area(seen) >= large && w.kind != DrawCmd::Kind::Fan && round < 3)
                    for (const DrawRect& o : opaque)
                        if (float a = Area(seen.Intersect(o)); a > bestArea) bestArea = a, best = &o;
                // A cut must hide at least a fifth of what is seen. For 100000 units, an occluder
                // over 15000 leaves the piece as it is.
                if (!best || bestArea < Area(seen) / 5) {
                    pieces[k].push_back(w);
                    continue;
                }
                for (const DrawRect& part : Around(seen, *best)) next.push_back(Piece(w, part));
            }
            work = std::move(next);
        }
        for (DrawCmd& w : work) pieces[k].push_back(w);

        bool solid = false;
        if (c.color.a >= 1) {
            if (c.kind == DrawCmd::Kind::Rect) solid = true;
            else if (Sampled(c.kind) && c.texture) {
                const Alpha& a = AlphaOf(*c.texture);
                solid = c.kind == DrawCmd::Kind::Image ? Opaque(a, 0, 0, 1, 1) : Opaque(a, c.u0, c.v0, c.u1, c.v1);
            }
        }
        // The test covered the command's whole texture range, so its result holds for every piece
        // cut from it.
        for (DrawCmd& p : pieces[k]) p.opaque = solid;
        // Cover uses the exact clip, while the hidden test uses the clip rounded outwards; both
        // choices lean towards keeping pixels. It is added after the command's own pieces are
        // settled, so a command cannot hide itself.
        const DrawRect cover = c.rect.Intersect(c.clip);
        if (solid && Area(cover) >= 256) AddOccluder(opaque, cover);
    }
    std::vector<int> start2(m + 1);
    std::vector<DrawCmd> kept;
    kept.reserve(m);
    for (std::size_t k = 0; k < m; ++k) {
        start2[k] = static_cast<int>(kept.size());
        // The pieces were gathered backwards but are joined in the old command order, so what was
        // drawn on top stays on top.
        kept.insert(kept.end(), pieces[k].begin(), pieces[k].end());
    }
    start2[m] = static_cast<int>(kept.size());
    Remap(list, start2);
    list.cmds = std::move(kept);
}

// Overlaps count once per command: two rects of 100x100 in the same place give 20000.
double PixelsDrawn(const DrawList& list) {
    double total = 0;
    for (const DrawCmd& c : list.cmds) total += Area(c.rect.Intersect(c.clip));
    return total;
}

std::vector<std::pair<std::string, double>> PixelsByElement(const DrawList& list, std::size_t top) {
    std::vector<std::pair<std::string, double>> out;
    for (const DrawElement& e : list.elements) {
        double px = 0;
        for (int i = e.firstCmd; i < e.firstCmd + e.cmdCount; ++i) {
            const DrawCmd& c = list.cmds[static_cast<std::size_t>(i)];
            px += Area(c.rect.Intersect(c.clip));
        }
        out.emplace_back(DrawList::PathOf(e), px);
    }
    // Elements with equal totals may come out in any order.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (out.size() > top) out.resize(top);
    return out;
}

}  // namespace engine
