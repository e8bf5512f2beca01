#pragma once
// The tutorial's pictures (made with the rest of the library, drawn on first use):
//   "hint_arrow" 96x120, a fat arrow pointing down; flipped upwards by a negative scale
//   "hint_ring" 96x96, a bright rounded frame with a glow (9-slice: 40 px borders),
//       stretched around the control a hint asks for
#include <functional>

#include <string>

#include "engine/Sprite.h"

namespace art {
class Canvas;
// Makes a lazy w x h pixel sprite drawn by `fn` in units that are `scale` pixels each.
using Drawer = std::function<engine::SpritePtr(const std::string& name, int w, int h, float scale,
                                               const std::function<void(Canvas&)>& fn)>;
void AddTutorialArt(const std::function<void(engine::SpritePtr)>& add, const Drawer& draw);
}
