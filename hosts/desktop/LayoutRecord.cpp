#include "hosts/desktop/LayoutRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace desktop {

namespace {

struct Inset {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// How far a frame's painted border reaches in from each edge, in sprite pixels: along
// the middle row and column, the first pixel from the edge that has the centre's colour.
Inset PaintedBorder(const engine::Sprite& s) {
    const auto& px = s.pixels();
    const int w = s.width, h = s.height;
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };
    const std::uint8_t* centre = at(w / 2, h / 2);
    auto same = [&](int x, int y) {
        const std::uint8_t* p = at(x, y);
        int d = 0;
        for (int i = 0; i < 4; ++i) d = std::max(d, std::abs(p[i] - centre[i]));
        return d < 24;
    };
    Inset in;
    while (in.left < w / 2 && !same(in.left, h / 2)) ++in.left;
    while (in.right < w / 2 && !same(w - 1 - in.right, h / 2)) ++in.right;
    while (in.top < h / 2 && !same(w / 2, in.top)) ++in.top;
    while (in.bottom < h / 2 && !same(w / 2, h - 1 - in.bottom)) ++in.bottom;
    return in;
}

// A hollow picture (a floor's pillars and slab) is opaque only around its hole.
bool Hollow(const engine::Sprite& s) {
    const auto& px = s.pixels();
    return s.width > 2 && s.height > 2 && px[(static_cast<std::size_t>(s.height / 2) * s.width + s.width / 2) * 4 + 3] == 0;
}

}  // namespace

// The layout file of a screenshot: every element the last frame drew, in drawing order,
// with its rect on screen after masks (for a label, its glyphs' block).
nlohmann::json LayoutJson(const engine::DrawList& list, int width, int height, float scale, int frames) {
    nlohmann::json j;
    j["width"] = width;
    j["height"] = height;
    j["scale"] = scale;
    j["frames"] = frames;
    auto& out = j["elements"] = nlohmann::json::array();
    static const char* const kKinds[] = {"image", "text", "particles"};
    for (const engine::DrawElement& e : list.elements) {
        engine::DrawRect rect = e.rect;
        std::string text;
        nlohmann::json extra = nlohmann::json::object();
        auto box = [](const engine::DrawRect& r) { return nlohmann::json{r.x, r.y, r.w, r.h}; };
        if (const engine::TextRun* t = list.TextOf(e)) {
            if (t->block.w < 0) continue;  // the font could not draw it
            const engine::DrawRect& clip = list.cmds[static_cast<std::size_t>(e.firstCmd)].clip;
            rect = t->block.Intersect(clip);
            text = t->text;
            // The layout check compares the whole block with its clip and its own box.
            extra["block"] = box(t->block);
            extra["clip"] = box(clip);
            extra["box"] = box(t->rect);
            // What the readability checks need: the em size drawn (canvas units) and the
            // outline around the glyphs, as wide as the text cache draws it.
            extra["size"] = t->drawnPx / scale;
            if (t->outline.a > 0 && t->outlinePx > 0 && t->drawnPx > 0) {
                const int fitted = static_cast<int>(std::lround(t->drawnPx / t->drawScale));
                const int px = std::max(1, t->outlinePx * fitted / std::max(1, t->pixelSize));
                extra["outline"] = {t->outline.r, t->outline.g, t->outline.b, t->outline.a * t->color.a};
                extra["outlineWidth"] = px * t->drawScale / scale;
            }
        } else {
            extra["full"] = box(e.full);
            const engine::Image* img = e.object ? e.object->GetComponent<engine::Image>() : nullptr;
            if (img && e.sprite && !e.sprite->pixels().empty() && img->type == engine::Image::Type::Sliced) {
                // A card or panel: where its painted border ends, for the labels on it.
                Inset in = PaintedBorder(*e.sprite);
                // A button's gloss is no border: above and below, the frame is as thick as at the sides.
                const int side = std::max(in.left, in.right);
                in.top = std::min(in.top, side);
                in.bottom = std::min(in.bottom, side);
                const float k = std::min({1.f, e.full.w / scale / e.sprite->width, e.full.h / scale / e.sprite->height}) * scale;
                extra["frame"] = box({e.full.x + in.left * k, e.full.y + in.top * k, e.full.w - (in.left + in.right) * k,
                                      e.full.h - (in.top + in.bottom) * k});
            } else if (img && e.sprite && !e.sprite->pixels().empty() && img->type == engine::Image::Type::Simple &&
                       Hollow(*e.sprite)) {
                // Stretched over its rect: the hole, for what the ring hides.
                const Inset in = PaintedBorder(*e.sprite);
                const float kx = e.full.w / e.sprite->width, ky = e.full.h / e.sprite->height;
                extra["frame"] = box({e.full.x + in.left * kx, e.full.y + in.top * ky, e.full.w - (in.left + in.right) * kx,
                                      e.full.h - (in.top + in.bottom) * ky});
                extra["hollow"] = true;
            }
        }
        if (e.object) {
            if (!e.object->tag.empty()) extra["tag"] = e.object->tag;
            // "hit": takes the pointer; "control": something answers it.
            for (const auto& c : e.object->components()) {
                auto* g = dynamic_cast<const engine::Graphic*>(c.get());
                if (g && g->enabled() && g->raycastTarget) extra["hit"] = true;
                if (dynamic_cast<const engine::Button*>(c.get()) ||
                    dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
                    dynamic_cast<const engine::IPointerDownHandler*>(c.get()))
                    extra["control"] = true;
            }
        }
        out.push_back({{"path", engine::DrawList::PathOf(e)},
                       {"kind", kKinds[static_cast<int>(e.kind)]},
                       {"text", text},
                       {"sprite", e.sprite ? e.sprite->name : std::string()},
                       {"rect", {rect.x, rect.y, rect.w, rect.h}},
                       {"color", {e.color.r, e.color.g, e.color.b, e.color.a}},
                       {"cover", e.cover}});
        out.back().update(extra);
    }
    return j;
}


}  // namespace desktop
