#include "game/factory/MachineryAcceleration.h"

#include <algorithm>

#include "engine/Runtime.h"

void MachineryAcceleration::OnActiveAcceleration() { ChangeBar(clickAddEnergy); }

void MachineryAcceleration::Update() {
    if (time > 0) time -= engine::Time::deltaTime();
    if (time <= 0) {
        // Decay first, reload after: a bar that has just emptied stays disabled with a
        // full step ahead of it.
        ChangeBar(-valueReduction);
        time = frequencyReduction;
    }
}

void MachineryAcceleration::ChangeBar(float modifiedValue) {
    currentVolumeAcceleration += modifiedValue;
    if (currentVolumeAcceleration <= 0) {
        currentVolumeAcceleration = 0;
        SetEnabled(false);  // an empty bar stops draining
    } else {
        SetEnabled(true);
    }
    // The upper bound is the literal 2, not maxVolumeAcceleration.
    currentVolumeAcceleration = std::clamp(currentVolumeAcceleration, 0.f, 2.f);
    float fill = std::clamp(currentVolumeAcceleration / maxVolumeAcceleration, 0.f, 1.1f);
    barVolumeAcceleration->SetFillAmount(fill);
    acceleration = fill > 0 ? 0.5f : 0.f;
}
