#pragma once
#include <string>

namespace engine {
class DrawList;
class Runtime;
}  // namespace engine

namespace desktop {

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
    // Takes the runtime's newest frame into the average (once per frame) and adds the
    // counter to the frame's draw list.
    void Draw(engine::Runtime& rt, engine::DrawList& list);

private:
    int lastFrame_ = -1;
};

}  // namespace desktop
