#pragma once
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class CarArrivalTime;

// Saving and loading the one save slot.
// Not complete yet: Save writes nothing, and LoadSave always takes the new-game path
// (a stored record is left unread, with a log line).
class SaveManager : public engine::Component {
public:
    static inline engine::Ref<SaveManager> SM;
    // Floor i's machine and cover, filled by the floor binding before the load.
    std::vector<engine::Ref<engine::GameObject>> workersMachinery;
    std::vector<engine::Ref<engine::GameObject>> emptyFloors;
    bool testDeletSave = false;
    // Length of the last absence, in 100-ns ticks.
    std::int64_t timeDifference = 0;
    engine::Ref<CarArrivalTime> carArrivalTime;
    // The floor whose price is paid and whose choice is not finished yet, or -1.
    int pendingFloor = -1;

    void Save();
    void LoadSave();
    engine::Routine Wait();
};
