#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/UI.h"
#include "hosts/desktop/TextCache.h"
#include "hosts/desktop/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Scene;
class GameObject;
class ParticleSystem;
class Animator;
struct GuiLabel;
}  // namespace engine

namespace desktop {

// One element as it was drawn, for the screenshot test's layout file.
struct DrawnElement {
    std::string path;
    std::string kind;  // "image", "text" or "particles"
    std::string text;
    std::string sprite;
    PixelRect rect;  // on screen, after masks
    engine::Color color;
    float cover = 1;  // share of the rect it paints opaquely (sprite coverage times alpha)
};

// Draws the scene generically: every active object in scene order, its Image and Text,
// RectMask clipping, button states, and simple motion for animator and particle
// stand-ins. Textures are made once per sprite and kept; labels come from TextCache.
class Renderer {
public:
    Renderer(SDL_Renderer* renderer, TextCache& text, const Viewport& viewport);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void BeginFrame(engine::Color letterbox);
    void DrawScene(const engine::Scene& scene);
    // Immediate labels; their coordinates are pixels of a screen of that size.
    void DrawGui(const std::vector<engine::GuiLabel>& labels, int screenWidth, int screenHeight);
    void EndFrame();

    // Primitives in canvas units, clipped to the canvas (used by overlays).
    void FillRect(engine::Vec2 centre, engine::Vec2 size, engine::Color c);
    void FillCircle(engine::Vec2 centre, float radius, engine::Color c) { FillEllipse(centre, {radius, radius}, c); }
    void FillEllipse(engine::Vec2 centre, engine::Vec2 radii, engine::Color c);
    void DrawSprite(const engine::SpritePtr& sprite, engine::Vec2 centre, engine::Vec2 size, engine::Color c);
    void DrawText(std::string_view text, engine::Vec2 centre, engine::Vec2 size, int fontSize, engine::Color c,
                  engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, bool bold = false,
                  engine::Color outline = {0, 0, 0, 0});

    // When set, every drawn element is appended (screenshot runs only: it allocates).
    std::vector<DrawnElement>* record = nullptr;

    struct Stats {
        int objects = 0, images = 0, texts = 0, particles = 0, culled = 0;
    };
    const Stats& stats() const { return stats_; }
    std::size_t spriteTextures() const { return sprites_.size(); }

private:
    // Canvas-space centre and accumulated scale of an object.
    struct Xf {
        engine::Vec2 pos{0, 0};
        engine::Vec2 scale{1, 1};
    };
    struct SpriteEntry {
        engine::SpritePtr keep;  // holds the sprite so its address is never reused
        SDL_Texture* texture = nullptr;
        float coverage = 1;  // share of pixels at least half opaque
        int border[4] = {-1, 0, 0, 0};  // left, top, right, bottom for sliced drawing; found on first use
    };

    void Visit(const engine::GameObject& o, const Xf& parent, const PixelRect& clip);
    void DrawImage(const engine::GameObject& o, const engine::Image& img, const PixelRect& rect, engine::Vec2 size,
                   const PixelRect& clip);
    struct Label {
        std::string_view text;
        int fontSize;
        engine::Color color, outline;
        engine::TextAnchor alignment;
        bool bestFit, bold;
    };
    void DrawLabel(const Label& t, const engine::GameObject* o, engine::Vec2 localSize, float unitScale,
                   const PixelRect& rect, const PixelRect& clip);
    void DrawParticles(const engine::ParticleSystem& ps, const engine::GameObject& o, const Xf& xf, engine::Vec2 size);
    void DrawTextTexture(const TextTexture& t, float drawScale, const PixelRect& rect, engine::TextAnchor anchor,
                         engine::Color fill, engine::Color outline, PixelRect* drawn);
    void Quad(SDL_Texture* tex, const PixelRect& dst, float u0, float v0, float u1, float v1, engine::Color c);
    void RadialFill(SDL_Texture* tex, const PixelRect& dst, float amount, int origin, engine::Color c);
    void Dot(engine::Vec2 canvas, float radiusUnits, engine::Color c);
    SpriteEntry& Entry(const engine::SpritePtr& sprite);
    SDL_Texture* Texture(const engine::SpritePtr& sprite) { return Entry(sprite).texture; }
    void SetClip(const PixelRect& clip);
    void Record(const engine::GameObject* o, const char* kind, std::string_view text, const std::string& sprite,
                const PixelRect& rect, engine::Color c, float cover = 0);

    SDL_Renderer* r_;
    TextCache& text_;
    const Viewport& vp_;
    std::unordered_map<const engine::Sprite*, SpriteEntry> sprites_;
    SDL_Texture* dot_ = nullptr;
    PixelRect clip_{-1, -1, -1, -1};
    Stats stats_;
};

}  // namespace desktop
