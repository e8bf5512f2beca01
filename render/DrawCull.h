#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/DrawList.h"

namespace engine {

// Drops from a draw list what cannot be seen, so no pixel is filled for it: commands
// wholly under a later opaque one, and pictures or parts of pictures whose pixels there
// are all clear (the open middle of a frame, a nine-slice's empty centre). A picture
// with a clear middle is drawn as the bands around it. Elements keep their rects and
// point at what is left of their commands.
class DrawCuller {
public:
    void Cull(DrawList& list);
    int dropped() const { return dropped_; }

private:
    // Counts of texels that are not fully clear and not fully opaque, summed over the
    // rows and columns before each texel, for any rectangle of the picture at once.
    struct Alpha {
        int w = 0, h = 0;
        std::vector<int> seen, seeThrough;  // (w + 1) * (h + 1) sums
        int clearX0 = 0, clearY0 = 0, clearX1 = 0, clearY1 = 0;  // a clear middle, empty if none
        int Sum(const std::vector<int>& t, int x0, int y0, int x1, int y1) const;
    };
    const Alpha& AlphaOf(const Sprite& s);
    // Texels a command samples, one more around for the linear filter.
    bool Clear(const Alpha& a, float u0, float v0, float u1, float v1) const;
    bool Opaque(const Alpha& a, float u0, float v0, float u1, float v1) const;

    std::unordered_map<const Sprite*, Alpha> alpha_;
    int dropped_ = 0;
};

// Pixels covered by the list's commands (each command's rect within its clip), and the
// largest contributors by object path: what a frame costs a fill-rate-bound renderer.
double PixelsDrawn(const DrawList& list);
std::vector<std::pair<std::string, double>> PixelsByElement(const DrawList& list, std::size_t top);

}  // namespace engine
