#pragma once
#include "engine/GameObject.h"

namespace scene {

// Rects here grow around their centre; the tower's scroll content has to grow upwards
// from the ground. When the object's height changes, this keeps its bottom edge where it
// was and its children at their distance from it.
class GrowUpwards : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    // Applies a height change now (Update does it every frame).
    void Follow();

private:
    float height_ = 0;
};

}  // namespace scene
