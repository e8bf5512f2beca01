/*
 * Turns one frame's draw commands into vertices and batches and hands them to the page in a single
 * call. Submit feeds the backdrop and then the list to Command, which gets a texture id from
 * Texture or Text, opens or continues a batch with Use, and adds triangles through Quad or Vertex.
 * Id 0 means there is nothing to draw, and such a command is skipped before Use. The sprite and
 * label caches outlive the frame and share the nextTexture_ counter, while vertices_ and batches_
 * are refilled on each Submit.
 */
#include "hosts/web/WebRenderer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "hosts/core/TextLayout.h"

// The page's side: shell/gl.js.
EM_JS(void, zv_gl_upload, (int id, int w, int h, const std::uint8_t* rgba), {
    Module.zvGl.upload(id, w, h, HEAPU8.subarray(rgba, rgba + w * h * 4));
});
EM_JS(void, zv_gl_drop, (int id), { Module.zvGl.drop(id); });
EM_JS(int, zv_gl_measure, (const char* text, int bytes, int px, int bold), {
    return Module.zvGl.measure(UTF8ToString(text, bytes), px, bold);
});
// Draws lines (split at \n) into texture id; colours as 0xRRGGBBAA.
EM_JS(void, zv_gl_text, (int id, const char* lines, int px, int bold, int outline, int align, int w, int h, int pad,
                         int advance, double fill, double edge), {
    Module.zvGl.text(id, UTF8ToString(lines), px, bold, outline, align, w, h, pad, advance, fill, edge);
});
// The pointers are byte addresses, so the shift by 2 makes them indices into the 4-byte heaps:
// address 1024 becomes index 256. The 7 must stay equal to kBatchInts.
EM_JS(void, zv_gl_draw, (const float* vertices, int floats, const std::int32_t* batches, int count, int pw, int ph,
                         float r, float g, float b), {
    Module.zvGl.draw(HEAPF32.subarray(vertices >> 2, (vertices >> 2) + floats),
                     HEAP32.subarray(batches >> 2, (batches >> 2) + count * 7), count, pw, ph, r, g, b);
});

namespace web {

using engine::Color;
using engine::DrawCmd;
using engine::DrawRect;

namespace {

// Must stay below the first value of nextTexture_, or a sprite or label would take this id.
constexpr int kWhite = 1;
constexpr std::uint64_t kTextKeepFrames = 300;  // a label unused this long gives its texture back
constexpr std::size_t kMaxTexts = 600;

// Gives 0xRRGGBBAA as a double, since the value can pass the range of a signed int: opaque red is
// 4278190335. The alpha of c is ignored; the caller passes the one it wants.
double Rgba(const Color& c, float alpha) {
    auto b = [](float v) { return static_cast<double>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return ((b(c.r) * 256 + b(c.g)) * 256 + b(c.b)) * 256 + b(alpha);
}

// Relies on the anchors being numbered row by row from the top left: 5 gives 5 % 3 = 2, right, and
// 5 / 3 = 1, middle.
int HorizontalOf(engine::TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalOf(engine::TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 top, 1 middle, 2 bottom

// The separator keeps neighbouring fields apart: without it, text "Lv1" at size 20 and text "Lv"
// at size 120 would both begin the key with "Lv120".
void AppendInt(std::string& s, int v) {
    s.push_back('\x1f');
    s += std::to_string(v);
}

}  // namespace

int WebRenderer::Texture(const engine::Sprite* sprite) {
    if (!sprite) return 0;
    auto it = sprites_.find(sprite);
    if (it != sprites_.end()) return it->second;
    // Stays 0 for an empty size or too few pixel bytes. That 0 is cached as well, so the sprite is
    // not examined again.
    int id = 0;
    const std::size_t n = static_cast<std::size_t>(std::max(0, sprite->width)) * std::max(0, sprite->height);
    const std::vector<std::uint8_t>& own = sprite->pixels();
    if (n > 0 && own.size() >= n * 4) {
        id = nextTexture_++;
        // A picture without clear pixels has none whose colour the filter could pull in:
        // its own pixels go up as they are (the sky, the walls: the largest).
        bool anyClear = false;
        // Steps over the alpha bytes (3, 7, 11 and so on) and stops at the first one that is 0.
        for (std::size_t i = 3; i < n * 4 && !anyClear; i += 4) anyClear = own[i] == 0;
        if (!anyClear) {
            zv_gl_upload(id, sprite->width, sprite->height, own.data());
        } else {
            std::vector<std::uint8_t> px = engine::TexturePixels(*sprite);
            zv_gl_upload(id, sprite->width, sprite->height, px.data());
        }
    }
    // The builder keeps every sprite it hands out alive, so the address stays this sprite's.
    return sprites_.emplace(sprite, id).first->second;
}

// Finds or makes the texture of a label. The key holds what changes the texture's pixels; vertical
// alignment and drawScale only move or stretch the finished quad, so they stay out. The reference
// holds until EvictTexts erases the entry.
WebRenderer::TextEntry& WebRenderer::Text(const engine::TextRun& run) {
    key_.assign(run.text);
    AppendInt(key_, run.pixelSize);
    AppendInt(key_, run.boxWidth);
    AppendInt(key_, run.boxHeight);
    // Packs three choices into one number: bold and centred without best fit is 2 | (1 << 2) = 6.
    AppendInt(key_, (run.bestFit ? 1 : 0) | (run.bold ? 2 : 0) | (HorizontalOf(run.alignment) << 2));
    AppendInt(key_, run.outlinePx);
    // The text colour goes in with alpha 1, so a label that fades keeps one texture; the outline's
    // own alpha does count.
    key_ += std::to_string(Rgba(run.color, 1)) + "/" + std::to_string(Rgba(run.outline, run.outline.a));
    auto it = texts_.find(key_);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    TextEntry e;
    e.lastUsed = frame_;
    const bool bold = run.bold;
    host::MeasureFn measure = [bold](std::string_view t, int px) {
        return zv_gl_measure(t.data(), static_cast<int>(t.size()), px, bold ? 1 : 0);
    };
    if (!run.text.empty() && run.pixelSize > 0) {
        host::TextLayoutResult lay =
            host::FitText(run.text, run.pixelSize, run.boxWidth, run.boxHeight, run.bestFit, measure);
        const int size = lay.pixelSize;
        // The outline shrinks with the fitted text but not below 1 pixel: 4 at size 40, fitted to
        // 30, gives 3.
        const int o = run.outlinePx > 0 && run.outline.a > 0 ? std::max(1, run.outlinePx * size / run.pixelSize) : 0;
        e.blockWidth = lay.width;
        e.blockHeight = host::BlockHeight(static_cast<int>(lay.lines.size()), size);
        if (e.blockWidth > 0) {
            // With an outline of 2 and size 40 this is 2 + 2 + 5 = 9, so a block 100 wide gets a
            // texture 118 wide.
            e.pad = o + 2 + size / 8;  // room for the outline and for glyphs that overhang their box
            e.width = e.blockWidth + 2 * e.pad;
            e.height = e.blockHeight + 2 * e.pad;
            e.texture = nextTexture_++;
            std::string joined;
            for (std::size_t i = 0; i < lay.lines.size(); ++i) joined += (i ? "\n" : "") + lay.lines[i];
            zv_gl_text(e.texture, joined.c_str(), size, bold ? 1 : 0, o, HorizontalOf(run.alignment), e.width,
                       e.height, e.pad, host::LineAdvance(size), Rgba(run.color, 1), Rgba(run.outline, run.outline.a));
        }
    }
    // Labels with nothing to draw are kept too, with texture 0, which saves laying them out again.
    // key_ must be unchanged since the lookup.
    return texts_.emplace(key_, e).first->second;
}

void WebRenderer::EvictTexts() {
    // Up to 300 labels are swept once in 60 frames, more than that on every frame.
    if (texts_.size() <= kMaxTexts / 2 && frame_ % 60 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // The size is read again after each erase, so dropping for number stops at kMaxTexts; it
        // follows the map's order, not age.
        if (frame_ - it->second.lastUsed > kTextKeepFrames || texts_.size() > kMaxTexts) {
            if (it->second.texture) zv_gl_drop(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void WebRenderer::Use(int texture, const DrawRect& clip) {
    // Scissor rects are whole pixels, taken outward as the desktop does.
    const int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    // A clip from x 10.4 with width 5.2 covers pixels 10 to 16, a width of 6.
    const int x1 = static_cast<int>(std::ceil(clip.x + clip.w)), y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    // Eight floats make a vertex, so the size over 8 is the index of the batch's first one. The
    // closing 0 is the count that Vertex raises.
    const std::int32_t b[kBatchInts] = {texture, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0),
                                        static_cast<std::int32_t>(vertices_.size() / 8), 0};
    const std::size_t n = batches_.size();
    // Only texture and clip are compared, and only with the last batch, so the drawing order is
    // kept.
    if (n >= kBatchInts && std::equal(b, b + 5, batches_.begin() + static_cast<std::ptrdiff_t>(n - kBatchInts))) return;
    batches_.insert(batches_.end(), b, b + kBatchInts);
}

// Use must have run first in this frame: the int raised here is the vertex count that ends the
// last batch.
void WebRenderer::Vertex(float x, float y, float u, float v, const Color& c) {
    vertices_.insert(vertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
    ++batches_.back();
}

// Two triangles share the diagonal from top left to bottom right. Swapping u0 with u1, or v0 with
// v1, mirrors the picture.
void WebRenderer::Quad(const DrawRect& r, float u0, float v0, float u1, float v1, const Color& c) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    Vertex(x0, y0, u0, v0, c);
    Vertex(x1, y0, u1, v0, c);
    Vertex(x1, y1, u1, v1, c);
    Vertex(x0, y0, u0, v0, c);
    Vertex(x1, y1, u1, v1, c);
    Vertex(x0, y1, u0, v1, c);
}

void WebRenderer::Command(const DrawCmd& c, engine::DrawList* list) {
    switch (c.kind) {
        case DrawCmd::Kind::Rect:
            Use(kWhite, c.clip);
            Quad(c.rect, 0, 0, 1, 1, c.color);
            break;
        case DrawCmd::Kind::Image: {
            const int tex = Texture(c.texture);
            if (!tex) break;
            Use(tex, c.clip);
            Quad(c.rect, c.flipX ? 1.f : 0.f, c.flipY ? 1.f : 0.f, c.flipX ? 0.f : 1.f, c.flipY ? 0.f : 1.f, c.color);
            break;
        }
        case DrawCmd::Kind::Quad: {
            const int tex = Texture(c.texture);
            if (!tex) break;
            Use(tex, c.clip);
            Quad(c.rect, c.u0, c.v0, c.u1, c.v1, c.color);
            break;
        }
        case DrawCmd::Kind::Fan: {
            const int tex = Texture(c.texture);
            if (!tex || c.count < 3 || !list) break;
            Use(tex, c.clip);
            const auto* v = &list->vertices[static_cast<std::size_t>(c.first)];
            // Each triangle starts at vertex 0: five vertices give 0-1-2, 0-2-3 and 0-3-4.
            for (int i = 1; i + 1 < c.count; ++i) {
                Vertex(v[0].x, v[0].y, v[0].u, v[0].v, c.color);
                Vertex(v[i].x, v[i].y, v[i].u, v[i].v, c.color);
                Vertex(v[i + 1].x, v[i + 1].y, v[i + 1].u, v[i + 1].v, c.color);
            }
            break;
        }
        case DrawCmd::Kind::Text: {
            if (!list) break;
            engine::TextRun& run = list->texts[static_cast<std::size_t>(c.first)];
            const TextEntry& t = Text(run);
            if (!t.texture) break;
            const float k = run.drawScale;
            const DrawRect& r = c.rect;
            const float bw = t.blockWidth * k, bh = t.blockHeight * k;
            const int h = HorizontalOf(run.alignment), v = VerticalOf(run.alignment);
            // Places the scaled block, without its padding, in the rect: a block 80 wide centred
            // in 200 from x 100 starts at 160.
            float bx = h == 0 ? r.x : h == 2 ? r.x + r.w - bw : r.x + (r.w - bw) / 2;
            float by = v == 0 ? r.y : v == 2 ? r.y + r.h - bh : r.y + (r.h - bh) / 2;
            // The texture reaches pad beyond the block on each side, so the quad starts that much
            // earlier for the block to land on bx, by.
            DrawRect d{bx - t.pad * k, by - t.pad * k, t.width * k, t.height * k};
            if (std::abs(k - 1) < 1e-3f) d.x = std::round(d.x), d.y = std::round(d.y);  // crisp at 1:1
            Use(t.texture, c.clip);
            // The colours are already in the texture, so the vertex colour is white and carries
            // just the alpha the key left out.
            Quad(d, 0, 0, 1, 1, {1, 1, 1, run.color.a});
            run.block = {bx, by, bw, bh};
            break;
        }
    }
}

void WebRenderer::Submit(engine::DrawList& list, int pixelWidth, int pixelHeight, Color clear,
                         const std::vector<DrawCmd>& backdrop) {
    // Raised before any command runs, so labels used now are stamped with this frame and lastUsed
    // never passes frame_.
    ++frame_;
    // Cleared here rather than after drawing, so batches() can still report the last frame.
    vertices_.clear();
    batches_.clear();
    for (const DrawCmd& c : backdrop) Command(c, nullptr);
    for (const DrawCmd& c : list.cmds) Command(c, &list);
    zv_gl_draw(vertices_.data(), static_cast<int>(vertices_.size()), batches_.data(),
               static_cast<int>(batches_.size() / kBatchInts), pixelWidth, pixelHeight, clear.r, clear.g, clear.b);
    // Comes after the draw, because the batches may name textures that this drops.
    EvictTexts();
}

}  // namespace web
