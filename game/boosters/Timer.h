#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace Boosters {

class BoosterBase;
class ReloadBoosters;

// One booster button's clock: a cooldown, then ready until a watched video activates the
// effect, which runs for effectDuration and leads into the next cooldown. Every countdown
// runs in game time, so the production boost speeds them all up, its own included.
class Timer : public engine::Component {
public:
    enum class State : int { Timer = 0, WaitingToActivate = 1, Activated = 2 };

    engine::Ref<engine::Text> timerText;
    float timerDuration = 300;
    float effectDuration = 60;
    engine::Ref<engine::Image> progressbar;
    engine::Ref<engine::GameObject> ready;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<BoosterBase> booster;
    State state = State::Timer;
    float currTimer = 0;
    float timeOneSecond = 1;

    static constexpr float kDisabledAlpha = 0.75f;

    void Start() override;
    void Update() override;

    void StartTimer();
    // The booster button's press: the effect starts only once the video completes.
    void SetSelectedBooster();
    void OnClick_Activate();
    // Debug: ends a cooldown within two frames, or restarts a running effect.
    void FinishTimer();

    // "mm:ss", minutes with more digits when needed; a countdown's last frame may dip
    // below zero, which shows as 00:00.
    static std::string FloatToTime(float toConvert);

private:
    void SetButton(bool on);
    void SetFill(float fill);
    void SetText(const std::string& text);
    // The nearest ReloadBoosters on this object or above it.
    ReloadBoosters* Reload() const;
};

}  // namespace Boosters
