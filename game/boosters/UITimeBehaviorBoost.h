#pragma once
#include <cstdint>
#include <limits>
#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace Boosters {

// A banked truck-speed credit in wall-clock time: each press adds four hours, up to 24;
// while credit remains the trucks run at double speed. The credit lives for the process
// only and counts down also while the game is in the background.
class UITimeBehaviorBoost : public engine::Component {
public:
    int maxTime = 86400;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Image> barTime;
    double timeQuit = 0;
    static inline int closedSeconds = 0;
    engine::Ref<engine::Button> buttonBoost;
    int addedSeconds = 14400;
    engine::DateTime timeStart;
    std::int64_t currentTimer = 0;  // ticks since timeStart
    static inline int totalSecons = 0;

    static constexpr float kSpeedBoost = 2;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The button's press (after its video): four hours more.
    void UpSpeedBoost();
    // The button can be pressed while the credit is under 20 hours; checked every frame.
    void CheckStatusButton();

    // "1h:2m:5s".
    static std::string FormatCredit(int seconds);
    // a - b within the 32-bit range, held at its ends instead of wrapping.
    static int SaturatingSubtract(std::int64_t a, std::int64_t b);

private:
    std::int64_t ElapsedSeconds() const { return currentTimer / engine::DateTime::TicksPerSecond; }
    bool boosting_ = false;
};

}  // namespace Boosters
