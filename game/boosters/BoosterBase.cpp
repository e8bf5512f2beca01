/*
 * Turns boosters on and off by writing factors that the rest of the game reads: the engine's time
 * scale and the boosts on GameManager. Activation shows the info panel through the base class,
 * starts the fireworks, sets the booster's factor and records the use in Statistics; the matching
 * end handler puts the factor back to 1. The two Running functions work the other way, deriving a
 * factor from the Timers in the scene rather than from the fields, which other code may have
 * overwritten.
 */
#include "game/boosters/BoosterBase.h"

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/boosters/Timer.h"
#include "game/boosters/UIBoosterInfoPanel.h"
#include "game/core/GameManager.h"
#include "game/stats/Statistics.h"

namespace Boosters {

namespace {
void ShowAndPlay(const engine::Ref<engine::ParticleSystem>& fireworks) {
    if (auto* f = fireworks.get()) {
        f->gameObject()->SetActive(true);
        f->Play();
    }
}

void Stop(const engine::Ref<engine::ParticleSystem>& fireworks) {
    if (auto* f = fireworks.get()) f->Stop();
}

// Whether a booster of kind B has its effect running.
template <class B>
bool EffectRuns() {
    bool runs = false;
    engine::Runtime::Current().scene().ForEach([&](engine::GameObject& o) {
        // ForEach goes on after a match, so this keeps a later object from resetting the result to
        // false.
        if (runs) return;
        const auto* timer = o.GetComponent<Timer>();
        // An empty booster reference casts to null and counts as not running.
        runs = timer && timer->state == Timer::State::Activated && dynamic_cast<const B*>(timer->booster.get());
    });
    return runs;
}
}  // namespace

float RunningTimeScale() { return EffectRuns<BoosterProductionSpeed>() ? BoosterProductionSpeed::kTimeScale : 1.f; }

float RunningSpeedBoost() { return EffectRuns<BoosterTruckSpeed>() ? BoosterTruckSpeed::kSpeedBoost : 1.f; }

// Without a panel only the note is skipped; the overrides that call this still apply their effect.
void BoosterBase::OnActivateEffect() {
    if (auto* panel = UIBoosterInfoPanel::Find()) panel->ShowInfo(this, usedDescription);
}

void BoosterProductionSpeed::OnActivateEffect() {
    BoosterBase::OnActivateEffect();
    engine::Time::SetTimeScale(kTimeScale);
    SetMusicPitch(kMusicPitch);
    ShowAndPlay(fireworks);
    Statistics::Boosted(Statistics::Boost::Production);
}

void BoosterProductionSpeed::OnEffectEnded() {
    engine::Time::SetTimeScale(1);
    SetMusicPitch(1);
    Stop(fireworks);
}

void BoosterProductionSpeed::SetMusicPitch(float pitch) {
    // The music belongs to the scene; without it there is nothing to retune.
    engine::GameObject* music = engine::Runtime::Current().scene().FindByName("Music");
    auto* source = music ? music->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return;
    source->pitch = pitch;
    source->Refresh();
}

void BoosterProfitValue::OnActivateEffect() {
    BoosterBase::OnActivateEffect();
    ShowAndPlay(fireworks);
    // Assigned, not multiplied: activating twice leaves the factor at 3, not 9.
    GameManager::GM->profitBoost = kProfitBoost;
    Statistics::Boosted(Statistics::Boost::Profit);
}

void BoosterProfitValue::OnEffectEnded() {
    Stop(fireworks);
    GameManager::GM->profitBoost = 1;
}

void BoosterTruckSpeed::OnActivateEffect() {
    BoosterBase::OnActivateEffect();
    ShowAndPlay(fireworks);
    GameManager::GM->speedBoost = kSpeedBoost;
    SetWheels(true);
    Statistics::Boosted(Statistics::Boost::Truck);
}

void BoosterTruckSpeed::OnEffectEnded() {
    Stop(fireworks);
    GameManager::GM->speedBoost = 1;
    SetWheels(false);
}

void BoosterTruckSpeed::SetWheels(bool on) {
    auto* wheels = carWheelsAnim.get();
    if (!wheels) return;
    wheels->SetEnabled(on);
    // The image is switched along with the animator, so the wheels are drawn only while they spin,
    // not left frozen on screen.
    if (auto* image = wheels->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(on);
}

}  // namespace Boosters
