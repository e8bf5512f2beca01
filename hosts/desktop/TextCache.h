#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "hosts/desktop/FontFinder.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace desktop {

enum class HAlign { Left, Center, Right };

// A laid-out, rendered label: white glyphs (and a white outline) that the caller tints
// with colour and alpha modulation, so colour changes and fades cost nothing.
struct TextTexture {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;  // same size as fill, or null
    int width = 0, height = 0;       // texture size in pixels
    int visualTop = 0;               // rows above the first line's glyphs
    int blockWidth = 0, blockHeight = 0;  // the glyphs' block (what alignment places)
    int pixelSize = 0;               // size after fitting
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
};

struct TextRequest {
    std::string_view text;
    int pixelSize = 28;
    int boxWidth = 0, boxHeight = 0;  // pixels; 0 = unbounded
    bool bestFit = true;
    bool bold = false;
    int outlinePx = 0;
    HAlign align = HAlign::Center;
};

// SDL_ttf fonts and a cache of rendered labels keyed by everything that shapes them,
// evicting the least recently used beyond a budget.
class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontChoice fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the fonts; false with one line of reason.
    bool Open(std::string& error);

    // Null for empty text or when the font cannot render it.
    const TextTexture* Get(const TextRequest& request);
    // Evicts beyond the budget; call once per frame after drawing.
    void EndFrame();
    void Clear();

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    int misses() const { return misses_; }
    std::size_t maxEntries = 800;
    std::size_t maxBytes = std::size_t(64) << 20;

private:
    TTF_Font* Font(bool bold, int pixelSize, int outlinePx);
    int Measure(bool bold, std::string_view text, int pixelSize);
    bool Render(const TextRequest& r, TextTexture& out);

    SDL_Renderer* renderer_;
    FontChoice fonts_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int faceRegular_ = 0, faceBold_ = 0;
    // Size and outline each font is set to, so switching costs only when they change.
    struct FontState {
        int size = 28, outline = 0;
    };
    FontState state_[2];
    std::unordered_map<std::string, TextTexture> entries_;
    std::string key_;  // reused so a lookup does not allocate
    std::uint64_t frame_ = 1;
    std::size_t bytes_ = 0;
    int misses_ = 0;
    bool ttfStarted_ = false;
};

}  // namespace desktop
