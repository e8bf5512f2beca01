#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/DrawList.h"

namespace web {

// Submits the engine's draw list through the page's WebGL2 context (shell/gl.js):
// every command becomes textured triangles in one vertex buffer, cut into batches
// where the texture or the clip changes. Sprites are uploaded once; labels are laid
// out with the desktop's line breaking and fitting, measured and drawn by the
// page's Canvas 2D fillText into textures that are kept while they are used.
class WebRenderer {
public:
    // Clears to `clear`, draws the backdrop's commands (no labels or fans among them),
    // then the list; fills in each text run's block.
    void Submit(engine::DrawList& list, int pixelWidth, int pixelHeight, engine::Color clear,
                const std::vector<engine::DrawCmd>& backdrop);

    std::size_t spriteTextures() const { return sprites_.size(); }
    std::size_t textTextures() const { return texts_.size(); }
    int batches() const { return static_cast<int>(batches_.size() / kBatchInts); }

private:
    struct TextEntry {
        int texture = 0;         // 0: nothing to draw
        int width = 0, height = 0;  // texture pixels
        int pad = 0;             // texture edge to block edge
        int blockWidth = 0, blockHeight = 0;
        std::uint64_t lastUsed = 0;
    };
    static constexpr int kBatchInts = 7;  // texture, clip x y w h, first vertex, vertex count

    void Command(const engine::DrawCmd& c, engine::DrawList* list);
    int Texture(const engine::Sprite* sprite);
    TextEntry& Text(const engine::TextRun& run);
    void Use(int texture, const engine::DrawRect& clip);
    void Vertex(float x, float y, float u, float v, const engine::Color& c);
    void Quad(const engine::DrawRect& r, float u0, float v0, float u1, float v1, const engine::Color& c);
    void EvictTexts();

    std::unordered_map<const engine::Sprite*, int> sprites_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::vector<float> vertices_;
    std::vector<std::int32_t> batches_;
    std::string key_;
    int nextTexture_ = 2;  // 1 is the white pixel of plain rects
    std::uint64_t frame_ = 0;
};

}  // namespace web
