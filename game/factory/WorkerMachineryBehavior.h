#pragma once
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

class MachineryAcceleration;

// The production line of one floor: enabled when the floor opens (choice or load), it
// names the floor after its track, fills the floor's labels and makes one box of the
// floor's product per production interval.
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
    engine::Ref<MachineryAcceleration> machineryAcceleration;
    engine::Ref<MachineryAcceleration> machineryHorizontalAcceleration;
    engine::Ref<engine::Image> wall;
    engine::Ref<engine::Image> worker;
    std::string fixedBaseNameAnimWorker;
    engine::Ref<engine::Image> infoProductUI;

    void Start() override;
    void Update() override;
    void SpawnBox();
    // The conveyor's touch control: hurries the boxes on an idle conveyor.
    void UpHorizontalSpeedBoxes();

private:
    // The packer's own MachineryAcceleration, found once: components are never taken
    // off an object, so it stays while the packer does.
    bool PackerHasAcceleration(engine::Animator& packer);
    engine::Ref<MachineryAcceleration> packerAcceleration_;
};
