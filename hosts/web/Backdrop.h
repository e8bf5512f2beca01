#pragma once
#include <vector>

#include "render/DrawList.h"

namespace web {

// What the page draws around the game's canvas, so that a screen of another shape than
// the canvas shows the game's world to its edges instead of bars:
// - whatever the scene draws over exactly the whole canvas (its ground colour, the sky,
//   the shade under a panel) goes on to the screen's edges, its edge texels stretched;
// - under the road, while the road lies along the canvas's bottom, the ground goes on
//   as a pavement and a lawn drawn from the ground's own picture.
// The commands come in the list's order, clipped to the screen; each reaches a pixel
// into the canvas, where the game's own picture covers it, so no seam shows.
void BuildBackdrop(const engine::DrawList& list, const engine::DrawRect& canvas, int pixelWidth, int pixelHeight,
                   const engine::Sprite* ground, std::vector<engine::DrawCmd>& out);

// The rows of the ground's picture the pavement and the lawn are made of, as shares
// of its height (the picture: lawn, kerb, pavement, road).
struct GroundRows {
    static constexpr float kPavementTop = 37.f / 160, kPavementBottom = 50.f / 160;
    static constexpr float kLawnTop = 4.f / 160, kLawnBottom = 20.f / 160;
};

}  // namespace web
