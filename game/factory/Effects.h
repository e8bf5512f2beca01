#pragma once
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RuntimeLocal.h"

// The coin particle burst.
class Effects : public engine::Component {
public:
    static inline engine::RuntimeRef<Effects> In;
    engine::Ref<engine::ParticleSystem> coinEffect;

    static constexpr float kShowSeconds = 5;

    void Awake() override;
    // Shows and plays the burst; each call hides it again 5 s later.
    void PlayCoinEffect();

private:
    engine::Routine StopCoinEffect();
};
