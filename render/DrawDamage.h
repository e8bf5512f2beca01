#pragma once
#include <cstdint>
#include <vector>

#include "render/DrawList.h"

namespace engine {

// A rectangle of whole pixels, x0,y0 inclusive to x1,y1 exclusive.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Contains(const PixelRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelRect Intersect(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
    // The whole pixels a float rectangle touches, and `grow` more on every side.
    static PixelRect Around(const DrawRect& r, int grow = 0);
};

// Finds what changed on screen between the last frame's list and this one, so a host
// whose picture survives a present redraws only that: it clears each damaged rect and
// draws every command reaching it, clipped to it. That needs a host whose clipped draw
// gives exactly the pixels a whole draw gives there (a GPU's scissor does; so do a
// software renderer's fills, triangles and 1:1 copies, but not its stretching).
// Commands are matched in order (an insertion or a removal does not shift the rest);
// every command not matched, in either frame, damages its pixels. The damaged rects
// are disjoint, so each pixel is redrawn once.
class DrawDamage {
public:
    // Compares this frame with the last and keeps this one for the next call. `bounds`
    // holds, for each command of `list`, the pixels it may touch (within its clip; empty
    // when it draws nothing). Returns false when the whole screen must be drawn (the
    // first frame, a new size, after Invalidate, or most of it changed).
    bool Compare(const DrawList& list, const std::vector<PixelRect>& bounds, int width, int height);
    // The damaged rects of the last Compare that returned true (empty: nothing changed).
    const std::vector<PixelRect>& rects() const { return rects_; }
    // The next Compare draws everything: the picture was lost.
    void Invalidate() { valid_ = false; }

    // Damage covering more than this share of the screen is drawn as a whole frame.
    float fullShare = 0.5f;
    // Rects beyond this many are merged; each one is a pass over the list.
    std::size_t maxRects = 24;

private:
    struct Key {
        DrawCmd::Kind kind;
        bool flipX, flipY, opaque;
        const Sprite* texture;
        float color[4];
        DrawRect rect, clip;
        float uv[4];
        std::uint64_t payload;  // fan vertices or the label's text and style
        PixelRect bounds;
        bool operator==(const Key&) const;
    };
    static Key KeyOf(const DrawList& list, const DrawCmd& c, const PixelRect& bounds);
    void Damage(const PixelRect& r);
    void MergeOverlaps();
    void MergeToLimit();

    // The last frame's keys, and this frame's while the two are compared.
    std::vector<Key> last_, now_;
    std::vector<PixelRect> rects_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace engine
