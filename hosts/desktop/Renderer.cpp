#include "hosts/desktop/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Gui.h"
#include "engine/Scene.h"

namespace desktop {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_FRect ToF(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// Transparent pixels take their neighbours' colour so linear filtering does not pull
// dark fringes out of them (sprites are straight alpha with black in the clear parts).
std::vector<std::uint8_t> Bleed(const engine::Sprite& s) {
    std::vector<std::uint8_t> px = s.pixels();
    const int w = s.width, h = s.height;
    std::vector<std::uint8_t> done(static_cast<std::size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) done[i] = px[i * 4 + 3] > 0;
    for (int pass = 0; pass < 3; ++pass) {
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

// Nine-slice borders found in the picture itself (sprites carry none): the run of
// columns (rows) around the centre that repeat the centre one can stretch; what lies
// outside it are the corners.
void FindBorder(const engine::Sprite& s, int out[4]) {
    const int w = s.width, h = s.height;
    const std::vector<std::uint8_t>& rgba = s.pixels();
    auto px = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
    auto same = [](const std::uint8_t* a, const std::uint8_t* b) {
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
    int cx = w / 2, cy = h / 2, l = cx, r = cx, t = cy, b = cy;
    while (l > 0 && columnLike(l - 1, cx)) --l;
    while (r < w - 1 && columnLike(r + 1, cx)) ++r;
    while (t > 0 && rowLike(t - 1, cy)) --t;
    while (b < h - 1 && rowLike(b + 1, cy)) ++b;
    out[0] = l, out[1] = t, out[2] = w - 1 - r, out[3] = h - 1 - b;
}

// Small deterministic hash for particle scatter.
float Hash01(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return (h >> 8) / 16777216.f;
}

// Case-blind search of a lower-case word in the object's or its parent's name.
bool NameHas(const engine::GameObject& o, std::string_view word) {
    auto has = [word](const std::string& name) {
        auto eq = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
        return std::search(name.begin(), name.end(), word.begin(), word.end(), eq) != name.end();
    };
    return has(o.name) || (o.parent() && has(o.parent()->name));
}

// Unity's default button tints.
constexpr Color kPressedTint{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
constexpr Color kDisabledTint{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};

HAlign HorizontalOf(engine::TextAnchor a) {
    int i = static_cast<int>(a) % 3;
    return i == 0 ? HAlign::Left : i == 1 ? HAlign::Center : HAlign::Right;
}
int VerticalOf(engine::TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 top, 1 middle, 2 bottom

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, TextCache& text, const Viewport& viewport)
    : r_(renderer), text_(text), vp_(viewport) {
    // A soft white disc for particles and round primitives.
    constexpr int n = 32;
    std::vector<std::uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x + 0.5f - n / 2.f, dy = y + 0.5f - n / 2.f;
            float d = std::sqrt(dx * dx + dy * dy);
            px[(y * n + x) * 4 + 3] = Byte(std::clamp((n / 2.f - d) / 1.5f, 0.f, 1.f));
        }
    dot_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, n, n);
    if (dot_) {
        SDL_UpdateTexture(dot_, nullptr, px.data(), n * 4);
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    }
}

Renderer::~Renderer() {
    for (auto& [p, e] : sprites_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (dot_) SDL_DestroyTexture(dot_);
}

Renderer::SpriteEntry& Renderer::Entry(const engine::SpritePtr& sprite) {
    auto it = sprites_.find(sprite.get());
    if (it != sprites_.end()) return it->second;
    SpriteEntry e{sprite, nullptr, 0};
    const std::size_t n = static_cast<std::size_t>(std::max(0, sprite->width)) * std::max(0, sprite->height);
    const std::vector<std::uint8_t>& rgba = sprite->pixels();
    if (n > 0 && rgba.size() >= n * 4) {
        e.texture = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
        if (e.texture) {
            std::vector<std::uint8_t> px = Bleed(*sprite);
            SDL_UpdateTexture(e.texture, nullptr, px.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
        std::size_t solid = 0;
        for (std::size_t i = 0; i < n; ++i) solid += rgba[i * 4 + 3] >= 128;
        e.coverage = static_cast<float>(solid) / n;
    }
    return sprites_.emplace(sprite.get(), std::move(e)).first->second;
}

void Renderer::SetClip(const PixelRect& c) {
    if (c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
    clip_ = c;
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(r_, &r);
}

void Renderer::BeginFrame(Color letterbox) {
    stats_ = {};
    clip_ = {-1, -1, -1, -1};
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, Byte(letterbox.r), Byte(letterbox.g), Byte(letterbox.b), 255);
    SDL_RenderClear(r_);
}

void Renderer::EndFrame() {
    SDL_RenderSetClipRect(r_, nullptr);
    clip_ = {-1, -1, -1, -1};
    text_.EndFrame();
}

void Renderer::DrawScene(const engine::Scene& scene) {
    const PixelRect canvas = vp_.canvasRect();
    const auto& roots = scene.roots();
    for (std::size_t i = 0; i < roots.size(); ++i) Visit(*roots[i], Xf{}, canvas);
}

void Renderer::Visit(const engine::GameObject& o, const Xf& parent, const PixelRect& clipIn) {
    if (!o.activeInHierarchy()) return;
    ++stats_.objects;
    Xf xf;
    xf.scale = {parent.scale.x * o.localScale.x, parent.scale.y * o.localScale.y};
    xf.pos = {parent.pos.x + parent.scale.x * o.localPosition.x, parent.pos.y + parent.scale.y * o.localPosition.y};

    const engine::Image* img = nullptr;
    const engine::Text* txt = nullptr;
    const engine::ParticleSystem* ps = nullptr;
    const engine::Animator* anim = nullptr;
    bool mask = false;
    for (const auto& c : o.components()) {
        engine::Component* p = c.get();
        if (auto* g = dynamic_cast<engine::Graphic*>(p)) {
            if (auto* i = dynamic_cast<engine::Image*>(g)) img = i;
            else if (auto* t = dynamic_cast<engine::Text*>(g)) txt = t;
        } else if (dynamic_cast<engine::RectMask*>(p)) {
            mask = mask || p->enabled();
        } else if (auto* a = dynamic_cast<engine::Animator*>(p)) {
            anim = a;
        } else if (auto* q = dynamic_cast<engine::ParticleSystem*>(p)) {
            ps = q;
        }
    }

    Vec2 size{o.sizeDelta.x * xf.scale.x, o.sizeDelta.y * xf.scale.y};
    // An animator stand-in that plays a state: a small bob and squash, gentler on big
    // objects, so machines and workers look busy. It changes only what is drawn.
    if (anim && anim->isActiveAndEnabled() && !anim->currentState().empty() && anim->speed != 0) {
        float t = anim->stateTime();
        float extent = std::max({std::abs(size.x), std::abs(size.y), 1.f});
        float k = std::clamp(160.f / extent, 0.15f, 1.f);
        // Flat things (belts) barely bob; upright ones (machines, workers) hop.
        float upright = std::clamp(std::abs(size.y) / std::max(1.f, std::abs(size.x)), 0.1f, 1.f);
        float bob = 2.5f * k * upright * std::sin(2 * kPi * 1.6f * t);
        float squash = 0.03f * k * std::sin(2 * kPi * 3.2f * t);
        xf.pos.y += bob;
        xf.scale.x *= 1 + squash;
        xf.scale.y *= 1 - squash;
        size = {o.sizeDelta.x * xf.scale.x, o.sizeDelta.y * xf.scale.y};
    }

    const PixelRect rect = vp_.ToPixels(xf.pos, size);
    const bool visible = !rect.Intersect(clipIn).Empty();
    if (img && img->enabled()) {
        if (visible) DrawImage(o, *img, rect, size, clipIn);
        else ++stats_.culled;
    }
    if (txt && txt->enabled() && !txt->text.empty()) {
        float unitScale = std::abs(xf.scale.y) > 0 ? std::abs(xf.scale.y) : std::abs(xf.scale.x);
        Label l{txt->text, txt->fontSize, txt->color, txt->outline, txt->alignment, txt->bestFit, txt->bold};
        if (visible || o.sizeDelta.x <= 0) DrawLabel(l, &o, o.sizeDelta, unitScale, rect, clipIn);
        else ++stats_.culled;
    }

    PixelRect clip = mask ? clipIn.Intersect(rect) : clipIn;
    if (!mask || !clip.Empty()) {
        const auto& kids = o.children();
        for (std::size_t i = 0; i < kids.size(); ++i) Visit(*kids[i], xf, clip);
    }
    if (ps && ps->isActiveAndEnabled() && ps->isPlaying()) {
        SetClip(clipIn);
        DrawParticles(*ps, o, xf, size);
    }
}

// Geometry carries the tint in its vertex colours; the texture's own modulation is
// reset so backends that also apply it agree.
static void ResetMod(SDL_Texture* tex) {
    if (!tex) return;
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
}

void Renderer::Quad(SDL_Texture* tex, const PixelRect& d, float u0, float v0, float u1, float v1, Color c) {
    ResetMod(tex);
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    SDL_Vertex v[4] = {
        {{d.x, d.y}, col, {u0, v0}},
        {{d.x + d.w, d.y}, col, {u1, v0}},
        {{d.x + d.w, d.y + d.h}, col, {u1, v1}},
        {{d.x, d.y + d.h}, col, {u0, v1}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

// Unity's radial fill: origin 0 bottom, 1 right, 2 top, 3 left, running clockwise.
void Renderer::RadialFill(SDL_Texture* tex, const PixelRect& d, float amount, int origin, Color c) {
    if (amount <= 0) return;
    ResetMod(tex);
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    // Angles in the unit square, y up, measured clockwise from straight up.
    const float start = kPi - std::clamp(origin, 0, 3) * kPi / 2;  // bottom = pi, right = pi/2
    const float sweep = amount * 2 * kPi;
    auto at = [&](float a) {
        float dx = std::sin(a), dy = std::cos(a);
        float m = std::max(std::abs(dx), std::abs(dy));
        float nx = dx / m, ny = dy / m;  // on the square's edge
        SDL_Vertex v;
        v.position = {d.x + (nx + 1) / 2 * d.w, d.y + (1 - ny) / 2 * d.h};
        v.color = col;
        v.tex_coord = {(nx + 1) / 2, (1 - ny) / 2};
        return v;
    };
    SDL_Vertex fan[12];
    int n = 0;
    fan[n++] = {{d.x + d.w / 2, d.y + d.h / 2}, col, {0.5f, 0.5f}};
    fan[n++] = at(start);
    // Corners sit at odd multiples of 45 degrees; between them the edge is straight.
    float eighth = kPi / 4;
    float next = (std::floor((start - eighth) / (2 * eighth)) + 1) * 2 * eighth + eighth;
    while (next < start + sweep - 1e-4f && n < 11) {
        fan[n++] = at(next);
        next += 2 * eighth;
    }
    fan[n++] = at(start + sweep);
    int idx[30];
    int m = 0;
    for (int i = 1; i + 1 < n; ++i) idx[m++] = 0, idx[m++] = i, idx[m++] = i + 1;
    SDL_RenderGeometry(r_, tex, fan, n, idx, m);
}

void Renderer::DrawImage(const engine::GameObject& o, const engine::Image& img, const PixelRect& rect, Vec2 size,
                         const PixelRect& clip) {
    Color c = img.color;
    engine::SpritePtr sprite = img.sprite;
    // The button that drives this graphic: its own object's, or its parent's when the
    // parent names this image as its target.
    const engine::Button* btn = o.GetComponent<engine::Button>();
    if (btn && btn->targetGraphic && btn->targetGraphic.get() != &img) btn = nullptr;
    if (!btn && o.parent())
        if (auto* pb = o.parent()->GetComponent<engine::Button>(); pb && pb->targetGraphic.get() == &img) btn = pb;
    if (btn && btn->enabled()) {
        bool disabled = !btn->IsInteractable();
        if (btn->transition == engine::Button::Transition::ColorTint) {
            if (disabled) c = Mul(c, kDisabledTint);
            else if (btn->pressed) c = Mul(c, kPressedTint);
        } else if (btn->transition == engine::Button::Transition::SpriteSwap) {
            if (disabled && btn->spriteState.disabledSprite) sprite = btn->spriteState.disabledSprite;
            else if (!disabled && btn->pressed && btn->spriteState.pressedSprite) sprite = btn->spriteState.pressedSprite;
        }
    }
    if (c.a <= 0.002f) return;
    ++stats_.images;
    SetClip(clip);
    SpriteEntry* entry = sprite ? &Entry(sprite) : nullptr;
    SDL_Texture* tex = entry ? entry->texture : nullptr;
    if (record) {
        bool partial = img.type == engine::Image::Type::Filled && img.fillAmount() < 1;
        float cover = (entry ? entry->coverage : 1.f) * c.a * (partial ? img.fillAmount() : 1.f);
        Record(&o, "image", "", sprite ? sprite->name : "", rect.Intersect(clip), c, cover);
    }
    if (!tex) {
        // No sprite: a plain rectangle in the image's colour.
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_FRect f = ToF(rect);
        SDL_RenderFillRectF(r_, &f);
        return;
    }
    const float sw = static_cast<float>(sprite->width), sh = static_cast<float>(sprite->height);
    using Type = engine::Image::Type;
    switch (img.type) {
        case Type::Filled: {
            float f = img.fillAmount();
            if (f <= 0) return;
            PixelRect d = rect;
            float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            if (img.fillMethod == engine::Image::FillMethod::Horizontal) {
                d.w = rect.w * f;
                if (img.fillOrigin == 1) d.x = rect.x + rect.w - d.w, u0 = 1 - f;
                else u1 = f;
            } else if (img.fillMethod == engine::Image::FillMethod::Vertical) {
                d.h = rect.h * f;
                if (img.fillOrigin == 1) v1 = f;  // from the top
                else d.y = rect.y + rect.h - d.h, v0 = 1 - f;
            } else {
                RadialFill(tex, rect, f, img.fillOrigin, c);
                return;
            }
            Quad(tex, d, u0, v0, u1, v1, c);
            return;
        }
        case Type::Sliced: {
            // Corners keep their size (one sprite pixel per canvas unit, smaller when
            // the rect is smaller than the sprite); edges and centre stretch.
            int* bd = entry->border;
            if (bd[0] < 0) FindBorder(*sprite, bd);
            float k = std::min({1.f, std::abs(size.x) / sw, std::abs(size.y) / sh}) * vp_.scale();
            // Whole pixels at every cut, so the nine pieces meet without a seam.
            float xs[4] = {std::round(rect.x), std::round(rect.x + bd[0] * k), std::round(rect.x + rect.w - bd[2] * k),
                           std::round(rect.x + rect.w)};
            float ys[4] = {std::round(rect.y), std::round(rect.y + bd[1] * k), std::round(rect.y + rect.h - bd[3] * k),
                           std::round(rect.y + rect.h)};
            float us[4] = {0, bd[0] / sw, 1 - bd[2] / sw, 1}, vs[4] = {0, bd[1] / sh, 1 - bd[3] / sh, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    PixelRect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                    if (d.w > 0 && d.h > 0) Quad(tex, d, us[i], vs[j], us[i + 1], vs[j + 1], c);
                }
            return;
        }
        case Type::Tiled: {
            // Tiles at the sprite's native size in canvas units, cut at the rect.
            float tw = sw * vp_.scale(), th = sh * vp_.scale();
            if (tw < 1 || th < 1) return;
            SetClip(clip.Intersect(rect));
            SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
            SDL_SetTextureAlphaMod(tex, Byte(c.a));
            int count = 0;
            for (float y = rect.y; y < rect.y + rect.h && count < 2000; y += th)
                for (float x = rect.x; x < rect.x + rect.w && count < 2000; x += tw, ++count) {
                    SDL_FRect d{x, y, tw, th};
                    SDL_RenderCopyF(r_, tex, nullptr, &d);
                }
            SetClip(clip);
            return;
        }
        case Type::Simple:
        default: {
            PixelRect d = rect;
            if (img.preserveAspect && sw > 0 && sh > 0) {
                float k = std::min(rect.w / sw, rect.h / sh);
                d = {rect.x + (rect.w - sw * k) / 2, rect.y + (rect.h - sh * k) / 2, sw * k, sh * k};
            }
            int flip = (size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (size.y < 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
            SDL_SetTextureAlphaMod(tex, Byte(c.a));
            SDL_FRect f = ToF(d);
            SDL_RenderCopyExF(r_, tex, nullptr, &f, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }
}

void Renderer::DrawTextTexture(const TextTexture& t, float k, const PixelRect& rect, engine::TextAnchor anchor,
                               Color fill, Color outline, PixelRect* drawn) {
    float bw = t.blockWidth * k, bh = t.blockHeight * k;
    HAlign h = HorizontalOf(anchor);
    int v = VerticalOf(anchor);
    float bx = h == HAlign::Left ? rect.x : h == HAlign::Right ? rect.x + rect.w - bw : rect.x + (rect.w - bw) / 2;
    float by = v == 0 ? rect.y : v == 2 ? rect.y + rect.h - bh : rect.y + (rect.h - bh) / 2;
    float inset = (t.width - t.blockWidth) / 2.f;  // the outline margin
    SDL_FRect d{bx - inset * k, by - t.visualTop * k, t.width * k, t.height * k};
    if (std::abs(k - 1) < 1e-3f) d.x = std::round(d.x), d.y = std::round(d.y);  // crisp at 1:1
    if (t.outline && outline.a > 0) {
        SDL_SetTextureColorMod(t.outline, Byte(outline.r), Byte(outline.g), Byte(outline.b));
        SDL_SetTextureAlphaMod(t.outline, Byte(outline.a * fill.a));
        SDL_RenderCopyF(r_, t.outline, nullptr, &d);
    }
    SDL_SetTextureColorMod(t.fill, Byte(fill.r), Byte(fill.g), Byte(fill.b));
    SDL_SetTextureAlphaMod(t.fill, Byte(fill.a));
    SDL_RenderCopyF(r_, t.fill, nullptr, &d);
    if (drawn) *drawn = {bx, by, bw, bh};
}

void Renderer::DrawLabel(const Label& t, const engine::GameObject* o, Vec2 localSize, float unitScale,
                         const PixelRect& rect, const PixelRect& clip) {
    if (t.color.a <= 0.002f) return;
    // Lay out at the window's exact scale (crisp glyphs) times the object's scale
    // rounded to eighths, so a scale tween reuses a few textures instead of making one
    // per frame; the rest is a small stretch.
    const float px = unitScale * vp_.scale();
    if (px <= 0) return;
    const float q = vp_.scale() * std::max(0.125f, std::round(unitScale * 8) / 8);
    TextRequest req;
    req.text = t.text;
    req.pixelSize = std::max(1, static_cast<int>(std::lround(t.fontSize * q)));
    req.boxWidth = std::max(0, static_cast<int>(std::lround(localSize.x * q)));
    req.boxHeight = std::max(0, static_cast<int>(std::lround(localSize.y * q)));
    req.bestFit = t.bestFit;
    req.bold = t.bold;
    req.outlinePx = t.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(t.fontSize * q / 14))) : 0;
    req.align = HorizontalOf(t.alignment);
    const TextTexture* tex = text_.Get(req);
    if (!tex) return;
    ++stats_.texts;
    SetClip(clip);
    PixelRect drawn;
    DrawTextTexture(*tex, px / q, rect, t.alignment, t.color, t.outline, record ? &drawn : nullptr);
    if (record) Record(o, "text", t.text, "", drawn.Intersect(clip), t.color);
}

void Renderer::Dot(Vec2 canvas, float radius, Color c) {
    if (!dot_ || c.a <= 0.002f || radius <= 0) return;
    Vec2 p = vp_.ToPixels(canvas);
    float r = radius * vp_.scale();
    SDL_SetTextureColorMod(dot_, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(dot_, Byte(c.a));
    SDL_FRect d{p.x - r, p.y - r, 2 * r, 2 * r};
    SDL_RenderCopyF(r_, dot_, nullptr, &d);
}

// Stand-ins for particle effects, chosen by the effect's name: fireworks, a burst of
// coins, or sparkles. Positions are a function of the effect's clock alone.
void Renderer::DrawParticles(const engine::ParticleSystem& ps, const engine::GameObject& o, const Xf& xf, Vec2 size) {
    if (!dot_) return;
    ++stats_.particles;
    const float d = std::max(0.05f, ps.duration);
    const float t = ps.loop ? std::fmod(ps.time(), d) : std::min(ps.time(), d);
    const float u = t / d;
    // Seeded by the name, not the address, so the same run draws the same sparks.
    std::uint32_t seed = 2166136261u;
    for (char ch : o.name) seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
    seed ^= static_cast<std::uint32_t>(ps.playCount() * 7919);
    const Vec2 c = xf.pos;
    const float extent = std::clamp(std::max(std::abs(size.x), std::abs(size.y)), 80.f, 400.f);
    if (record) Record(&o, "particles", "", "", vp_.ToPixels(c, {extent, extent}), {1, 1, 1, 1});

    if (NameHas(o, "firework") || NameHas(o, "salut")) {
        static constexpr Color palette[] = {{1, 0.35f, 0.35f, 1}, {1, 0.85f, 0.25f, 1}, {0.4f, 0.9f, 1, 1},
                                            {0.65f, 1, 0.45f, 1}, {1, 0.5f, 1, 1}};
        for (int j = 0; j < 4; ++j) {
            float start = j * 0.18f, rise = 0.22f, life = 0.45f;
            float lu = (u - start);
            if (lu < 0 || lu > rise + life) continue;
            Vec2 burst{c.x + (Hash01(seed, j * 31) - 0.5f) * extent * 1.4f,
                       c.y + (Hash01(seed, j * 37) - 0.2f) * extent * 0.6f};
            Color col = palette[static_cast<int>(Hash01(seed, j * 41) * 5) % 5];
            if (lu < rise) {
                float k = lu / rise;
                Vec2 from{burst.x, c.y - extent * 0.8f};
                Dot({from.x, from.y + (burst.y - from.y) * k}, 3.5f, {1, 0.95f, 0.8f, 1});
                continue;
            }
            float k = (lu - rise) / life;  // 0..1 through the burst
            float fade = 1 - k * k;
            for (int i = 0; i < 26; ++i) {
                float a = (i + Hash01(seed + j, i) * 0.6f) / 26 * 2 * kPi;
                float v = extent * (0.28f + 0.12f * Hash01(seed + j, i + 100));
                float dist = v * (1 - (1 - k) * (1 - k));
                Vec2 p{burst.x + std::cos(a) * dist, burst.y + std::sin(a) * dist - 40 * k * k};
                Dot(p, 4.f * fade + 1, {col.r, col.g, col.b, fade});
                Dot(p, 1.8f, {1, 1, 1, fade});
            }
        }
        return;
    }
    if (NameHas(o, "coin") || NameHas(o, "money") || NameHas(o, "gold")) {
        for (int i = 0; i < 16; ++i) {
            float vx = (Hash01(seed, i) - 0.5f) * 520;
            float vy = 260 + Hash01(seed, i + 50) * 320;
            float tt = t * (0.8f + 0.4f * Hash01(seed, i + 90));
            Vec2 p{c.x + vx * tt, c.y + vy * tt - 0.5f * 1400 * tt * tt};
            float fade = 1 - u * u * u;
            float spin = std::abs(std::cos(tt * 9 + i));
            float r = 10;
            SDL_SetTextureColorMod(dot_, 180, 120, 20);
            Vec2 q = vp_.ToPixels(p);
            float rx = r * vp_.scale() * (0.35f + 0.65f * spin), ry = r * vp_.scale();
            SDL_FRect outer{q.x - rx, q.y - ry, 2 * rx, 2 * ry};
            SDL_SetTextureAlphaMod(dot_, Byte(fade));
            SDL_RenderCopyF(r_, dot_, nullptr, &outer);
            SDL_FRect inner{q.x - rx * 0.75f, q.y - ry * 0.75f, 1.5f * rx, 1.5f * ry};
            SDL_SetTextureColorMod(dot_, 255, 214, 60);
            SDL_RenderCopyF(r_, dot_, nullptr, &inner);
        }
        return;
    }
    // Sparkles twinkling over the object.
    for (int i = 0; i < 14; ++i) {
        Vec2 p{c.x + (Hash01(seed, i) - 0.5f) * extent, c.y + (Hash01(seed, i + 20) - 0.5f) * extent + 30 * u};
        float phase = Hash01(seed, i + 40);
        float tw = std::max(0.f, std::sin((u * 3 + phase) * kPi));
        Dot(p, 2 + 5 * tw, {1, 0.95f, 0.6f, tw * (1 - u * u)});
    }
}

void Renderer::DrawGui(const std::vector<engine::GuiLabel>& labels, int screenW, int screenH) {
    if (labels.empty()) return;
    const PixelRect canvas = vp_.canvasRect();
    SetClip(canvas);
    const float kx = canvas.w / std::max(1, screenW), ky = canvas.h / std::max(1, screenH);
    for (const engine::GuiLabel& l : labels) {
        PixelRect rect{canvas.x + l.topLeft.x * kx, canvas.y + l.topLeft.y * ky, l.size.x * kx, l.size.y * ky};
        TextRequest req;
        req.text = l.text;
        req.pixelSize = std::max(1, static_cast<int>(std::lround(l.fontSize * ky)));
        req.boxWidth = static_cast<int>(rect.w);
        req.bestFit = false;
        req.align = HAlign::Left;
        req.outlinePx = 1;
        if (const TextTexture* t = text_.Get(req))
            DrawTextTexture(*t, 1, rect, engine::TextAnchor::UpperLeft, l.color, {0, 0, 0, 0.8f}, nullptr);
    }
}

void Renderer::FillRect(Vec2 centre, Vec2 size, Color c) {
    SetClip(vp_.canvasRect());
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    PixelRect px = vp_.ToPixels(centre, size);
    SDL_FRect f = ToF(px);
    SDL_RenderFillRectF(r_, &f);
    if (record) Record(nullptr, "image", "", "", px.Intersect(vp_.canvasRect()), c, c.a);
}

void Renderer::FillEllipse(Vec2 centre, Vec2 radii, Color c) {
    if (!dot_ || c.a <= 0.002f) return;
    SetClip(vp_.canvasRect());
    SDL_SetTextureColorMod(dot_, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(dot_, Byte(c.a));
    PixelRect px = vp_.ToPixels(centre, {2 * radii.x, 2 * radii.y});
    SDL_FRect f = ToF(px);
    SDL_RenderCopyF(r_, dot_, nullptr, &f);
    if (record) Record(nullptr, "image", "", "", px.Intersect(vp_.canvasRect()), c, c.a * 0.78f);  // a disc
}

void Renderer::DrawSprite(const engine::SpritePtr& sprite, Vec2 centre, Vec2 size, Color c) {
    if (!sprite) return;
    SDL_Texture* tex = Texture(sprite);
    if (!tex) return;
    SetClip(vp_.canvasRect());
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    PixelRect px = vp_.ToPixels(centre, size);
    SDL_FRect f = ToF(px);
    SDL_RenderCopyF(r_, tex, nullptr, &f);
    if (record) Record(nullptr, "image", "", sprite->name, px.Intersect(vp_.canvasRect()), c, c.a * Entry(sprite).coverage);
}

void Renderer::DrawText(std::string_view text, Vec2 centre, Vec2 size, int fontSize, Color c,
                        engine::TextAnchor anchor, bool bold, Color outline) {
    Label t{text, fontSize, c, outline, anchor, true, bold};
    DrawLabel(t, nullptr, size, 1, vp_.ToPixels(centre, size), vp_.canvasRect());
}

void Renderer::Record(const engine::GameObject* o, const char* kind, std::string_view text, const std::string& sprite,
                      const PixelRect& rect, Color c, float cover) {
    record->push_back({o ? o->Path() : std::string("(overlay)"), kind, std::string(text), sprite, rect, c, cover});
}

}  // namespace desktop
