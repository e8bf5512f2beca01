#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace scene {

// The lift's picture reaches from the storage up to the top of the highest floor shown,
// as the tower shows more floors. Only the picture changes; the lift's box root stays.
class LiftColumn : public engine::Component {
public:
    engine::Ref<engine::GameObject> floors;  // the tower's floors, floor 0 first
    float bottom = 0;                        // the column's lower edge, in its parent's space

    void Update() override;

private:
    int shown_ = -1;
};

}  // namespace scene
