#include "scene/GrowUpwards.h"

namespace scene {

void GrowUpwards::Awake() { height_ = gameObject()->sizeDelta.y; }

void GrowUpwards::Update() { Follow(); }

void GrowUpwards::Follow() {
    engine::GameObject& self = *gameObject();
    const float half = (self.sizeDelta.y - height_) / 2;
    if (half == 0) return;
    self.localPosition.y += half * self.localScale.y;
    for (int i = 0; i < self.childCount(); ++i) self.GetChild(i)->localPosition.y -= half;
    height_ = self.sizeDelta.y;
}

}  // namespace scene
