#pragma once
// The booster part of the scene (scene/Boosters.cpp, scene/Pickups.cpp): the booster bar
// with its reload and time-boost buttons, the info note, the time-boost panel, the truck's
// fast wheels, the threshold bar of the floor upgrade panel, the reward routing and the
// two flying pickups.
#include <nlohmann/json.hpp>

#include "scene/Parts.h"

namespace scene {

// The bar and the info note: over the tower and the HUD, under the panels.
void BuildBoosterBar(Built& b);
// What needs the panels and the truck: the time-boost panel, patches, routing, wheels.
void BuildBoosterPanels(Built& b);
// The pickups, over the panels (built after them).
void BuildPickups(Built& b);

// Timers, credit, music pitch and pickups for the runner's dump.
nlohmann::json DumpBoosters();

}  // namespace scene
