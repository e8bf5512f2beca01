#pragma once
#include "game/factory/PickupFlight.h"

// The winged box's flight.
class MoveBoxWings : public PickupFlight {};
