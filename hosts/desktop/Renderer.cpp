#include "hosts/desktop/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace desktop {

using engine::Color;
using engine::DrawCmd;
using engine::DrawRect;

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_FRect ToF(const DrawRect& r) { return {r.x, r.y, r.w, r.h}; }

void Modulate(SDL_Texture* tex, Color c) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

// Opaque pixels need no blending, which a software rasteriser pays for per pixel.
void Blend(SDL_Texture* tex, bool opaque) { SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND); }

HAlign HorizontalOf(engine::TextAnchor a) {
    int i = static_cast<int>(a) % 3;
    return i == 0 ? HAlign::Left : i == 1 ? HAlign::Center : HAlign::Right;
}
int VerticalOf(engine::TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 top, 1 middle, 2 bottom

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, TextCache& text) : r_(renderer), text_(text) {}

Renderer::~Renderer() {
    for (auto& [sprite, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
}

// Null when the sprite has no pixels; the list's builder keeps every sprite alive, so
// an address is never reused for another picture.
SDL_Texture* Renderer::Texture(const engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    auto it = textures_.find(sprite);
    if (it != textures_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    const std::size_t n = static_cast<std::size_t>(std::max(0, sprite->width)) * std::max(0, sprite->height);
    if (n > 0 && sprite->pixels().size() >= n * 4) {
        tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
        if (tex) {
            std::vector<std::uint8_t> px = engine::TexturePixels(*sprite);
            SDL_UpdateTexture(tex, nullptr, px.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
    }
    return textures_.emplace(sprite, tex).first->second;
}

void Renderer::SetClip(const DrawRect& c) {
    if (c.x == clip_.x && c.y == clip_.y && c.w == clip_.w && c.h == clip_.h) return;
    clip_ = c;
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(r_, &r);
}

void Renderer::BeginFrame(Color letterbox) {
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

void Renderer::Submit(engine::DrawList& list) {
    for (const DrawCmd& c : list.cmds) {
        SetClip(c.clip);
        SDL_Texture* tex = c.kind == DrawCmd::Kind::Rect || c.kind == DrawCmd::Kind::Text ? nullptr : Texture(c.texture);
        switch (c.kind) {
            case DrawCmd::Kind::Rect: {
                SDL_SetRenderDrawBlendMode(r_, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r_, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
                SDL_FRect f = ToF(c.rect);
                SDL_RenderFillRectF(r_, &f);
                break;
            }
            case DrawCmd::Kind::Image: {
                if (!tex) break;
                Modulate(tex, c.color);
                Blend(tex, c.opaque);
                SDL_FRect f = ToF(c.rect);
                int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                SDL_RenderCopyExF(r_, tex, nullptr, &f, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case DrawCmd::Kind::Quad:
            case DrawCmd::Kind::Fan: {
                if (!tex) break;
                // Geometry carries the tint in its vertex colours; the texture's own
                // modulation is reset so backends that also apply it agree.
                Modulate(tex, {1, 1, 1, 1});
                Blend(tex, c.opaque);
                const SDL_Color col{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
                if (c.kind == DrawCmd::Kind::Quad) {
                    const DrawRect& d = c.rect;
                    SDL_Vertex v[4] = {
                        {{d.x, d.y}, col, {c.u0, c.v0}},
                        {{d.x + d.w, d.y}, col, {c.u1, c.v0}},
                        {{d.x + d.w, d.y + d.h}, col, {c.u1, c.v1}},
                        {{d.x, d.y + d.h}, col, {c.u0, c.v1}},
                    };
                    static const int idx[6] = {0, 1, 2, 0, 2, 3};
                    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
                } else {
                    std::vector<SDL_Vertex> v;
                    std::vector<int> idx;
                    for (int i = 0; i < c.count; ++i) {
                        const engine::DrawVertex& p = list.vertices[static_cast<std::size_t>(c.first + i)];
                        v.push_back({{p.x, p.y}, col, {p.u, p.v}});
                    }
                    for (int i = 1; i + 1 < c.count; ++i) idx.insert(idx.end(), {0, i, i + 1});
                    SDL_RenderGeometry(r_, tex, v.data(), c.count, idx.data(), static_cast<int>(idx.size()));
                }
                break;
            }
            case DrawCmd::Kind::Text: Text(c, list.texts[static_cast<std::size_t>(c.first)]); break;
        }
    }
}

void Renderer::Text(const DrawCmd& c, engine::TextRun& run) {
    TextRequest req;
    req.text = run.text;
    req.pixelSize = run.pixelSize;
    req.boxWidth = run.boxWidth;
    req.boxHeight = run.boxHeight;
    req.bestFit = run.bestFit;
    req.bold = run.bold;
    req.outlinePx = run.outlinePx;
    req.align = HorizontalOf(run.alignment);
    const TextTexture* t = text_.Get(req);
    if (!t) return;
    const float k = run.drawScale;
    const DrawRect& rect = c.rect;
    float bw = t->blockWidth * k, bh = t->blockHeight * k;
    HAlign h = HorizontalOf(run.alignment);
    int v = VerticalOf(run.alignment);
    float bx = h == HAlign::Left ? rect.x : h == HAlign::Right ? rect.x + rect.w - bw : rect.x + (rect.w - bw) / 2;
    float by = v == 0 ? rect.y : v == 2 ? rect.y + rect.h - bh : rect.y + (rect.h - bh) / 2;
    float inset = (t->width - t->blockWidth) / 2.f;  // the outline margin
    SDL_FRect d{bx - inset * k, by - t->visualTop * k, t->width * k, t->height * k};
    if (std::abs(k - 1) < 1e-3f) d.x = std::round(d.x), d.y = std::round(d.y);  // crisp at 1:1
    if (t->outline && run.outline.a > 0) {
        Color o = run.outline;
        o.a *= run.color.a;
        Modulate(t->outline, o);
        SDL_RenderCopyF(r_, t->outline, nullptr, &d);
    }
    Modulate(t->fill, run.color);
    SDL_RenderCopyF(r_, t->fill, nullptr, &d);
    run.block = {bx, by, bw, bh};
}

}  // namespace desktop
