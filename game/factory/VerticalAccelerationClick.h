#pragma once
#include "engine/GameObject.h"

// The lift's touch control: hurries every box on the lift.
class VerticalAccelerationClick : public engine::Component {
public:
    void UpSpeedBoxes();
};
