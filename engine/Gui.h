#pragma once
#include <string>

#include "engine/Math.h"

namespace engine {

// A text drawn over the scene for one frame, from a component's OnGUI.
struct GuiLabel {
    Vec2 topLeft;  // screen pixels from the window's top left
    Vec2 size;
    std::string text;
    int fontSize = 20;
    Color color{1, 1, 1, 1};
};

struct Gui {
    // Only valid inside OnGUI.
    static void Label(Vec2 topLeft, Vec2 size, std::string text, int fontSize = 20, Color color = {1, 1, 1, 1});
};

}  // namespace engine
