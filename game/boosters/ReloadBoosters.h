#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace Boosters {

class Timer;

// The reload button over the booster bar: after a video it ends running cooldowns and
// restarts running effects at full length. It can be pressed while a booster runs, once
// until the next activation or end of an effect.
class ReloadBoosters : public engine::Component {
public:
    engine::Ref<engine::Image> buttonImage;
    std::vector<engine::Ref<Timer>> boostersTimers;

    void AddTimer(Timer* timer);
    // Refreshes the button; every Timer below calls it when a phase ends or an effect starts.
    void OnBoostTimerEnded();
    void OnVideoWatched();

private:
    void SetButton(bool on);
};

}  // namespace Boosters
