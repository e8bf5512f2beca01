#pragma once
#include <string>

struct SDL_Renderer;

namespace engine {
class Runtime;
}

namespace desktop {

class TextCache;
class Viewport;

// Where the frame counter goes on a screen of w x h pixels (y down) and how big its
// text is: the band at y 150, h * 2 / 100 high, text h * 2 / 50, aligned to its upper right.
struct FpsArea {
    int x = 0, y = 0, width = 0, height = 0, fontSize = 0;
};
FpsArea FpsLayout(int screenWidth, int screenHeight);

// "16.7 ms (60 fps)" for a smoothed frame time of 1/60 s.
std::string FpsText(float deltaTime);

// The smoothed frame time and rate in red over the game (debug builds, or --fps).
class FPSDisplay {
public:
    float deltaTime = 0;  // seconds, smoothed

    // One frame's real duration.
    void Tick(float unscaledDeltaTime) { deltaTime += (unscaledDeltaTime - deltaTime) * 0.1f; }
    // Takes the runtime's newest frame into the average (once per frame) and draws.
    void Draw(engine::Runtime& rt, SDL_Renderer* sdl, TextCache& text, const Viewport& viewport);

private:
    int lastFrame_ = -1;
};

}  // namespace desktop
