#pragma once
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI.h"

// The rising "+amount" label of a delivery: rises 100 local units, waits, fades its
// children and is destroyed. Its child 1 is the profit boost's badge.
class BoxMoveToCar : public engine::Component {
public:
    float boxSpeedMove = 0;  // local units per second
    engine::Ref<engine::Text> textIncome;
    engine::Vec3 point;

    static constexpr float kFadeStep = 0.015f;

    void Start() override;
    engine::Routine ToCarMove();
    // Fades one object below the label: its image, else (no particles) its text.
    engine::Routine Disappearance(engine::Ref<engine::GameObject> transform2);

private:
    void Destroy();
};
