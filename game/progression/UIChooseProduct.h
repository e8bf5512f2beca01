#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

class WorkerMachineryBehavior;

// The product, worker and wall choice for a new floor.
// Not complete yet: no offers are drawn; finishing only counts the floor as opened
// and closes the panel, so the floor's start-up can go on.
class UIChooseProduct : public engine::Component {
public:
    engine::Ref<WorkerMachineryBehavior> workerMachineryBehavior;

    void FinishChoice();
};
