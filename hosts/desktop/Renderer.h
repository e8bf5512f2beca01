#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/DrawDamage.h"
#include "render/DrawList.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "hosts/desktop/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace desktop {

// The GL driver's name ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD ..."),
// empty when the renderer is not an OpenGL one.
std::string GlRendererName(SDL_Renderer* renderer);
// Whether that driver draws on the CPU (Mesa's llvmpipe, softpipe and swrast, the
// Windows GDI one), where filling pixels is what a frame costs.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// Submits the engine's draw list through SDL: textures are made once per sprite and
// kept, labels are rasterised by TextCache. Every drawing decision is already in the
// list.
class Renderer {
public:
    Renderer(SDL_Renderer* renderer, TextCache& text);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void BeginFrame(engine::Color letterbox);
    // Fills in each text run's block (where its glyphs went).
    void Submit(engine::DrawList& list);
    void EndFrame();

    // One frame: drawn whole, or, given the damage tracker of a picture that survives
    // presents, only where it changed since the last frame. True when drawn whole.
    bool DrawFrame(engine::DrawList& list, engine::Color letterbox, engine::DrawDamage* damage, int width, int height);
    // The rects the last partial frame redrew.
    std::size_t lastRects() const { return lastRects_; }

    // The pixels each command may touch. Fills in every text run's block, drawn this
    // frame or not.
    void Bounds(engine::DrawList& list, std::vector<engine::PixelRect>& out);
    // Redraws one damaged rect of a picture kept from the last frame: clears it to the
    // letterbox, then draws every command that reaches it, clipped to it.
    void SubmitWithin(engine::DrawList& list, const std::vector<engine::PixelRect>& bounds,
                      const engine::PixelRect& area, engine::Color letterbox);

    // SDL's own renderer. Its stretching samples differently when clipped, so pictures
    // are stretched once into cached copies and copied 1:1, which any clip leaves exact.
    bool software() const { return software_; }
    // Pixels the commands filled since the last call (what a fill-bound renderer pays).
    double TakePixelsFilled();
    std::size_t spriteTextures() const { return textures_.size(); }

    std::size_t stretchedTextures() const { return stretched_.size(); }
    // Stretched copies made so far (a miss of the cache).
    std::uint64_t stretchesMade() const { return stretchesMade_; }
    // Budget of the software renderer's stretched copies; the least recently used
    // beyond it are dropped at the end of a frame.
    std::size_t maxStretchedBytes = std::size_t(48) << 20;

private:
    // A picture (or part of one) stretched once to the whole pixels it covers, so the
    // software renderer copies it 1:1: a copy gives the same pixels however it is
    // clipped, and costs less than stretching again every frame.
    struct StretchKey {
        SDL_Texture* source;
        int sx, sy, sw, sh;  // texels of the source
        int w, h, flip;
        std::uint32_t tint;  // RGBA bytes: a tinted copy is an untinted copy for SDL, its fast path
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchHash {
        std::size_t operator()(const StretchKey& k) const;
    };
    struct Stretched {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    SDL_Texture* Stretch(const StretchKey& key);
    // Draws part of a texture over `dest` 1:1 from its stretched copy, tinted.
    void CopySnapped(SDL_Texture* source, const engine::PixelRect& part, const engine::DrawRect& dest, int flip,
                     engine::Color tint, bool opaque);
    void EvictStretched();

    SDL_Texture* Texture(const engine::Sprite* sprite);
    void SetClip(const engine::PixelRect& clip);
    void Draw(engine::DrawList& list, const engine::DrawCmd& c, const engine::PixelRect& clip);
    // The label's texture and where it goes; null when nothing is drawn.
    const TextTexture* Place(const engine::DrawCmd& c, engine::TextRun& run, SDL_FRect& dest);
    void Text(const engine::DrawCmd& c, engine::TextRun& t);

    SDL_Renderer* r_;
    TextCache& text_;
    std::unordered_map<const engine::Sprite*, SDL_Texture*> textures_;
    engine::PixelRect clip_{-1, -1, -1, -1};
    bool software_ = false;
    double filled_ = 0;
    std::size_t lastRects_ = 0;
    std::vector<engine::PixelRect> bounds_;
    std::unordered_map<StretchKey, Stretched, StretchHash> stretched_;
    std::size_t stretchedBytes_ = 0;
    std::uint64_t stretchesMade_ = 0;
    std::uint64_t frame_ = 1;
    std::uint32_t stretchFormat_ = 0;
};

}  // namespace desktop
