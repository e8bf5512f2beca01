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
        // Off before the trip: a trip that fails at once turns the countdown on again.
        SetEnabled(false);
        carBehavior->InvokeMove();
    }
    // The text changes every tenth of a second: formatted again only then.
    const double rounded = Tenths(time);
    if (!shownRounded_ || *shownRounded_ != rounded || std::signbit(*shownRounded_) != std::signbit(rounded)) {
        shownRounded_ = rounded;
        shownText_ = engine::FormatGeneral(rounded);
    }
    if (textInfoManager->text != shownText_) textInfoManager->text = shownText_;
}

// Scale, round to even, scale back, as the platform's rounding to digits does.
double CarArrivalTime::Tenths(double seconds) { return std::nearbyint(seconds * 10) / 10; }

std::string CarArrivalTime::TimeText(double seconds) { return engine::FormatGeneral(Tenths(seconds)); }
