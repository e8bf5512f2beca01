#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

class WorkerMachineryBehavior;

// The product, worker and wall choice for a new floor.
// Not complete yet: no offers are drawn; finishing gives the floor the first unused
// product, worker 0 and wall 0, counts it as opened and closes the panel.
class UIChooseProduct : public engine::Component {
public:
    engine::Ref<WorkerMachineryBehavior> workerMachineryBehavior;

    void FinishChoice();
};
