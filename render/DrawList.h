#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;
class ParticleSystem;
class DrawListBuilder;

// A rectangle in output pixels, y down.
struct DrawRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    DrawRect Intersect(const DrawRect& o) const;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Where the portrait canvas (centre origin, y up, canvas units) lands on the output:
// pixels per canvas unit and the canvas's top-left corner in output pixels.
struct DrawTarget {
    float canvasWidth = 540, canvasHeight = 960;
    float scale = 1;
    float originX = 0, originY = 0;

    Vec2 ToPixels(Vec2 canvas) const {
        return {originX + (canvas.x + canvasWidth / 2) * scale, originY + (canvasHeight / 2 - canvas.y) * scale};
    }
    // Rect of a canvas-space centre and size (a negative size is a mirrored rect).
    DrawRect ToPixels(Vec2 centre, Vec2 size) const;
    DrawRect canvasRect() const { return {originX, originY, canvasWidth * scale, canvasHeight * scale}; }
};

struct DrawVertex {
    float x, y;  // pixels
    float u, v;  // texture coordinates, 0..1 from the top left
};

// One thing to submit, in order. Every command is clipped to `clip` (pixels).
struct DrawCmd {
    enum class Kind : std::uint8_t {
        Rect,   // a plain rectangle in `color`
        Image,  // the whole texture stretched over `rect`, mirrored by flipX/flipY
        Quad,   // the part u0,v0..u1,v1 of the texture over `rect`
        Fan,    // triangles fanning from vertices[first] over the next count-1 vertices
        Text,   // texts[first]
    };
    Kind kind = Kind::Rect;
    // Identified by address: the builder holds every sprite it has handed out, so an
    // address is never reused while it lives. Sprite::name names it.
    const Sprite* texture = nullptr;
    Color color;  // tint times alpha, straight (not premultiplied)
    DrawRect rect;
    DrawRect clip;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool flipX = false, flipY = false;
    // Every pixel it fills is opaque (set by DrawCuller): a host may draw it unblended.
    bool opaque = false;
    int first = 0, count = 0;
};

// A label, laid out by the host's text engine. The block of glyphs is laid out for
// pixelSize inside a box of boxWidth x boxHeight pixels (0: unbounded), shrunk to fit
// when bestFit, then drawn at drawScale and placed in `rect` by `alignment`. A host
// that draws text directly (a page's fillText) uses pixelSize * drawScale.
struct TextRun {
    std::string text;
    Color color;
    Color outline{0, 0, 0, 0};  // none when alpha is 0
    int outlinePx = 0;          // outline width at pixelSize
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool bestFit = true;
    int pixelSize = 28;
    int boxWidth = 0, boxHeight = 0;
    float drawScale = 1;
    DrawRect rect;
    // Where the host placed the glyphs' block and the em size it drew them at (pixels,
    // after fitting); it fills these in when it draws.
    DrawRect block{0, 0, -1, -1};
    float drawnPx = 0;
};

// What one object (or one host overlay call) drew: the commands it made and what a
// layout check needs to know about them.
struct DrawElement {
    enum class Kind : std::uint8_t { Image, Text, Particles };
    const GameObject* object = nullptr;  // null for host overlays and immediate labels
    Kind kind = Kind::Image;
    const Sprite* sprite = nullptr;
    DrawRect rect;  // on screen, after masks
    DrawRect full;  // before masks
    Color color;
    float cover = 0;  // share of the rect it paints opaquely (sprite coverage times alpha)
    int firstCmd = 0, cmdCount = 0;
};

// A flat list of what to draw this frame, built from the scene with every UI decision
// made (nine-slice, fills, button states, particle stand-ins in the looks the scene
// registered: render/ParticleLooks.h). Pointers to
// objects and sprites are valid until the next frame step.
class DrawList {
public:
    DrawTarget target;
    std::vector<DrawCmd> cmds;
    std::vector<DrawVertex> vertices;
    std::vector<TextRun> texts;
    std::vector<DrawElement> elements;
    struct Stats {
        int objects = 0, images = 0, texts = 0, particles = 0, culled = 0;
    } stats;

    void Clear();
    // "Canvas/Tower/Floor0", or "(overlay)" for what a host drew itself.
    static std::string PathOf(const DrawElement& e);
    const TextRun* TextOf(const DrawElement& e) const;

    // Host overlays in canvas units, clipped to the canvas.
    void FillRect(Vec2 centre, Vec2 size, Color c);
    void FillCircle(Vec2 centre, float radius, Color c) { FillEllipse(centre, {radius, radius}, c); }
    void FillEllipse(Vec2 centre, Vec2 radii, Color c);
    void DrawSprite(const SpritePtr& sprite, Vec2 centre, Vec2 size, Color c);
    void DrawText(std::string_view text, Vec2 centre, Vec2 size, int fontSize, Color c,
                  TextAnchor anchor = TextAnchor::MiddleCenter, bool bold = false, Color outline = {0, 0, 0, 0});

private:
    friend class DrawListBuilder;
    friend class ParticleFrame;
    DrawListBuilder* builder_ = nullptr;  // sprite facts for overlays, when built by one
    DrawCmd& Add(DrawCmd::Kind kind, const DrawRect& clip);
    DrawElement& Begin(const GameObject* o, DrawElement::Kind kind);
    void End(DrawElement& e);
    void Dot(Vec2 canvas, float radius, Color c, const DrawRect& clip);
    void Label(std::string_view text, int fontSize, Color color, Color outline, TextAnchor alignment, bool bestFit,
               bool bold, Vec2 localSize, float unitScale, const DrawRect& rect, const DrawRect& clip,
               const GameObject* o);
};

// A soft white disc, for particles and round overlays.
const SpritePtr& DotSprite();

// The pixels a host should upload for a sprite: transparent pixels take their
// neighbours' colour so linear filtering pulls no dark fringes out of them.
std::vector<std::uint8_t> TexturePixels(const Sprite& s);

// Turns the scene into a draw list. It keeps what it learns about each sprite (its
// nine-slice borders, its coverage) from frame to frame.
class DrawListBuilder {
public:
    // The scene, then the immediate labels of OnGUI (coordinates in pixels of a screen
    // of the device's size, mapped onto the canvas).
    void Build(Runtime& rt, const DrawTarget& target, DrawList& out);
    void BuildScene(const Scene& scene, const DrawTarget& target, DrawList& out);

private:
    struct Xf {
        Vec2 pos{0, 0};
        Vec2 scale{1, 1};
    };
    struct SpriteInfo {
        SpritePtr keep;
        float coverage = 1;
        int border[4] = {-1, 0, 0, 0};  // left, top, right, bottom; found on first sliced use
    };
    void Visit(const GameObject& o, const Xf& parent, const DrawRect& clip);
    void AddImage(const GameObject& o, const Image& img, const DrawRect& rect, Vec2 size, const DrawRect& clip);
    void AddParticles(const ParticleSystem& ps, const GameObject& o, const Xf& xf, Vec2 size, const DrawRect& clip);
    friend class DrawList;
    SpriteInfo& Info(const SpritePtr& sprite);

    DrawList* out_ = nullptr;
    std::unordered_map<const Sprite*, SpriteInfo> sprites_;
};

}  // namespace engine
