#include "game/factory/CarArrivalTime.h"

#include <cmath>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/factory/CarBehavior.h"
#include "game/upgrades/UpdateData.h"

namespace {
double DeliveryTime() { return UpdateData::updates["运货"].GetData(0, 0); }
}  // namespace

void CarArrivalTime::Start() {
    time = DeliveryTime();
    textInfoManager = gameObject()->GetComponent<engine::Text>();
}

void CarArrivalTime::Update() {
    // The truck-speed boost runs the countdown faster; the product is a float's.
    const float step = engine::Time::deltaTime() * GameManager::GM->speedBoost;
    time -= step;
    if (time <= 0) {
        // An upgrade of the delivery track takes effect here, at the next reset.
        time = DeliveryTime();
        carBehavior->InvokeMove();
        SetEnabled(false);
    }
    textInfoManager->text = TimeText(time);
}

std::string CarArrivalTime::TimeText(double seconds) {
    // Scale, round to even, scale back, as the platform's rounding to digits does.
    double rounded = std::nearbyint(seconds * 10) / 10;
    return engine::FormatGeneral(rounded);
}
