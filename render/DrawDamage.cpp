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

// Overlapping rects become their bounding box until none overlap: a pass over one
// rect then clears and redraws each pixel once.
void DrawDamage::MergeOverlaps() {
    // A rect only changes while it is the one taking in its neighbours, and it leaves
    // that step apart from all others, so one pass ends with none overlapping.
    for (std::size_t a = 0; a < rects_.size(); ++a) {
        for (std::size_t b = 0; b < rects_.size();) {
            if (b == a || !rects_[a].Overlaps(rects_[b])) {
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

// Merges the pair whose box adds the least area until the count is within the limit.
void DrawDamage::MergeToLimit() {
    while (rects_.size() > std::max<std::size_t>(1, maxRects)) {
        std::size_t bestA = 0, bestB = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < rects_.size(); ++a)
            for (std::size_t b = a + 1; b < rects_.size(); ++b) {
                long long added = rects_[a].Union(rects_[b]).Area() - rects_[a].Area() - rects_[b].Area();
                if (added < best) best = added, bestA = a, bestB = b;
            }
        rects_[bestA] = rects_[bestA].Union(rects_[bestB]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
        MergeOverlaps();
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

    MergeOverlaps();
    MergeToLimit();
    long long area = 0;
    for (const PixelRect& r : rects_) area += r.Area();
    std::swap(last_, now_);
    return area <= static_cast<long long>(fullShare * static_cast<float>(width) * static_cast<float>(height));
}

}  // namespace engine
