#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

// A fixed pool of 80 inactive box copies under a floor's conveyor root. The production
// loop does not draw from it.
class Pul : public engine::Component {
public:
    static constexpr int kSize = 80;
    std::vector<engine::Ref<engine::GameObject>> objects;
    engine::Ref<engine::GameObject> rootSpawn;

    void Start() override;
    // The first inactive copy, activated; when all are in use, the last one as it is.
    engine::GameObject* GetObject();
};
