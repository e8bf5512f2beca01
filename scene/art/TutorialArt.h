#pragma once
// The tutorial's pictures (drawn with the rest of the library):
//   "hint_arrow" 96x120, a fat arrow pointing down; flipped upwards by a negative scale
//   "hint_ring" 96x96, a bright rounded frame with a glow (9-slice: 40 px borders),
//       stretched around the control a hint asks for
#include <functional>

#include "engine/Sprite.h"

namespace art {
void AddTutorialArt(const std::function<void(engine::SpritePtr)>& add);
}
