#include "game/boosters/ReloadBoosters.h"

#include "game/boosters/Timer.h"

namespace Boosters {

void ReloadBoosters::AddTimer(Timer* timer) { boostersTimers.emplace_back(timer); }

void ReloadBoosters::OnBoostTimerEnded() {
    // Cooldowns last two frames, so a button lit only by them could never be pressed: it
    // is lit while any booster has a cooldown or an effect to reload.
    bool running = false;
    for (const auto& ref : boostersTimers)
        if (Timer* t = ref.get(); t && t->state != Timer::State::WaitingToActivate) running = true;
    SetButton(running);
}

void ReloadBoosters::OnVideoWatched() {
    for (const auto& ref : boostersTimers) {
        Timer* t = ref.get();
        if (!t) continue;
        if (t->state == Timer::State::Timer) t->currTimer = 0.01f;
        else if (t->state == Timer::State::Activated) t->currTimer = t->effectDuration;
    }
    SetButton(false);
}

void ReloadBoosters::SetButton(bool on) {
    if (auto* image = buttonImage.get()) {
        image->SetAlpha(on ? 1.f : Timer::kDisabledAlpha);
        if (auto* button = image->gameObject()->GetComponent<engine::Button>()) button->interactable = on;
    }
}

}  // namespace Boosters
