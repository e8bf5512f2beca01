#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

class CarBehavior;

// The countdown to the next truck; disabled until the first floor is open.
// Not complete yet: it counts nothing and sends no truck.
class CarArrivalTime : public engine::Component {
public:
    engine::Ref<engine::Text> textInfoManager;
    double time = 0;
    engine::Ref<CarBehavior> carBehavior;
};
