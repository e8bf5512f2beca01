#pragma once
#include <vector>

#include "engine/GameObject.h"

namespace scene {

// Keeps a note out of the tutorial's way: at the first of its heights where no shown
// tutorial bubble meets it.
class ClearOfHints : public engine::Component {
public:
    std::vector<float> places;  // local heights, in order of preference

    void Update() override;
};

}  // namespace scene
