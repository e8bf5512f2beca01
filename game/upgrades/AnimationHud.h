#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

// The flying gems of an upgrade purchase, on the upgrade panel.
class AnimationHud : public engine::Component {
public:
    struct AnimationData {
        engine::Prefab prefab;
        engine::Ref<engine::GameObject> parent;
        engine::Ref<engine::GameObject> gemBar;
        engine::Ref<engine::GameObject> startPos;
        engine::Ref<engine::GameObject> endPos;
    };
    std::vector<AnimationData> animationsData;

    void MoveUpgrade();

private:
    void FixSizeGemBar();
};
