/*
 * Cycles a booster through cooldown, ready and active effect, with one clock, currTimer, shared by
 * the two timed states. Update counts it down and makes the timed transitions; the step from ready
 * to active comes from OnClick_Activate, run by the rewarded video's callback. StartTimer copies
 * timerDuration into the clock, so a new length must be stored before it runs.
 */
#include "game/boosters/Timer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/Runtime.h"
#include "game/ads/AdsMgr.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/ReloadBoosters.h"
#include "game/shell/SoundManager.h"

namespace Boosters {

void Timer::Start() {
    // Zero replaces the field's initial 300, so the first cooldown falls below zero on its first
    // tick and ends on the Update after.
    timerDuration = 0;
    booster = gameObject()->GetComponent<BoosterBase>();
    StartTimer();
}

void Timer::StartTimer() {
    state = State::Timer;
    currTimer = timerDuration;
    SetButton(false);
    // A cooldown of no length has nothing to show: the bar stays where the effect left it.
    SetFill(timerDuration > 0 ? 1 - currTimer / timerDuration : 0);
    SetText(FloatToTime(currTimer));
}

void Timer::Update() {
    const float dt = engine::Time::deltaTime();
    if (state == State::Timer) {
        // This counter paces only the display; currTimer itself falls every frame. With a 300
        // second cooldown and 75 left the fill is 1 - 75/300 = 0.75, so the bar grows here, while
        // during an effect it shrinks.
        timeOneSecond -= dt;
        if (currTimer >= 0) {
            currTimer -= dt;
            if (timeOneSecond < 0) {
                timeOneSecond = 1;
                SetFill(timerDuration > 0 ? 1 - currTimer / timerDuration : 0);
                SetText(FloatToTime(currTimer));
            }
        } else {
            // Cleared once used: the cooldown after the next effect has no length unless a new one
            // is stored by then.
            timerDuration = 0;
            state = State::WaitingToActivate;
            SetText("");
            if (auto* r = ready.get()) r->SetActive(true);
            if (auto* bar = progressbar.get(); bar && bar->gameObject()->parent()) bar->gameObject()->parent()->SetActive(false);
            if (auto* reload = Reload()) reload->OnBoostTimerEnded();
            if (auto* b = booster.get()) b->OnTimerEnded();
            // Comes last, so the button ends up enabled whatever the calls before it did.
            SetButton(true);
        }
    }
    if (state == State::Activated) {
        if (currTimer >= 0) {
            currTimer -= dt;
            SetFill(currTimer / effectDuration);
            SetText(FloatToTime(currTimer));
        } else {
            // Both calls run while state is still Activated, and a timerDuration stored during
            // them is the one StartTimer picks up.
            if (auto* b = booster.get()) b->OnEffectEnded();
            if (auto* reload = Reload()) reload->OnBoostTimerEnded();
            StartTimer();
        }
    }
}

void Timer::SetSelectedBooster() {
    // The callback runs later, so it holds a Ref and looks the component up again rather than
    // keeping a bare this.
    engine::Ref<Timer> self(this);
    if (auto* ads = AdsMgr::ins.get())
        ads->RequestRewardVideoAd([self] {
            if (auto* t = self.get()) t->OnClick_Activate();
        });
}

void Timer::OnClick_Activate() {
    state = State::Activated;
    if (auto* bar = progressbar.get(); bar && bar->gameObject()->parent()) bar->gameObject()->parent()->SetActive(true);
    if (auto* b = booster.get()) b->OnActivateEffect();
    currTimer = effectDuration;
    if (auto* r = ready.get()) r->SetActive(false);
    if (auto* reload = Reload()) reload->OnBoostTimerEnded();
    if (auto* sm = SoundManager::Instance.get()) sm->PlaySound(Sounds::BoosterActivated);
}

void Timer::FinishTimer() {
    if (state == State::Timer) currTimer = 0.01f;
    else if (state == State::Activated) currTimer = effectDuration;
}

std::string Timer::FloatToTime(float toConvert) {
    if (!(toConvert > 0)) toConvert = 0;  // also NaN
    if (toConvert > 1e12f) toConvert = 1e12f;  // keeps the minutes within range
    const double t = toConvert;
    const auto minutes = static_cast<std::int64_t>(std::floor(t / 60));
    // For 125.7 the minutes are floor(2.095) = 2 and the seconds 125 mod 60 = 5, giving "02:05".
    const auto seconds = static_cast<std::int64_t>(std::fmod(std::floor(t), 60.0));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(seconds));
    return buf;
}

void Timer::SetButton(bool on) {
    if (auto* image = buttonImage.get()) {
        image->SetAlpha(on ? 1.f : kDisabledAlpha);
        if (auto* button = image->gameObject()->GetComponent<engine::Button>()) button->interactable = on;
    }
}

void Timer::SetFill(float fill) {
    if (auto* bar = progressbar.get()) bar->SetFillAmount(fill);
}

void Timer::SetText(const std::string& text) {
    if (auto* label = timerText.get()) label->text = text;
}

ReloadBoosters* Timer::Reload() const { return gameObject()->GetComponentInParent<ReloadBoosters>(); }

}  // namespace Boosters
