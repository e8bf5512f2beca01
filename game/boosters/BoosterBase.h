#pragma once
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace Boosters {

// The effect of one booster, driven by the Timer on the same object.
class BoosterBase : public engine::Component {
public:
    engine::SpritePtr iconSprite;
    std::string infoDescription;
    std::string usedDescription;
    engine::Ref<engine::Animator> wiggleAnimator;

    // Shows the info panel with this booster's icon and used-description.
    virtual void OnActivateEffect();
    virtual void OnTimerEnded() {}
    virtual void OnEffectEnded() {}
};

// Production speed: the whole game runs at double speed and the music plays higher.
class BoosterProductionSpeed : public BoosterBase {
public:
    engine::Ref<engine::ParticleSystem> fireworks;

    static constexpr float kTimeScale = 2;
    static constexpr float kMusicPitch = 1.25f;

    void OnTimerEnded() override {}
    void OnActivateEffect() override;
    void OnEffectEnded() override;

private:
    static void SetMusicPitch(float pitch);
};

// Profit value: every delivery pays three times its value.
class BoosterProfitValue : public BoosterBase {
public:
    engine::Ref<engine::ParticleSystem> fireworks;

    static constexpr float kProfitBoost = 3;

    void OnActivateEffect() override;
    void OnEffectEnded() override;
};

// Truck speed: the truck's countdown and drive run at double speed, its wheels spin.
class BoosterTruckSpeed : public BoosterBase {
public:
    engine::Ref<engine::ParticleSystem> fireworks;
    engine::Ref<engine::Animator> carWheelsAnim;

    static constexpr float kSpeedBoost = 2;

    void OnActivateEffect() override;
    void OnEffectEnded() override;

private:
    void SetWheels(bool on);
};

// What the running effects ask of the shared factors (1 when none runs), for the other
// writers of the same fields: a tutorial step sets the time scale and the time boost's
// credit ends its truck speed, and neither must cut an effect short.
float RunningTimeScale();
float RunningSpeedBoost();

}  // namespace Boosters
