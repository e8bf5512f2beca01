#pragma once
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Runtime;
class ScrollRect;
}  // namespace engine

namespace host {

// Turns a mouse into the touch the game expects: button down is the pointer-down,
// release over the same button its click. A press that moves vertically past a small
// distance on a scroll view becomes a drag of that view instead, and its click is
// cancelled. Points are canvas units.
class PointerRouter {
public:
    explicit PointerRouter(engine::Runtime& runtime) : rt_(runtime) {}

    static constexpr float kDragThreshold = 10;  // canvas units
    static constexpr float kWheelStep = 90;      // canvas units per wheel notch

    void Down(engine::Vec2 p);
    void Move(engine::Vec2 p);
    void Up(engine::Vec2 p);
    // Positive notches scroll up (show what is above).
    void Wheel(engine::Vec2 p, float notches);
    // The window lost the mouse: end a press without a click.
    void Cancel();

    bool held() const { return held_; }
    bool dragging() const { return dragging_; }

    // The scroll view under a point: the innermost one around the hit object, else the
    // topmost whose rect holds the point.
    engine::ScrollRect* ScrollAt(engine::Vec2 p) const;

private:
    void ScrollCanvasUnits(engine::ScrollRect& s, float dy);

    engine::Runtime& rt_;
    engine::Ref<engine::ScrollRect> scroll_;
    engine::Vec2 downAt_, last_;
    bool held_ = false;
    bool dragging_ = false;
};

}  // namespace host
