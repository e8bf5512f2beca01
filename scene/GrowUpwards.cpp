/*
 * Compares the object's height with the one last handled and spreads half the difference over its
 * own and its children's positions.
 */
#include "scene/GrowUpwards.h"

namespace scene {

void GrowUpwards::Awake() { height_ = gameObject()->sizeDelta.y; }

void GrowUpwards::Update() { Follow(); }

void GrowUpwards::Follow() {
    engine::GameObject& self = *gameObject();
    const float half = (self.sizeDelta.y - height_) / 2;
    if (half == 0) return;
    engine::Vec3 pos = self.localPosition();
    // Growing from 100 to 140 at scale 0.5 makes half 20: up 10 in the parent's space, children
    // down 20 in this object's.
    pos.y += half * self.localScale().y;
    self.SetLocalPosition(pos);
    for (int i = 0; i < self.childCount(); ++i) {
        engine::GameObject* child = self.GetChild(i);
        engine::Vec3 at = child->localPosition();
        at.y -= half;
        child->SetLocalPosition(at);
    }
    height_ = self.sizeDelta.y;
}

}  // namespace scene
