#include "hosts/core/PointerRouter.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/UI.h"

namespace host {

namespace {

// Far outside any rect: releasing there ends a press without a click.
constexpr engine::Vec2 kNowhere{1e7f, 1e7f};

bool Holds(const engine::GameObject& o, engine::Vec2 p) {
    engine::Vec2 c = o.CanvasCentre(), s = o.CanvasSize();
    return std::abs(p.x - c.x) <= std::abs(s.x) / 2 && std::abs(p.y - c.y) <= std::abs(s.y) / 2;
}

bool Usable(const engine::ScrollRect* s) { return s && s->isActiveAndEnabled() && s->vertical && s->content; }

}  // namespace

engine::ScrollRect* PointerRouter::ScrollAt(engine::Vec2 p) const {
    if (engine::GameObject* hit = rt_.HitTest(p))
        for (engine::GameObject* o = hit; o; o = o->parent())
            if (auto* s = o->GetComponent<engine::ScrollRect>(); Usable(s)) return s;
    engine::ScrollRect* found = nullptr;
    rt_.scene().ForEach(
        [&](engine::GameObject& o) {
            if (auto* s = o.GetComponent<engine::ScrollRect>(); Usable(s) && Holds(o, p)) found = s;
        },
        false);
    return found;
}

void PointerRouter::ScrollCanvasUnits(engine::ScrollRect& s, float dy) {
    // ScrollBy takes the view's own units; a scaled view moves less per canvas unit.
    engine::GameObject* o = s.gameObject();
    float k = o && o->sizeDelta.y != 0 ? std::abs(o->CanvasSize().y / o->sizeDelta.y) : 1.f;
    if (k > 0) s.ScrollBy(dy / k);
}

void PointerRouter::Down(engine::Vec2 p) {
    if (held_) Up(last_);
    held_ = true;
    dragging_ = false;
    downAt_ = last_ = p;
    scroll_ = ScrollAt(p);
    rt_.QueuePointerDown(p);
}

void PointerRouter::Move(engine::Vec2 p) {
    if (!held_) return;
    engine::ScrollRect* s = scroll_.get();
    if (!dragging_ && s && std::abs(p.y - downAt_.y) > kDragThreshold) {
        dragging_ = true;
        rt_.CancelPress();
        last_.y = downAt_.y;
    }
    // Content follows the pointer: moving down shows what is above.
    if (dragging_ && s) ScrollCanvasUnits(*s, last_.y - p.y);
    last_ = p;
}

void PointerRouter::Up(engine::Vec2 p) {
    if (!held_) return;
    held_ = false;
    // A drag's release goes nowhere, so a press the runtime has not dispatched yet
    // still ends without a click.
    rt_.QueuePointerUp(dragging_ ? kNowhere : p);
    dragging_ = false;
    scroll_.Reset();
}

void PointerRouter::Cancel() {
    if (!held_) return;
    held_ = false;
    dragging_ = false;
    scroll_.Reset();
    rt_.QueuePointerUp(kNowhere);
}

void PointerRouter::Wheel(engine::Vec2 p, float notches) {
    if (engine::ScrollRect* s = ScrollAt(p)) ScrollCanvasUnits(*s, notches * kWheelStep);
}

}  // namespace host
