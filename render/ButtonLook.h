#pragma once
#include "engine/UI.h"

namespace engine {

// How an image shows after the button that drives it (its own object's button, or its
// parent's when that names it as target): tinted when pressed or disabled, or with the
// state's sprite swapped in.
struct GraphicLook {
    Color color;
    SpritePtr sprite;
};
GraphicLook LookOf(const Image& img);

}  // namespace engine
