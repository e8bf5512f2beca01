/*
 * Lays out a label, renders its lines with SDL_ttf, composes them into one white texture (and a
 * second for the outline) and keeps the result for later frames. Get returns null until Open has
 * loaded the regular font. It turns the request into a key, and on a miss Render fits the text and
 * builds the textures. Measuring and rendering share two font handles, switched in size and
 * outline through Font. EndFrame trims by last use and spares what the current frame asked for.
 */
#include "hosts/desktop/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "hosts/core/TextLayout.h"

namespace desktop {

namespace {

// The face of a collection file that is the wanted family (a .ttc holds several).
int FaceIndex(const std::string& file) {
    // Face 0 is opened first just to count the faces. Returning 0 for an unreadable file leaves
    // the error for Open to report.
    TTF_Font* probe = TTF_OpenFontIndex(file.c_str(), 12, 0);
    if (!probe) return 0;
    long faces = TTF_FontFaces(probe);
    TTF_CloseFont(probe);
    for (long i = 0; i < faces; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 12, i);
        if (!f) continue;
        const char* family = TTF_FontFaceFamilyName(f);
        bool match = family && std::string(family) == kFontFamily;
        TTF_CloseFont(f);
        if (match) return static_cast<int>(i);
    }
    return 0;
}

void AppendInt(std::string& s, int v) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // The separator keeps neighbouring numbers apart: 12 then 3 must not give the same key as 1
    // then 23.
    s.push_back('\x1f');
    s.append(buf, end);
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontChoice fonts) : renderer_(renderer), fonts_(std::move(fonts)) {}

TextCache::~TextCache() {
    Clear();
    for (TTF_Font* f : {regular_, bold_})
        if (f) TTF_CloseFont(f);
    // Quits SDL_ttf only if Open started it, and after the fonts are closed, since closing them
    // needs the library running.
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::Open(std::string& error) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            error = std::string("SDL_ttf could not start: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    faceRegular_ = FaceIndex(fonts_.regular);
    // The opening size of 28 must match FontState's default, or Font would skip a size change that
    // is needed.
    regular_ = TTF_OpenFontIndex(fonts_.regular.c_str(), 28, faceRegular_);
    if (!regular_) {
        error = "cannot open font '" + fonts_.regular + "' (from " + fonts_.source + "): " + TTF_GetError();
        return false;
    }
    if (!fonts_.bold.empty()) {
        faceBold_ = FaceIndex(fonts_.bold);
        // A bold file that fails to open is no error: bold_ stays null and the regular file is
        // tried below.
        bold_ = TTF_OpenFontIndex(fonts_.bold.c_str(), 28, faceBold_);
    }
    if (!bold_) {
        // No bold file: the regular face, emboldened by SDL_ttf.
        bold_ = TTF_OpenFontIndex(fonts_.regular.c_str(), 28, faceRegular_);
        // Style belongs to the handle, so the regular file is opened a second time and regular_
        // stays plain.
        if (bold_) TTF_SetFontStyle(bold_, TTF_STYLE_BOLD);
    }
    for (TTF_Font* f : {regular_, bold_})
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    return true;
}

// Returns the shared handle set to this size and outline. A later call for the same face changes
// the handle an earlier caller still holds, so finish with one setting before asking for another.
TTF_Font* TextCache::Font(bool bold, int pixelSize, int outlinePx) {
    const bool useBold = bold && bold_;
    TTF_Font* f = useBold ? bold_ : regular_;
    FontState& st = state_[useBold ? 1 : 0];
    if (st.size != pixelSize) {
        TTF_SetFontSize(f, pixelSize);
        st.size = pixelSize;
    }
    if (st.outline != outlinePx) {
        TTF_SetFontOutline(f, outlinePx);
        st.outline = outlinePx;
    }
    return f;
}

int TextCache::Measure(bool bold, std::string_view text, int pixelSize) {
    if (text.empty()) return 0;
    // SDL_ttf wants a terminated string, which a string_view need not be.
    std::string s(text);
    int w = 0, h = 0;
    TTF_SizeUTF8(Font(bold, pixelSize, 0), s.c_str(), &w, &h);
    return w;
}

bool TextCache::Render(const TextRequest& r, TextTexture& out) {
    host::MeasureFn measure = [this, &r](std::string_view t, int size) { return Measure(r.bold, t, size); };
    host::TextLayoutResult lay = host::FitText(r.text, r.pixelSize, r.boxWidth, r.boxHeight, r.bestFit, measure);
    const int size = lay.pixelSize;
    // The outline shrinks with the fitted text but never vanishes: 4 px asked at size 40 and
    // fitted to 20 gives 2, while 1 px gives 0 and is raised to 1.
    const int o = r.outlinePx > 0 ? std::max(1, r.outlinePx * size / std::max(1, r.pixelSize)) : 0;
    const int advance = host::LineAdvance(size);
    // Fetched after FitText, whose measuring may have left the handle at another size.
    TTF_Font* font = Font(r.bold, size, 0);
    const int lineHeight = TTF_FontHeight(font);
    const int ascent = TTF_FontAscent(font);

    std::vector<SDL_Surface*> fill(lay.lines.size(), nullptr), edge(lay.lines.size(), nullptr);
    const SDL_Color white{255, 255, 255, 255};
    int blockW = 0;
    for (std::size_t i = 0; i < lay.lines.size(); ++i) {
        // An empty line has no surface but still takes up its advance in the block.
        if (lay.lines[i].empty()) continue;
        fill[i] = TTF_RenderUTF8_Blended(font, lay.lines[i].c_str(), white);
        if (fill[i]) blockW = std::max(blockW, fill[i]->w);
    }
    if (o > 0) {
        // This is the same handle as `font`, so the fills and metrics had to be taken before the
        // outline was set.
        TTF_Font* of = Font(r.bold, size, o);
        for (std::size_t i = 0; i < lay.lines.size(); ++i)
            if (!lay.lines[i].empty()) edge[i] = TTF_RenderUTF8_Blended(of, lay.lines[i].c_str(), white);
        Font(r.bold, size, 0);
    }
    bool any = blockW > 0;
    if (any) {
        const int w = blockW + 2 * o;
        // Three lines with an advance of 30, a line height of 34 and an outline of 2 give 2 * 30 +
        // 34 + 4 = 98.
        const int h = static_cast<int>(lay.lines.size() - 1) * advance + lineHeight + 2 * o;
        // Fill glyphs sit `o` pixels in; an outline surface is larger and is centred on its fill.
        std::vector<SDL_Point> at(lay.lines.size());
        for (std::size_t i = 0; i < lay.lines.size(); ++i) {
            int lw = fill[i] ? fill[i]->w : 0;
            // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, centre or right.
            int x = r.align == HAlign::Left ? 0 : r.align == HAlign::Right ? blockW - lw : (blockW - lw) / 2;
            at[i] = {x + o, static_cast<int>(i) * advance + o};
        }
        auto compose = [&](std::vector<SDL_Surface*>& lines) -> SDL_Texture* {
            SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!block) return nullptr;
            // Transparent white, so blending keeps the glyphs' edges white, not grey.
            SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SDL_Surface* s = lines[i];
                if (!s || !fill[i]) continue;
                // With o = 2, a fill 100 wide at x = 2 and an edge 104 wide, the edge lands at 2 -
                // 4 / 2 = 0.
                SDL_Rect dst{at[i].x - (s->w - fill[i]->w) / 2, at[i].y - (s->h - fill[i]->h) / 2, s->w, s->h};
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s, nullptr, block, &dst);
            }
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, block);
            SDL_FreeSurface(block);
            if (t) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            }
            return t;
        };
        out.fill = compose(fill);
        out.outline = o > 0 ? compose(edge) : nullptr;
        out.width = w;
        out.height = h;
        // With an ascent of 30, size 28 and outline 2: 28 * 0.92 rounds to 26, leaving 4 rows,
        // plus 2 makes 6.
        out.visualTop = std::max(0, ascent - static_cast<int>(std::lround(size * 0.92))) + o;
        out.blockWidth = blockW;
        out.blockHeight = host::BlockHeight(static_cast<int>(lay.lines.size()), size);
        out.pixelSize = size;
        out.bytes = static_cast<std::size_t>(w) * h * 4 * (out.outline ? 2 : 1);
        any = out.fill != nullptr;
    }
    for (SDL_Surface* s : fill) SDL_FreeSurface(s);
    for (SDL_Surface* s : edge) SDL_FreeSurface(s);
    return any;
}

const TextTexture* TextCache::Get(const TextRequest& r) {
    if (r.text.empty() || r.pixelSize <= 0 || !regular_) return nullptr;
    key_.assign(r.text);
    AppendInt(key_, r.pixelSize);
    AppendInt(key_, r.boxWidth);
    AppendInt(key_, r.boxHeight);
    // Packs three fields without overlap: best fit, bold and Right give 1 + 2 + 8 = 11.
    AppendInt(key_, (r.bestFit ? 1 : 0) | (r.bold ? 2 : 0) | (static_cast<int>(r.align) << 2));
    AppendInt(key_, r.outlinePx);
    auto it = entries_.find(key_);
    if (it == entries_.end()) {
        ++misses_;
        TextTexture t;
        Render(r, t);  // an unrenderable text is cached empty, not retried every frame
        bytes_ += t.bytes;
        it = entries_.emplace(key_, t).first;
    }
    // Marks the entry as used this frame, which keeps it through the coming EndFrame. Adding other
    // entries does not move it, so the returned pointer holds until it is evicted or Clear runs.
    it->second.lastUsed = frame_;
    return it->second.fill ? &it->second : nullptr;
}

void TextCache::EndFrame() {
    if (entries_.size() > maxEntries || bytes_ > maxBytes) {
        std::vector<std::pair<std::uint64_t, const std::string*>> order;
        order.reserve(entries_.size());
        // Entries used this frame are no candidates, so the cache can stay over budget when one
        // frame needs that much.
        for (auto& [k, e] : entries_)
            if (e.lastUsed < frame_) order.emplace_back(e.lastUsed, &k);
        std::sort(order.begin(), order.end());
        std::vector<std::string> drop;
        std::size_t count = entries_.size(), bytes = bytes_;
        for (auto& [used, k] : order) {
            // Goes down to three quarters of both limits, 600 entries and 48 MiB by default, so
            // that the next few misses do not trigger another eviction at once.
            if (count <= maxEntries * 3 / 4 && bytes <= maxBytes * 3 / 4) break;
            const TextTexture& e = entries_.at(*k);
            --count;
            bytes -= e.bytes;
            // The key is copied because `order` points at keys inside the map, which erasing
            // frees.
            drop.push_back(*k);
        }
        for (const std::string& k : drop) {
            auto it = entries_.find(k);
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            bytes_ -= it->second.bytes;
            entries_.erase(it);
        }
    }
    ++frame_;
}

// Invalidates the pointers Get has returned. The textures belong to the renderer, so it must still
// exist here and in the destructor.
void TextCache::Clear() {
    for (auto& [k, e] : entries_) {
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.outline) SDL_DestroyTexture(e.outline);
    }
    entries_.clear();
    bytes_ = 0;
}

}  // namespace desktop
