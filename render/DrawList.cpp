/*
 * Flattens a scene's object tree into a draw list: commands in painting order, with vertices and
 * text runs in side arrays that commands index into. The builder clears the list, sets its target,
 * then walks the tree depth first, handing each object its parent's transform and clip, and
 * converts canvas units to pixels as it goes. Begin and End bracket the commands of one element,
 * so a run of commands can be traced back to its object. The Fill and Draw calls append overlay
 * elements to the same list, so they belong after the scene is built. Facts costly to read from
 * pixels are kept per sprite in the builder.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "render/ButtonLook.h"
#include "render/ParticleLooks.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kInvisible = 0.002f;  // alpha below this draws nothing

// Nine-slice borders found in the picture itself (sprites carry none): the run of
// columns (rows) around the centre that repeat the centre one can stretch; what lies
// outside it are the corners.
void FindBorder(const Sprite& s, int out[4]) {
    const int w = s.width, h = s.height;
    const std::vector<std::uint8_t>& rgba = s.pixels();
    auto px = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
    auto same = [](const std::uint8_t* a, const std::uint8_t* b) {
        // Each channel, alpha included, may differ by up to 10 of 255, so slight noise in the
        // picture does not end the stretchable run.
        for (int k = 0; k < 4; ++k)
            if (std::abs(a[k] - b[k]) > 10) return false;
        return true;
    };
    auto columnLike = [&](int x, int cx) {
        for (int y = 0; y < h; ++y)
            if (!same(px(x, y), px(cx, y))) return false;
        return true;
    };
    auto rowLike = [&](int y, int cy) {
        for (int x = 0; x < w; ++x)
            if (!same(px(x, y), px(x, cy))) return false;
        return true;
    };
    // Each candidate is compared with the centre line, not with its neighbour, so a slow gradient
    // cannot creep outward in small steps that each pass the tolerance.
    int cx = w / 2, cy = h / 2, l = cx, r = cx, t = cy, b = cy;
    while (l > 0 && columnLike(l - 1, cx)) --l;
    while (r < w - 1 && columnLike(r + 1, cx)) ++r;
    while (t > 0 && rowLike(t - 1, cy)) --t;
    while (b < h - 1 && rowLike(b + 1, cy)) ++b;
    // Written as thicknesses: left, top, right, bottom. In a picture 32 wide whose columns 10 to
    // 21 match the centre, left is 10 and right is 32 - 1 - 21 = 10. The centre line is never part
    // of a border, so left plus right stays below the width.
    out[0] = l, out[1] = t, out[2] = w - 1 - r, out[3] = h - 1 - b;
}

// Guards the code that indexes texels: the size must be positive, and the bytes must either be
// there in full or be available from a painter. Negative sizes count as zero.
bool HasPixels(const Sprite& s) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, s.width)) * std::max(0, s.height);
    // A lazy sprite is drawn at its own size, so asking must not draw it yet.
    return n > 0 && (s.painter || s.rgba.size() >= n * 4);
}

// Share of pixels at least half opaque.
float Coverage(const Sprite& s) {
    // AddImage draws a sprite without pixels as a solid rectangle, hence full coverage.
    if (!HasPixels(s)) return 1;
    const std::size_t n = static_cast<std::size_t>(s.width) * s.height;
    const std::vector<std::uint8_t>& rgba = s.pixels();
    std::size_t solid = 0;
    for (std::size_t i = 0; i < n; ++i) solid += rgba[i * 4 + 3] >= 128;
    return static_cast<float>(solid) / n;
}

}  // namespace

DrawRect DrawRect::Intersect(const DrawRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The sign of a size is dropped here, so a mirrored object still gets a rect with positive sides.
// Callers that mirror the picture must read the sign from the size they passed in.
DrawRect DrawTarget::ToPixels(Vec2 centre, Vec2 size) const {
    Vec2 c = ToPixels(centre);
    float w = std::abs(size.x) * scale, h = std::abs(size.y) * scale;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// Built on the first call and shared afterwards, so every dot and ellipse uses one texture
// whatever its size or colour.
const SpritePtr& DotSprite() {
    static const SpritePtr dot = [] {
        constexpr int n = 32;
        auto s = Sprite::Make("(dot)", n, n);
        // White everywhere, even outside the disc, so the command's colour alone tints it and
        // filtering at the rim brings in no dark fringe. The loop below then writes only alpha.
        std::fill(s->rgba.begin(), s->rgba.end(), 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = x + 0.5f - n / 2.f, dy = y + 0.5f - n / 2.f;
                float d = std::sqrt(dx * dx + dy * dy);
                // Alpha falls from 1 to 0 over the last 1.5 texels of the radius of 16: at 14.5 it
                // is 1, at 15.25 it is 0.5, at 16 it is 0. This softens the edge when the dot is
                // scaled.
                float a = std::clamp((n / 2.f - d) / 1.5f, 0.f, 1.f);
                s->rgba[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
            }
        return SpritePtr(s);
    }();
    return dot;
}

// Returns a copy of the pixels in which colour has been spread into fully clear texels next to
// visible ones. A linear filter mixes in the colour of clear neighbours too, which would otherwise
// show as a fringe. Alpha is left as it was, so the shape does not change.
std::vector<std::uint8_t> TexturePixels(const Sprite& s) {
    std::vector<std::uint8_t> px = s.pixels();
    if (!HasPixels(s)) return px;
    const int w = s.width, h = s.height;
    std::vector<std::uint8_t> done(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) done[i] = px[i * 4 + 3] > 0;
    // Each pass reaches one texel further, so colour ends up to three texels outside the visible
    // shape.
    for (int pass = 0; pass < 3; ++pass) {
        // Texels filled in this pass are marked in a second mask. Marking them in the one being
        // read would let colour run along the scan direction within a single pass.
        std::vector<std::uint8_t> next = done;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int i = y * w + x;
                if (done[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        int j = yy * w + xx;
                        if (!done[j]) continue;
                        r += px[j * 4], g += px[j * 4 + 1], b += px[j * 4 + 2], ++n;
                    }
                // A texel with no coloured neighbour yet keeps its colour and waits for a later
                // pass.
                if (n) {
                    px[i * 4] = static_cast<std::uint8_t>(r / n);
                    px[i * 4 + 1] = static_cast<std::uint8_t>(g / n);
                    px[i * 4 + 2] = static_cast<std::uint8_t>(b / n);
                    next[i] = 1;
                }
            }
        done.swap(next);
    }
    return px;
}

// ---- the list ----

void DrawList::Clear() {
    // Target and builder are kept; only what was recorded goes.
    cmds.clear();
    vertices.clear();
    texts.clear();
    elements.clear();
    stats = {};
}

std::string DrawList::PathOf(const DrawElement& e) { return e.object ? e.object->Path() : std::string("(overlay)"); }

// The command's first field indexes texts here, while for a fan it indexes vertices, so the kind
// must be checked before it is used. The pointer is into the texts vector and is good only until
// another run is added or the list is cleared.
const TextRun* DrawList::TextOf(const DrawElement& e) const {
    if (e.kind != DrawElement::Kind::Text || e.cmdCount == 0) return nullptr;
    return &texts[static_cast<std::size_t>(cmds[static_cast<std::size_t>(e.firstCmd)].first)];
}

// The reference points into cmds, so it must be filled in before the next Add, which may move the
// storage.
DrawCmd& DrawList::Add(DrawCmd::Kind kind, const DrawRect& clip) {
    DrawCmd& c = cmds.emplace_back();
    c.kind = kind;
    c.clip = clip;
    return c;
}

// The element stays open until End, and its reference is lost if another Begin grows the vector.
// Finish one element before starting the next.
DrawElement& DrawList::Begin(const GameObject* o, DrawElement::Kind kind) {
    DrawElement& e = elements.emplace_back();
    e.object = o;
    e.kind = kind;
    e.firstCmd = static_cast<int>(cmds.size());
    return e;
}

// The count is whatever was added since Begin, so an element's commands are contiguous. It can be
// zero, as for a filled image at fill 0.
void DrawList::End(DrawElement& e) { e.cmdCount = static_cast<int>(cmds.size()) - e.firstCmd; }

// Opens no element of its own: the dot counts towards the element that is open around the call.
// Position and radius are in canvas units.
void DrawList::Dot(Vec2 canvas, float radius, Color c, const DrawRect& clip) {
    if (c.a <= kInvisible || radius <= 0) return;
    Vec2 p = target.ToPixels(canvas);
    float r = radius * target.scale;
    DrawCmd& d = Add(DrawCmd::Kind::Image, clip);
    d.texture = DotSprite().get();
    d.color = c;
    d.rect = {p.x - r, p.y - r, 2 * r, 2 * r};
}

// Lays out at the output's exact scale (crisp glyphs) times the object's scale rounded
// to eighths, so a scale tween reuses a few rasters instead of making one per frame;
// the rest is a small stretch.
void DrawList::Label(std::string_view text, int fontSize, Color color, Color outline, TextAnchor alignment,
                     bool bestFit, bool bold, Vec2 localSize, float unitScale, const DrawRect& rect,
                     const DrawRect& clip, const GameObject* o) {
    if (color.a <= kInvisible) return;
    // The scale really wanted, in output pixels per local unit; q below is the rounded one used
    // for the raster.
    const float px = unitScale * target.scale;
    if (px <= 0) return;
    // With a target scale of 2 and a unit scale of 0.52, 0.52 * 8 rounds to 4, giving 0.5 and q =
    // 1; px is 1.04, so the raster is drawn at 1.04. The floor of one eighth keeps tiny labels
    // from rounding to 0, which would make px / q divide by zero.
    const float q = target.scale * std::max(0.125f, std::round(unitScale * 8) / 8);
    ++stats.texts;
    DrawElement& e = Begin(o, DrawElement::Kind::Text);
    e.rect = rect.Intersect(clip);
    e.color = color;
    DrawCmd& c = Add(DrawCmd::Kind::Text, clip);
    // The command keeps the whole rect and leaves the cutting to its clip, while the element
    // records only the part inside the clip.
    c.rect = rect;
    c.color = color;
    // Taken before the run is added, so it is the index the new run will get.
    c.first = static_cast<int>(texts.size());
    TextRun& t = texts.emplace_back();
    t.text.assign(text);
    t.color = color;
    t.outline = outline;
    t.alignment = alignment;
    t.bold = bold;
    t.bestFit = bestFit;
    t.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * q)));
    t.boxWidth = std::max(0, static_cast<int>(std::lround(localSize.x * q)));
    t.boxHeight = std::max(0, static_cast<int>(std::lround(localSize.y * q)));
    // The outline follows the raster's font size, not the final one: size 28 at q = 1 gives 2
    // pixels. A visible outline never rounds away to nothing; a clear one gives 0.
    t.outlinePx = outline.a > 0 ? std::max(1, static_cast<int>(std::lround(fontSize * q / 14))) : 0;
    t.drawScale = px / q;
    t.rect = rect;
    End(e);
}

void DrawList::FillRect(Vec2 centre, Vec2 size, Color c) {
    const DrawRect canvas = target.canvasRect();
    const DrawRect px = target.ToPixels(centre, size);
    DrawElement& e = Begin(nullptr, DrawElement::Kind::Image);
    e.rect = px.Intersect(canvas);
    e.color = c;
    e.cover = c.a;
    DrawCmd& d = Add(DrawCmd::Kind::Rect, canvas);
    d.color = c;
    d.rect = px;
    End(e);
}

// Stretches the shared dot over the ellipse's bounding box.
void DrawList::FillEllipse(Vec2 centre, Vec2 radii, Color c) {
    if (c.a <= kInvisible) return;
    const DrawRect canvas = target.canvasRect();
    const DrawRect px = target.ToPixels(centre, {2 * radii.x, 2 * radii.y});
    DrawElement& e = Begin(nullptr, DrawElement::Kind::Image);
    e.rect = px.Intersect(canvas);
    e.color = c;
    // A disc fills about pi / 4 of its box, and stretching it into an ellipse keeps that share.
    e.cover = c.a * 0.78f;  // a disc
    DrawCmd& d = Add(DrawCmd::Kind::Image, canvas);
    d.texture = DotSprite().get();
    d.color = c;
    d.rect = px;
    End(e);
}

void DrawList::DrawSprite(const SpritePtr& sprite, Vec2 centre, Vec2 size, Color c) {
    if (!sprite || !HasPixels(*sprite)) return;
    const DrawRect canvas = target.canvasRect();
    const DrawRect px = target.ToPixels(centre, size);
    // Counting coverage reads every pixel, so a list that a builder has filled takes the figure
    // from the builder's cache; any other list counts it on each call.
    const float coverage = builder_ ? builder_->Info(sprite).coverage : Coverage(*sprite);
    DrawElement& e = Begin(nullptr, DrawElement::Kind::Image);
    e.sprite = sprite.get();
    e.rect = px.Intersect(canvas);
    e.color = c;
    e.cover = c.a * coverage;
    DrawCmd& d = Add(DrawCmd::Kind::Image, canvas);
    d.texture = sprite.get();
    d.color = c;
    d.rect = px;
    End(e);
}

void DrawList::DrawText(std::string_view text, Vec2 centre, Vec2 size, int fontSize, Color c, TextAnchor anchor,
                        bool bold, Color outline) {
    // Overlay text is already in canvas units, so its unit scale is 1 and the raster needs no
    // extra stretch. Best fit is on.
    Label(text, fontSize, c, outline, anchor, true, bold, size, 1, target.ToPixels(centre, size), target.canvasRect(),
          nullptr);
}

// ---- the builder ----

DrawListBuilder::SpriteInfo& DrawListBuilder::Info(const SpritePtr& sprite) {
    // Entries are keyed by address. Each holds its sprite, so the address cannot pass to another
    // sprite while the entry exists and hand it the wrong figures.
    auto it = sprites_.find(sprite.get());
    if (it != sprites_.end()) return it->second;
    SpriteInfo info;
    info.keep = sprite;
    info.coverage = Coverage(*sprite);
    return sprites_.emplace(sprite.get(), std::move(info)).first->second;
}

void DrawListBuilder::Build(Runtime& rt, const DrawTarget& target, DrawList& out) {
    // Must come first, since it clears the list. The labels added after it are therefore painted
    // over the scene.
    BuildScene(rt.scene(), target, out);
    const std::vector<GuiLabel> labels = rt.CollectGui();
    if (labels.empty()) return;
    const DrawRect canvas = target.canvasRect();
    // Labels come in device screen units. With a canvas 540 pixels wide on a screen of 1080, kx is
    // 0.5, so a label at 100 lands 50 pixels in from the canvas's left edge. The lower bound of 1
    // avoids dividing by zero.
    const float kx = canvas.w / std::max(1, rt.device().screenWidth);
    const float ky = canvas.h / std::max(1, rt.device().screenHeight);
    for (const GuiLabel& l : labels) {
        if (l.text.empty()) continue;
        DrawRect rect{canvas.x + l.topLeft.x * kx, canvas.y + l.topLeft.y * ky, l.size.x * kx, l.size.y * ky};
        DrawElement& e = out.Begin(nullptr, DrawElement::Kind::Text);
        e.rect = rect.Intersect(canvas);
        e.color = l.color;
        DrawCmd& c = out.Add(DrawCmd::Kind::Text, canvas);
        c.rect = rect;
        c.color = l.color;
        c.first = static_cast<int>(out.texts.size());
        TextRun& t = out.texts.emplace_back();
        t.text = l.text;
        t.color = l.color;
        t.outline = {0, 0, 0, 0.8f};
        t.outlinePx = 1;
        t.alignment = TextAnchor::UpperLeft;
        t.bestFit = false;
        // These sizes are in output pixels already, so the rounding to eighths in Label is not
        // needed. The font follows the vertical scale alone.
        t.pixelSize = std::max(1, static_cast<int>(std::lround(l.fontSize * ky)));
        t.boxWidth = static_cast<int>(rect.w);
        t.rect = rect;
        out.End(e);
    }
}

// The out_ pointer is set only while the walk runs, and Visit, AddImage and AddParticles all
// depend on it. The list's link back to this builder remains afterwards, so the builder must
// outlive later DrawSprite calls on that list.
void DrawListBuilder::BuildScene(const Scene& scene, const DrawTarget& target, DrawList& out) {
    out.Clear();
    out.target = target;
    out.builder_ = this;
    out_ = &out;
    const DrawRect canvas = target.canvasRect();
    const auto& roots = scene.roots();
    for (std::size_t i = 0; i < roots.size(); ++i) Visit(*roots[i], Xf{}, canvas);
    out_ = nullptr;
}

// Paints an object's image, then its text, its children and last its particles, so each covers the
// ones before. An inactive object ends the walk for its whole subtree.
void DrawListBuilder::Visit(const GameObject& o, const Xf& parent, const DrawRect& clipIn) {
    if (!o.activeInHierarchy()) return;
    DrawList& out = *out_;
    ++out.stats.objects;
    Xf xf;
    // Scale and offset only. A parent at 100 with scale 2 puts a child with local position 10 and
    // local scale 0.5 at 120 with scale 1.
    xf.scale = {parent.scale.x * o.localScale().x, parent.scale.y * o.localScale().y};
    xf.pos = {parent.pos.x + parent.scale.x * o.localPosition().x, parent.pos.y + parent.scale.y * o.localPosition().y};

    const Image* img = nullptr;
    const Text* txt = nullptr;
    const ParticleSystem* ps = nullptr;
    bool mask = false;
    // One pass sorts the components by role. The casts are unchecked, so a component must report
    // the role that matches its type. If two share a role, the later one is drawn.
    for (const auto& c : o.components()) {
        Component* p = c.get();
        switch (p->drawRole()) {
            case Component::DrawRole::None: break;
            case Component::DrawRole::Image: img = static_cast<const Image*>(p); break;
            case Component::DrawRole::Text: txt = static_cast<const Text*>(p); break;
            case Component::DrawRole::Mask: mask = mask || p->enabled(); break;
            case Component::DrawRole::Particles: ps = static_cast<const ParticleSystem*>(p); break;
        }
    }

    // May be negative for a mirrored object; AddImage takes the flips from this sign, which rect
    // no longer has.
    const Vec2 size{o.sizeDelta.x * xf.scale.x, o.sizeDelta.y * xf.scale.y};

    const DrawRect rect = out.target.ToPixels(xf.pos, size);
    // Decides only about this object's own image and text. Children may lie outside their parent's
    // rect, so they are visited either way.
    const bool visible = !rect.Intersect(clipIn).Empty();
    if (img && img->enabled()) {
        if (visible) AddImage(o, *img, rect, size, clipIn);
        else ++out.stats.culled;
    }
    if (txt && txt->enabled() && !txt->text.empty()) {
        // Text is sized by the vertical scale, with the horizontal one standing in when that is
        // zero.
        float unitScale = std::abs(xf.scale.y) > 0 ? std::abs(xf.scale.y) : std::abs(xf.scale.x);
        // A text with no width has an empty rect and would always look hidden, so it is laid out
        // regardless.
        if (visible || o.sizeDelta.x <= 0)
            out.Label(txt->text, txt->fontSize, txt->color, txt->outline, txt->alignment, txt->bestFit, txt->bold,
                      o.sizeDelta, unitScale, rect, clipIn, &o);
        else
            ++out.stats.culled;
    }

    // A mask limits the children alone: the object's own image, text and particles use the
    // incoming clip. If nothing of the mask is left, the whole subtree is skipped.
    DrawRect clip = mask ? clipIn.Intersect(rect) : clipIn;
    if (!mask || !clip.Empty()) {
        const auto& kids = o.children();
        for (std::size_t i = 0; i < kids.size(); ++i) Visit(*kids[i], xf, clip);
    }
    if (ps && ps->isActiveAndEnabled() && ps->isPlaying()) AddParticles(*ps, o, xf, size, clipIn);
}

void DrawListBuilder::AddImage(const GameObject& o, const Image& img, const DrawRect& rect, Vec2 size,
                               const DrawRect& clip) {
    const GraphicLook look = LookOf(img);
    const Color c = look.color;
    if (c.a <= kInvisible) return;
    DrawList& out = *out_;
    ++out.stats.images;
    const SpritePtr& sprite = look.sprite;
    SpriteInfo* info = sprite ? &Info(sprite) : nullptr;
    // True implies a sprite, and so a non-null info, which the sliced case below relies on.
    const bool textured = sprite && HasPixels(*sprite);
    DrawElement& e = out.Begin(&o, DrawElement::Kind::Image);
    e.sprite = sprite.get();
    e.rect = rect.Intersect(clip);
    e.full = rect;
    e.color = c;
    const bool partial = img.type == Image::Type::Filled && img.fillAmount() < 1;
    // An estimate of how much of the rect gets painted: a picture 0.8 covered, at alpha 0.5 and a
    // quarter filled, counts as 0.1.
    e.cover = (info ? info->coverage : 1.f) * c.a * (partial ? img.fillAmount() : 1.f);

    auto quad = [&](const DrawRect& d, float u0, float v0, float u1, float v1, const DrawRect& cl) {
        DrawCmd& q = out.Add(DrawCmd::Kind::Quad, cl);
        q.texture = sprite.get();
        q.color = c;
        q.rect = d;
        q.u0 = u0, q.v0 = v0, q.u1 = u1, q.v1 = v1;
    };
    if (!textured) {
        // No sprite: a plain rectangle in the image's colour.
        DrawCmd& r = out.Add(DrawCmd::Kind::Rect, clip);
        r.color = c;
        r.rect = rect;
        out.End(e);
        return;
    }
    const float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
    const float unit = out.target.scale;
    switch (img.type) {
        case Image::Type::Filled: {
            const float f = img.fillAmount();
            // Leaves the element in the list with no commands.
            if (f <= 0) break;
            if (img.fillMethod == Image::FillMethod::Radial360) {
                // Origin 0 bottom, 1 right, 2 top, 3 left, running clockwise. Angles in the
                // unit square, y up, measured clockwise from straight up.
                const float start = kPi - std::clamp(img.fillOrigin, 0, 3) * kPi / 2;
                // Origin 0 starts at pi, straight down. At half fill the sweep is pi, running
                // clockwise through the left side to the top, so the left half shows.
                const float sweep = f * 2 * kPi;
                auto at = [&](float a) {
                    float dx = std::sin(a), dy = std::cos(a);
                    // Dividing by the larger component pushes the direction out from the circle to
                    // the square: at 45 degrees both parts become 1, the top right corner. One of
                    // the two is always at least 0.7, so m is never zero.
                    float m = std::max(std::abs(dx), std::abs(dy));
                    float nx = dx / m, ny = dy / m;  // on the square's edge
                    // Position and texture coordinate use the same fractions, so the picture is
                    // uncovered rather than bent. The y is turned over because pixel rows run
                    // downwards.
                    return DrawVertex{rect.x + (nx + 1) / 2 * rect.w, rect.y + (1 - ny) / 2 * rect.h, (nx + 1) / 2,
                                      (1 - ny) / 2};
                };
                DrawCmd& fan = out.Add(DrawCmd::Kind::Fan, clip);
                fan.texture = sprite.get();
                fan.color = c;
                fan.rect = rect;
                fan.first = static_cast<int>(out.vertices.size());
                // The hub of the fan; the outline points after it must stay in clockwise order.
                out.vertices.push_back({rect.x + rect.w / 2, rect.y + rect.h / 2, 0.5f, 0.5f});
                out.vertices.push_back(at(start));
                // Corners sit at odd multiples of 45 degrees; between them the edge is straight.
                const float eighth = kPi / 4;
                // The first corner past the start. From pi, (pi - pi/4) / (pi/2) is 1.5, which
                // floors to 1, and the result is 5/4 pi, the bottom left corner.
                float next = (std::floor((start - eighth) / (2 * eighth)) + 1) * 2 * eighth + eighth;
                int n = 2;
                // The small margin keeps a corner that falls on the end angle from being added
                // twice. A full turn from an edge's middle takes four corners, seven vertices with
                // the hub and both ends.
                while (next < start + sweep - 1e-4f && n < 11) {
                    out.vertices.push_back(at(next));
                    next += 2 * eighth;
                    ++n;
                }
                out.vertices.push_back(at(start + sweep));
                fan.count = static_cast<int>(out.vertices.size()) - fan.first;
                break;
            }
            DrawRect d = rect;
            float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            if (img.fillMethod == Image::FillMethod::Horizontal) {
                d.w = rect.w * f;
                // The texture range shrinks with the rect, so the picture is revealed, not
                // squeezed. A rect 200 wide at 0.25 filled from the right is drawn 50 wide, 150
                // in, with u from 0.75 to 1.
                if (img.fillOrigin == 1) d.x = rect.x + rect.w - d.w, u0 = 1 - f;
                else u1 = f;
            } else {
                d.h = rect.h * f;
                if (img.fillOrigin == 1) v1 = f;  // from the top
                else d.y = rect.y + rect.h - d.h, v0 = 1 - f;
            }
            quad(d, u0, v0, u1, v1, clip);
            break;
        }
        case Image::Type::Sliced: {
            // Corners keep their size (one sprite pixel per canvas unit, smaller when the
            // rect is smaller than the sprite); edges and centre stretch.
            int* bd = info->border;
            // A negative first entry means not measured yet. The result is written into the cached
            // info, so the pixels are scanned once per sprite.
            if (bd[0] < 0) FindBorder(*sprite, bd);
            // Output pixels per sprite pixel. A sprite 64 wide in a rect of 32 units gives 0.5,
            // times a target scale of 2 makes 1. Shrinking with the rect keeps opposite corners
            // from overlapping.
            const float k = std::min({1.f, std::abs(size.x) / sw, std::abs(size.y) / sh}) * unit;
            // Whole pixels at every cut, so the nine pieces meet without a seam.
            const float xs[4] = {std::round(rect.x), std::round(rect.x + bd[0] * k),
                                 std::round(rect.x + rect.w - bd[2] * k), std::round(rect.x + rect.w)};
            const float ys[4] = {std::round(rect.y), std::round(rect.y + bd[1] * k),
                                 std::round(rect.y + rect.h - bd[3] * k), std::round(rect.y + rect.h)};
            // Texture cuts stay at the exact borders: 12 of 48 gives 0.25, and 0.75 on the far
            // side.
            const float us[4] = {0, bd[0] / sw, 1 - bd[2] / sw, 1}, vs[4] = {0, bd[1] / sh, 1 - bd[3] / sh, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    DrawRect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    // A border of zero, or one rounded away, leaves an empty piece that needs no
                    // command.
                    if (d.w > 0 && d.h > 0) quad(d, us[i], vs[j], us[i + 1], vs[j + 1], clip);
                }
            break;
        }
        case Image::Type::Tiled: {
            // Tiles at the sprite's native size in canvas units, cut at the rect.
            const float tw = sw * unit, th = sh * unit;
            // Tiles below one pixel would need huge numbers of commands, and a step of zero would
            // never advance.
            if (tw < 1 || th < 1) break;
            // Edge tiles keep their full size and are cut by the clip: a row 100 wide with tiles
            // of 32 has four, the last showing only 4 pixels.
            const DrawRect cut = clip.Intersect(rect);
            int count = 0;
            // The cap is tested in both loops, so reaching it ends the rows as well as the current
            // row.
            for (float y = rect.y; y < rect.y + rect.h && count < 2000; y += th)
                for (float x = rect.x; x < rect.x + rect.w && count < 2000; x += tw, ++count) {
                    DrawCmd& t = out.Add(DrawCmd::Kind::Image, cut);
                    t.texture = sprite.get();
                    t.color = c;
                    t.rect = {x, y, tw, th};
                }
            break;
        }
        case Image::Type::Simple:
        default: {
            DrawRect d = rect;
            if (img.preserveAspect && sw > 0 && sh > 0) {
                // The smaller ratio fits the whole picture inside: a 50 by 50 sprite in a 200 by
                // 100 rect gets k = 2 and is drawn 100 by 100, centred with 50 free on each side.
                float k = std::min(rect.w / sw, rect.h / sh);
                d = {rect.x + (rect.w - sw * k) / 2, rect.y + (rect.h - sh * k) / 2, sw * k, sh * k};
            }
            DrawCmd& s = out.Add(DrawCmd::Kind::Image, clip);
            s.texture = sprite.get();
            s.color = c;
            s.rect = d;
            s.flipX = size.x < 0;
            s.flipY = size.y < 0;
            break;
        }
    }
    out.End(e);
}

// Stand-ins for particle effects, in the look the scene registered for the effect.
// Positions are a function of the effect's clock alone.
void DrawListBuilder::AddParticles(const ParticleSystem& ps, const GameObject& o, const Xf& xf, Vec2 size,
                                   const DrawRect& clip) {
    DrawList& out = *out_;
    ++out.stats.particles;
    // Keeps the fmod and the division below away from a zero duration.
    const float d = std::max(0.05f, ps.duration);
    ParticleFrame f(out, clip);
    // With a duration of 2 and the clock at 5, a looping effect is at t = 1, u = 0.5; one that
    // plays once rests at t = 2, u = 1.
    f.t = ps.loop ? std::fmod(ps.time(), d) : std::min(ps.time(), d);
    f.u = f.t / d;
    // Seeded by the name, not the address, so the same run draws the same sparks.
    std::uint32_t seed = 2166136261u;
    for (char ch : o.name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
    // Mixing in the play count gives each replay its own sparks, while the seed holds still during
    // one play so they do not jump between frames.
    f.seed = seed ^ static_cast<std::uint32_t>(ps.playCount() * 7919);
    f.centre = xf.pos;
    // Held between 80 and 400 canvas units, so an object with no size still gets a visible effect
    // and a huge one does not fill the screen.
    f.extent = std::clamp(std::max(std::abs(size.x), std::abs(size.y)), 80.f, 400.f);
    DrawElement& e = out.Begin(&o, DrawElement::Kind::Particles);
    e.rect = out.target.ToPixels(f.centre, {f.extent, f.extent});
    e.color = {1, 1, 1, 1};
    const ParticleLook* look = ps.look.empty() ? nullptr : FindParticleLook(o.scene().runtime(), ps.look);
    // An effect with no look name, or one whose look is not found or is empty, falls back to
    // sparkles. Either way the commands land in the element opened above.
    if (look && *look) (*look)(f);
    else DrawSparkles(f);
    out.End(e);
}

}  // namespace engine
