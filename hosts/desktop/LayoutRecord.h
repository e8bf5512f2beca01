#pragma once
#include <nlohmann/json.hpp>

#include "render/DrawList.h"

namespace desktop {

// The layout file of a screenshot (see tests/screenshot/check.py): every element the
// last frame drew, in drawing order, with its rect on screen after masks (for a label,
// its glyphs' block), and what the layout check needs: a label's whole block, its clip
// and its box; an image's rect before masks and, for a nine-slice frame, the area inside
// its painted border; whether it takes the pointer ("hit") and answers it ("control").
nlohmann::json LayoutJson(const engine::DrawList& list, int width, int height, float scale, int frames);

}  // namespace desktop
