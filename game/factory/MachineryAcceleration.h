#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

// An energy bar that the player charges by tapping and that drains over time. While it
// holds energy, `acceleration` is 0.5 and the line it sits on runs faster.
class MachineryAcceleration : public engine::Component {
public:
    engine::Ref<engine::Image> barVolumeAcceleration;
    float currentVolumeAcceleration = 0;
    float acceleration = 0;

    // The tap handler of the machine's and the conveyor's touch controls.
    void OnActiveAcceleration();
    void Update() override;

private:
    float time = 0;
    float frequencyReduction = 1;
    float valueReduction = 0.1f;
    float maxVolumeAcceleration = 2;
    float clickAddEnergy = 0.1f;

    void ChangeBar(float modifiedValue);
};
