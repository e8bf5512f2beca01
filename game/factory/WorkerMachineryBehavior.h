#pragma once
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

// The production line of one floor, enabled when the floor opens.
// Not complete yet: it holds the floor's references but produces nothing.
class WorkerMachineryBehavior : public engine::Component {
public:
    double time = 0;
    engine::Ref<engine::GameObject> rootBoxesSapwn;
    engine::Ref<engine::GameObject> machinery;
    engine::SpritePtr spriteBox;
    engine::Ref<engine::Text> costProductUI;
    engine::Ref<engine::Animator> machineryBoxPacker;
    engine::Ref<engine::Animator> machineryHorizontalLine;
    engine::Ref<engine::GameObject> workerObject;
    engine::Ref<engine::Image> wall;
    engine::Ref<engine::Image> worker;
    std::string fixedBaseNameAnimWorker;
    engine::Ref<engine::Image> infoProductUI;
};
