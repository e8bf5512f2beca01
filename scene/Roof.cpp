#include "scene/Roof.h"

namespace scene {

void Roof::Update() { Follow(); }

void Roof::Follow() {
    engine::GameObject* root = floors.get();
    if (!root) return;
    int shown = 0;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->activeSelf()) shown = i + 1;
    engine::GameObject& self = *gameObject();
    // Floor i's centre is at i * height from the first floor's; the roof sits on the top one.
    const float top = root->localPosition().y + (static_cast<float>(shown) - 0.5f) * floorHeight;
    engine::Vec3 pos = self.localPosition();
    pos.y = top + self.sizeDelta.y / 2;
    self.SetLocalPosition(pos);
}

}  // namespace scene
