#pragma once
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The winged box: comes every minute of real time (a due appearance waits until no panel
// covers the screen and the income is above 0) and pays ten seconds of income after a
// watched video.
class BoxWings : public engine::Component {
public:
    float time = 0;
    engine::Ref<engine::Animator> boxWingsAnim;
    float frequency = 60;
    engine::Ref<engine::GameObject> objectBoxWings;

    static constexpr double kIncomeSeconds = 10;

    void Start() override;
    void Update() override;
    void PressedBox();
};
