#pragma once
#include "engine/GameObject.h"

// The reward panel: credits its amount once its coin has flown to the counter.
// Not complete yet: the amount is credited at once, without the panel or the flight.
class MoveToCoinsTopPanel : public engine::Component {
public:
    double coins = 0;
    void OpenRewardPanel(double amount);
};
