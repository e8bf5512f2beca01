#include "render/DrawDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.Empty() ? PixelRect{} : r;
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::Around(const DrawRect& r, int grow) {
    if (r.Empty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return {};
    // Held well inside int so a wild rect cannot overflow the conversion.
    auto clampi = [](double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); };
    return {clampi(std::floor(r.x)) - grow, clampi(std::floor(r.y)) - grow, clampi(std::ceil(double(r.x) + r.w)) + grow,
            clampi(std::ceil(double(r.y) + r.h)) + grow};
}

namespace {

// FNV-1a: what identifies a fan's vertices or a label from one frame to the next.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
};

}  // namespace

bool DrawDamage::Key::operator==(const Key& o) const {
    auto same = [](const DrawRect& a, const DrawRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    return kind == o.kind && flipX == o.flipX && flipY == o.flipY && opaque == o.opaque && texture == o.texture &&
           std::equal(color, color + 4, o.color) && same(rect, o.rect) && same(clip, o.clip) &&
           std::equal(uv, uv + 4, o.uv) && payload == o.payload && bounds == o.bounds;
}

DrawDamage::Key DrawDamage::KeyOf(const DrawList& list, const DrawCmd& c, const PixelRect& bounds) {
    Key k{c.kind, c.flipX, c.flipY, c.opaque, c.texture, {c.color.r, c.color.g, c.color.b, c.color.a},
          c.rect, c.clip, {c.u0, c.v0, c.u1, c.v1}, 0, bounds};
    Hash h;
    if (c.kind == DrawCmd::Kind::Fan) {
        h.Value(c.count);
        for (int i = 0; i < c.count; ++i) {
            const std::size_t at = static_cast<std::size_t>(c.first + i);
            if (at < list.vertices.size()) h.Value(list.vertices[at]);
        }
    } else if (c.kind == DrawCmd::Kind::Text && static_cast<std::size_t>(c.first) < list.texts.size()) {
        const TextRun& t = list.texts[static_cast<std::size_t>(c.first)];
        h.Value(t.text.size());
        h.Bytes(t.text.data(), t.text.size());
        h.Value(t.color);
        h.Value(t.outline);
        h.Value(t.outlinePx);
        h.Value(t.alignment);
        h.Value(t.bold);
        h.Value(t.bestFit);
        h.Value(t.pixelSize);
        h.Value(t.boxWidth);
        h.Value(t.boxHeight);
        h.Value(t.drawScale);
        h.Value(t.rect);
    }
    k.payload = h.h;
    return k;
}

void DrawDamage::Damage(const PixelRect& r) {
    const PixelRect on = r.Intersect({0, 0, width_, height_});
    if (!on.Empty()) rects_.push_back(on);
}

namespace {

// The pieces of `a` outside `b` (at most four, disjoint), added to `out`.
void Subtract(const PixelRect& a, const PixelRect& b, std::vector<PixelRect>& out) {
    if (!a.Overlaps(b)) {
        out.push_back(a);
        return;
    }
    if (b.y0 > a.y0) out.push_back({a.x0, a.y0, a.x1, b.y0});
    if (b.y1 < a.y1) out.push_back({a.x0, b.y1, a.x1, a.y1});
    const int y0 = std::max(a.y0, b.y0), y1 = std::min(a.y1, b.y1);
    if (b.x0 > a.x0) out.push_back({a.x0, y0, b.x0, y1});
    if (b.x1 < a.x1) out.push_back({b.x1, y0, a.x1, y1});
}

// What the box of two rects holds beyond the two.
long long Waste(const PixelRect& a, const PixelRect& b) {
    return a.Union(b).Area() - a.Area() - b.Area() + a.Intersect(b).Area();
}

}  // namespace

// Overlapping rects whose box holds little more than the two (a piece that moved a few
// pixels, one inside another) become that box, until no such pair is left.
void DrawDamage::MergeNear() {
    auto near = [](const PixelRect& a, const PixelRect& b) { return a.Overlaps(b) && Waste(a, b) * 8 <= a.Union(b).Area(); };
    // A rect only changes while it is the one taking in its neighbours, so one pass ends
    // with no such pair left.
    for (std::size_t a = 0; a < rects_.size(); ++a) {
        for (std::size_t b = 0; b < rects_.size();) {
            if (b == a || !near(rects_[a], rects_[b])) {
                ++b;
                continue;
            }
            rects_[a] = rects_[a].Union(rects_[b]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
            if (b < a) --a;
            b = 0;  // grown: look again at every other
        }
    }
}

// Every rect loses what the rects before it hold, so each pixel is redrawn once without
// redrawing the corners two overlapping rects' box would add.
void DrawDamage::Disjoin() {
    std::vector<PixelRect> out, pieces, rest;
    out.reserve(rects_.size());
    for (const PixelRect& r : rects_) {
        pieces.assign(1, r);
        for (const PixelRect& o : out) {
            rest.clear();
            for (const PixelRect& p : pieces) Subtract(p, o, rest);
            pieces.swap(rest);
            if (pieces.empty()) break;
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    rects_.swap(out);
}

// Merges the pair whose box holds the least beyond the two until the count is within
// the limit (the rects may still overlap; Disjoin cuts them apart).
void DrawDamage::MergeToLimit() {
    while (rects_.size() > std::max<std::size_t>(1, maxRects)) {
        std::size_t bestA = 0, bestB = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < rects_.size(); ++a)
            for (std::size_t b = a + 1; b < rects_.size(); ++b) {
                const long long waste = Waste(rects_[a], rects_[b]);
                if (waste < best) best = waste, bestA = a, bestB = b;
            }
        rects_[bestA] = rects_[bestA].Union(rects_[bestB]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

// Pieces that meet along a whole side become one (what Disjoin cut and no more).
void DrawDamage::JoinEdges() {
    auto join = [](const PixelRect& a, const PixelRect& b) {
        return (a.x0 == b.x0 && a.x1 == b.x1 && (a.y1 == b.y0 || b.y1 == a.y0)) ||
               (a.y0 == b.y0 && a.y1 == b.y1 && (a.x1 == b.x0 || b.x1 == a.x0));
    };
    for (std::size_t a = 0; a < rects_.size(); ++a)
        for (std::size_t b = a + 1; b < rects_.size();) {
            if (!join(rects_[a], rects_[b])) {
                ++b;
                continue;
            }
            rects_[a] = rects_[a].Union(rects_[b]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
            b = a + 1;
        }
}

bool DrawDamage::Compare(const DrawList& list, const std::vector<PixelRect>& bounds, int width, int height) {
    const bool sameSize = width == width_ && height == height_;
    width_ = width, height_ = height;
    now_.clear();
    now_.reserve(list.cmds.size());
    for (std::size_t i = 0; i < list.cmds.size(); ++i)
        now_.push_back(KeyOf(list, list.cmds[i], i < bounds.size() ? bounds[i] : PixelRect{0, 0, width, height}));
    const bool wasValid = valid_ && sameSize;
    valid_ = true;
    rects_.clear();
    if (!wasValid) {
        std::swap(last_, now_);  // this frame is the next call's last one
        return false;
    }

    // Walk both frames in order. A mismatch looks a little ahead in each for the other
    // side's command, so one box appearing or leaving costs only its own pixels.
    constexpr std::size_t kLookAhead = 32;
    const std::vector<Key>& before = last_;
    const std::vector<Key>& now = now_;
    std::size_t i = 0, j = 0;
    while (i < before.size() && j < now.size()) {
        if (before[i] == now[j]) {
            ++i, ++j;
            continue;
        }
        std::size_t removed = 0, added = 0;
        for (std::size_t k = 1; k <= kLookAhead && i + k < before.size(); ++k)
            if (before[i + k] == now[j]) {
                removed = k;
                break;
            }
        for (std::size_t k = 1; k <= kLookAhead && j + k < now.size(); ++k)
            if (now[j + k] == before[i]) {
                added = k;
                break;
            }
        if (removed && (!added || removed <= added)) {
            for (std::size_t k = 0; k < removed; ++k) Damage(before[i + k].bounds);
            i += removed;
        } else if (added) {
            for (std::size_t k = 0; k < added; ++k) Damage(now[j + k].bounds);
            j += added;
        } else {
            Damage(before[i++].bounds);
            Damage(now[j++].bounds);
        }
    }
    for (; i < before.size(); ++i) Damage(before[i].bounds);
    for (; j < now.size(); ++j) Damage(now[j].bounds);

    MergeNear();
    MergeToLimit();
    Disjoin();
    JoinEdges();
    long long area = 0;
    for (const PixelRect& r : rects_) area += r.Area();
    std::swap(last_, now_);
    return area <= static_cast<long long>(fullShare * static_cast<float>(width) * static_cast<float>(height));
}

}  // namespace engine
