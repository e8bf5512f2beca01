#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace scene {

// Keeps the tower's roof on top of its highest shown floor (the open ones and the next
// one on offer), as floors open.
class Roof : public engine::Component {
public:
    engine::Ref<engine::GameObject> floors;  // the floors' parent; floor i at i * floorHeight
    float floorHeight = 0;

    void Update() override;
    // Moves the roof now (Update does it every frame).
    void Follow();
};

}  // namespace scene
