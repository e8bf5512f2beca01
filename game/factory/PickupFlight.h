#pragma once
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"

// The flight of a bonus pickup across the screen, shared by the drone and the winged
// box: it starts near the top or the bottom of the flight area, picks an end at least
// segmentDistance away and crosses to it in `duration` seconds of real time, then hides
// the object. The object is invisible and untappable until it moves.
class PickupFlight : public engine::Component {
public:
    float duration = 6;
    engine::Vec2 flightArea;
    engine::Vec2 oldPos;
    engine::Vec2 endPos;
    int segmentDistance = 700;
    float randomSign = 1;

    static constexpr float kEdgeInset = 75;

    void OnEnable() override;
    void OnDisable() override;
    void FinishPoint();

    // Whether a pickup may come now: a tap must be able to reach it (no panel's backdrop
    // lies over the canvas) and it must have something to pay (the income is above 0).
    static bool CanCome();

protected:
    // Told where the flight starts before the object is placed there.
    virtual void OnSpawnPoint(float /*y*/) {}

private:
    engine::Routine PickDestination();
    void SetShown(bool on);
};
