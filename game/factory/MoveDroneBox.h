/*
 * A pickup flight that also logs its start height when enabled.
 */
#pragma once
#include "game/factory/PickupFlight.h"

// The drone's flight.
class MoveDroneBox : public PickupFlight {
protected:
    void OnSpawnPoint(float y) override;
};
