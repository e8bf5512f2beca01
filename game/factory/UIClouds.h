#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

// A cloud drifting left; past the left edge it starts over at startPosition.
class UIClouds : public engine::Component {
public:
    engine::Ref<engine::GameObject> startPosition;
    float speed = 0.05f;  // world units per second

    // World x below which a cloud starts over.
    static constexpr float kLeftEdge = -11.37f;

    void Update() override;
};
