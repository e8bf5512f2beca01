#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

// The visible tower: the opened floors plus the next one, stacked from the bottom, and
// the sizes of the tower and of the scroll content. On the tower root, whose children
// are the floors.
class UISetFloors : public engine::Component {
public:
    static inline engine::RuntimeRef<UISetFloors> UIF;
    engine::Ref<engine::GameObject> contentScroll;
    engine::Vec2 sizeAllFloors;
    std::vector<engine::Ref<engine::GameObject>> floors;
    float sizeFloor = 220.399f;

    // Scroll content beyond the floors: the ground below, the sky above.
    static constexpr float kContentExtra = 966.2249f;
    static constexpr float kTowerWidth = 480;

    void Start() override;
    void ChangeUIFloors();
};
