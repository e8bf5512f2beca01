/*
 * Each update gathers the tutorial bubbles now showing and moves the note to the first listed
 * height that is free of them, so it also returns to a preferred height once that clears.
 */
#include "scene/ClearOfHints.h"

#include <cmath>

#include "game/tutorial/Tutorial.h"

namespace scene {

namespace {
// Takes centres and full sizes, hence the doubling: widths 100 and 60 with centres 80 apart give
// 160 < 160, so rects that just touch don't meet.
bool Meet(engine::Vec2 ca, engine::Vec2 sa, engine::Vec2 cb, engine::Vec2 sb) {
    return std::abs(ca.x - cb.x) * 2 < std::abs(sa.x) + std::abs(sb.x) && std::abs(ca.y - cb.y) * 2 < std::abs(sa.y) + std::abs(sb.y);
}
}  // namespace

void ClearOfHints::Update() {
    if (places.empty()) return;
    engine::GameObject& self = *gameObject();
    std::vector<engine::GameObject*> bubbles;
    if (Tutorial* t = Tutorial::T.get())
        for (const auto& step : t->ObjectStep)
            if (engine::GameObject* hint = step.get(); hint && hint->activeInHierarchy())
                if (engine::GameObject* bubble = hint->Find("Bubble")) bubbles.push_back(bubble);
    // The note's size on the canvas when it is shown whole, wherever its pop has got to.
    const engine::Vec2 size = self.sizeDelta;
    const engine::Vec2 centre = self.CanvasCentre();
    const engine::Vec3 at = self.localPosition();
    for (float y : places) {
        const engine::Vec2 c{centre.x, centre.y + (y - at.y)};
        bool clear = true;
        for (engine::GameObject* b : bubbles) clear = clear && !Meet(c, size, b->CanvasCentre(), b->CanvasSize());
        // The last height is taken even when a bubble covers it.
        if (clear || y == places.back()) {
            if (y != at.y) self.SetLocalPosition({at.x, y, at.z});
            return;
        }
    }
}

}  // namespace scene
