/*
 * Counts the active floors from floor 0 up to the first inactive one and, when that count changes,
 * stretches the column to the last of them.
 */
#include "scene/LiftColumn.h"

namespace scene {

void LiftColumn::Update() {
    engine::GameObject* root = floors.get();
    int shown = 0;
    while (shown < root->childCount() && root->GetChild(shown)->activeSelf()) ++shown;
    // With no floor shown, the column keeps its last size.
    if (shown == shown_ || shown == 0) return;
    shown_ = shown;
    // The top floor's upper edge, in the column's parent's space.
    engine::GameObject* top = root->GetChild(shown - 1);
    engine::GameObject* parent = gameObject()->parent();
    const float worldTop = top->position().y + top->CanvasSize().y / 2 / engine::kCanvasUnitsPerWorldUnit;
    const float y = (worldTop - parent->position().y) / parent->lossyScale().y;
    // With bottom -100 and y 300, the height is 400 and the centre 100.
    gameObject()->sizeDelta.y = y - bottom;
    engine::Vec3 pos = gameObject()->localPosition();
    pos.y = (y + bottom) / 2;
    gameObject()->SetLocalPosition(pos);
}

}  // namespace scene
