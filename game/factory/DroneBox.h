#pragma once
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The drone: flies in once, shortly after the start (at the first moment after it that
// no panel covers the screen and the income is above 0), and pays ten seconds of income
// through the reward panel when tapped.
class DroneBox : public engine::Component {
public:
    float time = 0;
    engine::Ref<engine::Animator> boxWingsAnim;
    float frequency = 2;
    engine::Ref<engine::GameObject> objectDroneBox;
    bool one_zapusk = true;

    static constexpr double kIncomeSeconds = 10;

    void Start() override;
    void Update() override;
    void PressedBox();
};
