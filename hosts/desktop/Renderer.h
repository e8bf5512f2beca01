#pragma once
#include <unordered_map>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "hosts/desktop/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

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

    std::size_t spriteTextures() const { return textures_.size(); }

private:
    SDL_Texture* Texture(const engine::Sprite* sprite);
    void SetClip(const engine::DrawRect& clip);
    void Text(const engine::DrawCmd& c, engine::TextRun& t);

    SDL_Renderer* r_;
    TextCache& text_;
    std::unordered_map<const engine::Sprite*, SDL_Texture*> textures_;
    engine::DrawRect clip_{-1, -1, -1, -1};
};

}  // namespace desktop
