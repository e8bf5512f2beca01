/*
 * Makes a floor's boxes on a timer. Start ties the object to its upgrade track by name and finds
 * two energy bars, so it has to run before Update. Update counts down and calls SpawnBox, which
 * places a configured copy under the box root. The machine's bar shortens the interval and speeds
 * up the packer; the conveyor's bar speeds up the belt and new boxes. UpHorizontalSpeedBoxes works
 * outside the timer, on boxes already under way.
 */
#include "game/factory/WorkerMachineryBehavior.h"

#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/core/ProductDataProfit.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/BoxMover.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/upgrades/UpdateData.h"
#include "game/stats/Statistics.h"

void WorkerMachineryBehavior::Start() {
    engine::GameObject* self = gameObject();
    // The parent's place among its siblings gives the number: index 2 makes the key "FLOOR2" and
    // the label 3.
    const int floor = self->parent()->GetSiblingIndex();
    // From here on the object's name is the key of the floor's track.
    self->name = "FLOOR" + std::to_string(floor);
    UpdateData::Update& track = UpdateData::updates[self->name];

    time = track.GetData(0, 0);
    self->GetChild(1)->GetComponent<engine::Text>()->text = "等级 " + std::to_string(track.currentUpdate + 1);
    // Only entry 0 takes the product's bonus; higher levels keep their table prices.
    track.data[1][0] = ProductDataProfit::PDP->GetDataFirstProfit(track.GetData(1, 0), spriteBox->name);
    // Fetched again, since the write to entry 0 may have changed the price.
    costProductUI->text = NumberSystem::Output(track.GetData(1, 0));
    costProductUI->gameObject()->GetChild(0)->GetComponent<engine::Text>()->text = std::to_string(floor + 1);

    machineryAcceleration = machinery->GetComponent<MachineryAcceleration>();
    machineryHorizontalAcceleration = machineryBoxPacker->gameObject()->GetComponent<MachineryAcceleration>();
    workerObject->AddComponent<engine::Animator>()->controller = GameManager::GM->setAnimatorWorker;
    fixedBaseNameAnimWorker = worker->spriteName();
    infoProductUI->sprite = spriteBox;
}

void WorkerMachineryBehavior::Update() {
    // Stops falling at or below zero, so a box held up by an early return below comes as soon as
    // the parts are there.
    if (time > 0) time -= engine::Time::deltaTime();

    engine::Animator* belt = machineryHorizontalLine.get();
    engine::Animator* packer = machineryBoxPacker.get();
    if (!belt) {
        engine::Log::Info("NULL 1" + gameObject()->name);
        return;
    }
    if (!packer || !PackerHasAcceleration(*packer)) {
        engine::Log::Info("NULL 3" + gameObject()->name);
        return;
    }
    MachineryAcceleration* conveyorBar = machineryHorizontalAcceleration.get();
    if (!conveyorBar) {
        engine::Log::Info("NULL 2" + gameObject()->name);
        return;
    }

    // The exact comparison works because the bar assigns only 0.5 or 0. The belt follows it every
    // frame, the packer only when a box is due.
    belt->speed = conveyorBar->acceleration == 0.5f ? 10.f : 1.f;
    if (time > 0) return;

    // A charged bar takes half a second off the next wait: a track time of 3 becomes 2.5.
    MachineryAcceleration* machineBar = machineryAcceleration.get();
    packer->speed = machineBar->acceleration == 0.5f ? 2.f : 1.3f;
    // The overrun is dropped: at most one box per frame.
    time = UpdateData::updates[gameObject()->name].GetData(0, 0) - machineBar->acceleration;
    SpawnBox();
}

// Keeps the component found last and searches again only when it is gone or the packer is another
// object.
bool WorkerMachineryBehavior::PackerHasAcceleration(engine::Animator& packer) {
    if (MachineryAcceleration* known = packerAcceleration_.get(); known && known->gameObject() == packer.gameObject())
        return true;
    packerAcceleration_ = packer.gameObject()->GetComponent<MachineryAcceleration>();
    return static_cast<bool>(packerAcceleration_);
}

void WorkerMachineryBehavior::SpawnBox() {
    engine::GameObject* machine = machinery.get();
    machine->GetComponent<engine::Animator>()->Play("Machinery");
    const engine::Vec3 p = machine->position() - 0.05f * engine::Vec3::Right() - 0.3f * engine::Vec3::Up();

    GameManager& gm = *GameManager::GM;
    engine::GameObject* copy = machine->scene().Instantiate(gm.prefabBox, rootBoxesSapwn.get());
    copy->SetPosition(p);
    Statistics::BoxMade();

    BoxBehavior* box = copy->GetComponent<BoxBehavior>();
    box->cost = UpdateData::updates[gameObject()->name].GetData(1, 0);
    box->machineryBoxPacker = machineryBoxPacker;
    box->workerObject = workerObject;
    box->nameAnimWorker = "WorkerPacker" + fixedBaseNameAnimWorker;
    // Adds 1.5 to the prefab's speed while the conveyor's bar holds energy, otherwise 0.
    box->boxSpeedMove += 3 * machineryHorizontalAcceleration->acceleration;
    copy->GetComponent<engine::Image>()->sprite = spriteBox;
}

void WorkerMachineryBehavior::UpHorizontalSpeedBoxes() {
    // Acts only on an empty bar. If the same tap also charges the bar, this has to run first,
    // since the charge lifts it to 0.1 and the boxes would keep their speed.
    if (machineryHorizontalAcceleration->currentVolumeAcceleration != 0) return;
    engine::GameObject* root = rootBoxesSapwn.get();
    for (int i = 0; i < root->childCount(); ++i)
        if (auto* box = root->GetChild(i)->GetComponent<BoxBehavior>()) box->boxSpeedMove = 3;
    if (auto* mover = root->GetComponent<BoxMover>()) mover->ReadSpeeds();
}
