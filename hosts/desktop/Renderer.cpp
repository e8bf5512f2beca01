/*
 * Draws an engine draw list through an SDL renderer, either whole or only inside the rectangles
 * that changed. DrawFrame is the entry: with a damage tracker it first measures each command with
 * Bounds, then repaints the changed areas, or the whole frame when the tracker cannot tell. Both
 * ways end in Draw, which handles one command under a clip. Sprites are uploaded once and kept; on
 * a software renderer, scaled and tinted copies are kept as well, so that repeated frames need
 * only plain copies. EndFrame closes each frame, because the age of the kept copies is counted in
 * frames.
 */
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
using engine::PixelRect;

namespace {

// Rounds to the nearest step after clamping, so 0.5 gives 128 and values outside 0..1 cannot wrap
// around in the byte.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_FRect ToF(const DrawRect& r) { return {r.x, r.y, r.w, r.h}; }

// x1 and y1 lie one past the last pixel, so the size is a plain difference: 2..10 across becomes x
// 2, width 8.
DrawRect ToDraw(const PixelRect& r) {
    return {static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(r.x1 - r.x0), static_cast<float>(r.y1 - r.y0)};
}

double Area(const DrawRect& r) { return r.Empty() ? 0 : static_cast<double>(r.w) * r.h; }

// The modulation stays on the texture until it is set again, and textures are shared between
// commands, so it has to be set before each draw that depends on it.
void Modulate(SDL_Texture* tex, Color c) {
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
}

// Opaque pixels need no blending, which a software rasteriser pays for per pixel.
void Blend(SDL_Texture* tex, bool opaque) { SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND); }

// The anchors run row by row, three to a row: value 5 has remainder 2, so Right, and quotient 1 in
// VerticalOf, so middle.
HAlign HorizontalOf(engine::TextAnchor a) {
    int i = static_cast<int>(a) % 3;
    return i == 0 ? HAlign::Left : i == 1 ? HAlign::Center : HAlign::Right;
}
int VerticalOf(engine::TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 top, 1 middle, 2 bottom

}  // namespace

// Empty when the renderer is not an OpenGL one or the name cannot be had. The prefix test also
// accepts SDL's OpenGL ES renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    // glGetString needs a current context, so without one the driver is not asked.
    if (std::string_view(info.name).substr(0, 6) != "opengl" || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

// Looks for the names anywhere in the string, since drivers add details around them; the match is
// case-sensitive.
bool IsSoftwareRasteriser(std::string_view name) {
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "GDI Generic"})
        if (name.find(soft) != std::string_view::npos) return true;
    return false;
}

// If SDL cannot describe the renderer, `info` stays zeroed: the renderer is treated as accelerated
// and the format falls back to ARGB8888.
Renderer::Renderer(SDL_Renderer* renderer, TextCache& text) : r_(renderer), text_(text) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && info.flags & SDL_RENDERER_SOFTWARE;
    // The renderer's own first format: copies into its picture need no conversion.
    stretchFormat_ = info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

// Must run while the SDL renderer still exists, because destroying that renderer frees its
// textures too. Null entries stand for pictures that could not be made.
Renderer::~Renderer() {
    for (auto& [sprite, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
    for (auto& [key, s] : stretched_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

// Mixes in every part of the key that shapes the picture: source, part, target size, flip and
// tint. The unsigned arithmetic may wrap, which does no harm in a hash.
std::size_t Renderer::StretchHash::operator()(const StretchKey& k) const {
    std::size_t h = std::hash<const void*>()(k.source);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip}) h = h * 1000003u ^ static_cast<std::size_t>(v);
    h = h * 1000003u ^ k.tint;
    return h;
}

// Returns the part of the source already scaled, flipped and tinted, made at the first request and
// found again by its key later. Each hit stamps the current frame, which is what EvictStretched
// sorts by. A texture that could not be created is stored as null, so it is not tried again while
// its entry remains.
SDL_Texture* Renderer::Stretch(const StretchKey& key) {
    auto it = stretched_.find(key);
    if (it != stretched_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* out = SDL_CreateTexture(r_, stretchFormat_, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (out) {
        // The caller may be in the middle of drawing a frame, so its target is put back once the
        // copy is made.
        SDL_Texture* before = SDL_GetRenderTarget(r_);
        SDL_SetRenderTarget(r_, out);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        // The texels times the tint; blending comes with each copy.
        SDL_BlendMode mode;
        // The source is shared with other draws, so its blend mode and modulation are saved here
        // and restored after the copy.
        SDL_GetTextureBlendMode(key.source, &mode);
        Uint8 cr, cg, cb, ca;
        SDL_GetTextureColorMod(key.source, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(key.source, &ca);
        // Without blending the texels land with their alpha unchanged. Blending them onto the
        // transparent target would apply alpha here and once more when the picture is drawn.
        SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
        // The tint is packed as red, green, blue, alpha from the top byte down, the way
        // CopySnapped builds it.
        SDL_SetTextureColorMod(key.source, key.tint >> 24, (key.tint >> 16) & 0xff, (key.tint >> 8) & 0xff);
        SDL_SetTextureAlphaMod(key.source, key.tint & 0xff);
        SDL_Rect part{key.sx, key.sy, key.sw, key.sh};
        SDL_RenderCopyEx(r_, key.source, &part, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(key.flip));
        SDL_SetTextureBlendMode(key.source, mode);
        SDL_SetTextureColorMod(key.source, cr, cg, cb);
        SDL_SetTextureAlphaMod(key.source, ca);
        SDL_SetRenderTarget(r_, before);
        clip_ = {-1, -1, -1, -1};  // a change of target resets the clip
        SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    }
    // Four bytes a pixel: a 100 x 50 picture counts as 20000. The same figure is stored in the
    // entry, so eviction subtracts exactly what was added.
    const std::size_t bytes = static_cast<std::size_t>(key.w) * key.h * 4;
    stretchedBytes_ += bytes;
    ++stretchesMade_;
    stretched_.emplace(key, Stretched{out, frame_, bytes});
    return out;
}

void Renderer::CopySnapped(SDL_Texture* source, const PixelRect& part, const DrawRect& dest, int flip, Color tint,
                           bool opaque) {
    // The pixels whose centres the rect covers.
    const int x0 = static_cast<int>(std::floor(dest.x + 0.5f)), y0 = static_cast<int>(std::floor(dest.y + 0.5f));
    // Both edges are rounded separately instead of rounding the width, so rects that share an edge
    // leave no gap and no overlap. With x 10.4 and width 5.2 the edges become 10 and 16: six
    // pixels.
    const int x1 = static_cast<int>(std::floor(dest.x + dest.w + 0.5f)), y1 = static_cast<int>(std::floor(dest.y + dest.h + 0.5f));
    // A rect that covers no pixel centre draws nothing: x 10.6 with width 0.3 gives 11 for both
    // edges.
    if (x1 <= x0 || y1 <= y0 || part.Empty()) return;
    // The tint is part of the key, so a fading picture gets a new copy for each distinct byte
    // value.
    const std::uint32_t rgba = std::uint32_t(Byte(tint.r)) << 24 | std::uint32_t(Byte(tint.g)) << 16 |
                               std::uint32_t(Byte(tint.b)) << 8 | Byte(tint.a);
    SDL_Texture* s = Stretch({source, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0, x1 - x0, y1 - y0, flip, rgba});
    if (!s) return;
    // Set on every use, because the same kept picture may serve an opaque command and a blended
    // one.
    Blend(s, opaque);
    const SDL_Rect d{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopy(r_, s, nullptr, &d);
}

// Once over the budget, drops the longest unused copies until three quarters of it are left: with
// a budget of 400, a total of 420 shrinks to 300 or less. The gap keeps it from running again at
// the next new copy. Copies used in the current frame stay, even if the total then remains over
// the budget.
void Renderer::EvictStretched() {
    if (stretchedBytes_ <= maxStretchedBytes) return;
    std::vector<std::pair<std::uint64_t, StretchKey>> order;
    // The keys are copied out first, so that erasing below does not disturb a walk over the map.
    for (auto& [k, s] : stretched_)
        if (s.lastUsed < frame_) order.emplace_back(s.lastUsed, k);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [used, k] : order) {
        if (stretchedBytes_ <= maxStretchedBytes * 3 / 4) break;
        auto it = stretched_.find(k);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        stretchedBytes_ -= it->second.bytes;
        stretched_.erase(it);
    }
}

// Null when the sprite has no pixels; the list's builder keeps every sprite alive, so
// an address is never reused for another picture.
SDL_Texture* Renderer::Texture(const engine::Sprite* sprite) {
    if (!sprite) return nullptr;
    auto it = textures_.find(sprite);
    if (it != textures_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    const std::size_t n = static_cast<std::size_t>(std::max(0, sprite->width)) * std::max(0, sprite->height);
    // A sprite whose pixel data is shorter than its size claims is not uploaded, as SDL would read
    // past the end of it.
    if (n > 0 && sprite->pixels().size() >= n * 4) {
        tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
        if (tex) {
            std::vector<std::uint8_t> px = engine::TexturePixels(*sprite);
            SDL_UpdateTexture(tex, nullptr, px.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
    }
    // A null result is kept too, so the sprite is not examined again. The upload happens once:
    // pixels changed afterwards do not reach the screen.
    return textures_.emplace(sprite, tex).first->second;
}

// Skips the SDL call when the clip is already in force. The rect of -1s used elsewhere means
// "unknown"; it has no area, and callers drop empty rects first, so it never matches and the next
// clip is really set.
void Renderer::SetClip(const PixelRect& c) {
    if (c == clip_) return;
    clip_ = c;
    SDL_Rect r{c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
    SDL_RenderSetClipRect(r_, &r);
}

// Clears the whole target, so it belongs only to a full redraw; a partial one needs the pixels of
// the last frame.
void Renderer::BeginFrame(Color letterbox) {
    clip_ = {-1, -1, -1, -1};
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, Byte(letterbox.r), Byte(letterbox.g), Byte(letterbox.b), 255);
    SDL_RenderClear(r_);
}

// Eviction comes before the frame number moves on: afterwards, the copies just used would look old
// and could be dropped.
void Renderer::EndFrame() {
    SDL_RenderSetClipRect(r_, nullptr);
    clip_ = {-1, -1, -1, -1};
    text_.EndFrame();
    EvictStretched();
    ++frame_;
}

void Renderer::Submit(engine::DrawList& list) {
    for (const DrawCmd& c : list.cmds) Draw(list, c, PixelRect::Around(c.clip));
}

// The clip comes from the caller rather than from the command, because SubmitWithin narrows it to
// the area being repainted.
void Renderer::Draw(engine::DrawList& list, const DrawCmd& c, const PixelRect& clip) {
    if (clip.Empty()) return;
    SetClip(clip);
    // Counts the part of the rect inside the clip, so overlapping commands add up and the sum can
    // exceed the screen's area.
    filled_ += Area(c.rect.Intersect(ToDraw(clip)));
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
            // Scaling in software costs time for each pixel in each frame; through CopySnapped it
            // is paid once per size and tint.
            if (software_) {
                const int w = c.texture->width, h = c.texture->height;
                CopySnapped(tex, {0, 0, w, h}, c.rect, (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0),
                            c.color, c.opaque);
                break;
            }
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
            if (software_ && c.kind == DrawCmd::Kind::Quad) {
                const int w = c.texture->width, h = c.texture->height;
                // Texture coordinates become whole source pixels: u0 of 0.25 on a sprite 64 wide
                // gives 16.
                const int sx = static_cast<int>(std::lround(c.u0 * w)), sy = static_cast<int>(std::lround(c.v0 * h));
                const int ex = static_cast<int>(std::lround(c.u1 * w)), ey = static_cast<int>(std::lround(c.v1 * h));
                CopySnapped(tex, {sx, sy, ex, ey}, c.rect, 0, c.color, c.opaque);
                break;
            }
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
                // Two triangles that share the diagonal from the top left to the bottom right
                // corner.
                static const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
            } else {
                std::vector<SDL_Vertex> v;
                std::vector<int> idx;
                for (int i = 0; i < c.count; ++i) {
                    const engine::DrawVertex& p = list.vertices[static_cast<std::size_t>(c.first + i)];
                    v.push_back({{p.x, p.y}, col, {p.u, p.v}});
                }
                // Each triangle starts at the first vertex: five vertices give 0 1 2, 0 2 3 and 0
                // 3 4.
                for (int i = 1; i + 1 < c.count; ++i) idx.insert(idx.end(), {0, i, i + 1});
                SDL_RenderGeometry(r_, tex, v.data(), c.count, idx.data(), static_cast<int>(idx.size()));
            }
            break;
        }
        case DrawCmd::Kind::Text: Text(c, list.texts[static_cast<std::size_t>(c.first)]); break;
    }
}

// Finds the label's texture and where it goes on screen, in `d`. It also writes the glyph block
// and the drawn size back into the run, where the layout record reads them; when there is no
// texture, the run is left as it was. Bounds and Text both come through here, so the measured rect
// and the drawn one agree.
const TextTexture* Renderer::Place(const DrawCmd& c, engine::TextRun& run, SDL_FRect& d) {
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
    if (!t) return nullptr;
    const float k = run.drawScale;
    const DrawRect& rect = c.rect;
    float bw = t->blockWidth * k, bh = t->blockHeight * k;
    HAlign h = HorizontalOf(run.alignment);
    int v = VerticalOf(run.alignment);
    // Aligns the glyph block, not the texture with its margin. In a rect at x 100, 200 wide, a
    // block of 80 starts at 100, 160 or 220 for left, centre and right.
    float bx = h == HAlign::Left ? rect.x : h == HAlign::Right ? rect.x + rect.w - bw : rect.x + (rect.w - bw) / 2;
    float by = v == 0 ? rect.y : v == 2 ? rect.y + rect.h - bh : rect.y + (rect.h - bh) / 2;
    // Half of the extra width lies on each side: a texture 84 wide around a block of 80 gives 2,
    // and the texture starts that much further left.
    float inset = (t->width - t->blockWidth) / 2.f;  // the outline margin
    d = {bx - inset * k, by - t->visualTop * k, t->width * k, t->height * k};
    if (std::abs(k - 1) < 1e-3f) d.x = std::round(d.x), d.y = std::round(d.y);  // crisp at 1:1
    run.block = {bx, by, bw, bh};
    run.drawnPx = t->pixelSize * k;
    return t;
}

// The outline is drawn first and the fill over it. The outline's alpha is multiplied by the
// text's, so both fade together: 0.8 at half-faded text becomes 0.4.
void Renderer::Text(const DrawCmd& c, engine::TextRun& run) {
    SDL_FRect d;
    const TextTexture* t = Place(c, run, d);
    if (!t) return;
    Color o = run.outline;
    o.a *= run.color.a;
    const bool outline = t->outline && run.outline.a > 0;
    if (software_) {
        const DrawRect at{d.x, d.y, d.w, d.h};
        if (outline) CopySnapped(t->outline, PixelRect{0, 0, t->width, t->height}, at, 0, o, false);
        CopySnapped(t->fill, PixelRect{0, 0, t->width, t->height}, at, 0, run.color, false);
        return;
    }
    if (outline) {
        Modulate(t->outline, o);
        SDL_RenderCopyF(r_, t->outline, nullptr, &d);
    }
    Modulate(t->fill, run.color);
    SDL_RenderCopyF(r_, t->fill, nullptr, &d);
}

// Gives one rect for each command, drawn or not, so that bounds[i] belongs to cmds[i]. Measuring
// goes through Texture and Place, so it may upload sprites and lay out text, and it records the
// block even of labels that are then not redrawn.
void Renderer::Bounds(engine::DrawList& list, std::vector<PixelRect>& out) {
    out.clear();
    out.reserve(list.cmds.size());
    for (const DrawCmd& c : list.cmds) {
        const PixelRect clip = PixelRect::Around(c.clip);
        PixelRect p;
        // A pixel more on each side: renderers round the corners of a float rect
        // their own way.
        switch (c.kind) {
            case DrawCmd::Kind::Rect: p = PixelRect::Around(c.rect, 1); break;
            case DrawCmd::Kind::Image:
            case DrawCmd::Kind::Quad:
                if (Texture(c.texture)) p = PixelRect::Around(c.rect, 1);
                break;
            case DrawCmd::Kind::Fan: {
                if (!Texture(c.texture) || c.count < 3) break;
                // Starts with the limits reversed, so the first vertex replaces all four.
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int i = 0; i < c.count; ++i) {
                    const engine::DrawVertex& v = list.vertices[static_cast<std::size_t>(c.first + i)];
                    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                }
                p = PixelRect::Around({x0, y0, x1 - x0, y1 - y0}, 1);
                break;
            }
            case DrawCmd::Kind::Text: {
                SDL_FRect d;
                if (Place(c, list.texts[static_cast<std::size_t>(c.first)], d)) p = PixelRect::Around({d.x, d.y, d.w, d.h}, 1);
                break;
            }
        }
        out.push_back(p.Intersect(clip));
    }
}

// Repaints one area from the background up. The old pixels are wiped first, because translucent
// commands blended over last frame's result would build up; then each command that touches the
// area is drawn again, in list order.
void Renderer::SubmitWithin(engine::DrawList& list, const std::vector<PixelRect>& bounds, const PixelRect& area,
                            Color letterbox) {
    if (area.Empty()) return;
    SetClip(area);
    // Blending may still be on from an earlier Rect command.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, Byte(letterbox.r), Byte(letterbox.g), Byte(letterbox.b), 255);
    SDL_Rect all{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
    SDL_RenderFillRect(r_, &all);
    for (std::size_t i = 0; i < list.cmds.size() && i < bounds.size(); ++i)
        if (bounds[i].Overlaps(area)) Draw(list, list.cmds[i], PixelRect::Around(list.cmds[i].clip).Intersect(area));
}

// Returns true when everything was redrawn. Without a damage tracker this is the case for every
// frame. A partial redraw relies on the target still holding the previous frame, and with no
// changed rects it draws nothing.
bool Renderer::DrawFrame(engine::DrawList& list, Color letterbox, engine::DrawDamage* damage, int width, int height) {
    lastRects_ = 0;
    bool whole = true;
    if (damage) {
        Bounds(list, bounds_);
        whole = !damage->Compare(list, bounds_, width, height);
    }
    if (whole) {
        BeginFrame(letterbox);
        Submit(list);
    } else {
        lastRects_ = damage->rects().size();
        for (const PixelRect& r : damage->rects()) SubmitWithin(list, bounds_, r, letterbox);
    }
    // Runs after a partial redraw too, so copies in areas left alone grow older and can be
    // evicted.
    EndFrame();
    return whole;
}

// The sum since the last call, which may span several frames; reading it starts a new count.
double Renderer::TakePixelsFilled() {
    const double f = filled_;
    filled_ = 0;
    return f;
}

}  // namespace desktop
