#pragma once
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class CarArrivalTime;

// The delivery truck: drives in to the dock, takes the whole storage, pays it (times the
// profit boost) as coins and experience, drives off and returns to its start.
class CarBehavior : public engine::Component {
public:
    float carSpeedMove = 0;    // world units per second
    float testDistantion = 0;  // arrival tolerance, local units of the truck's parent
    engine::Ref<engine::GameObject> pointLeft;   // the dock
    engine::Ref<engine::GameObject> pointRight;  // where the trip ends
    engine::Vec3 startPoint;
    engine::Ref<CarArrivalTime> carArrivalTime;
    engine::Ref<engine::Animator> carAnimation;
    engine::Ref<engine::Animator> managerAnim;

    void Awake() override;
    // Called by the countdown when it ends.
    void InvokeMove();
    engine::Routine Move();

private:
    // True while the truck is farther than the tolerance from `target` and still on
    // the side given by `sign`.
    bool StillOnTheWay(const engine::GameObject& target, int sign) const;
    void Drive();
    void Unload();
    // At the start again, animated, the countdown running: the end of every trip.
    void ComeBack();
};
