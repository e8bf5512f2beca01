/*
 * Carries a box through three legs, switched by the flags down, left and down2, until its price is
 * in the storage list and its object is destroyed. Start fixes the first two targets and registers
 * the box with its parent's BoxMover, which calls Step while the box is running. A leg ends within
 * testDistantion of its target or once the direction to it no longer matches the sign stored at
 * its start. On the lift the mover can do the stepping itself and call ArriveInStorage directly.
 */
#include "game/factory/BoxBehavior.h"

#include <numeric>

#include "engine/Scene.h"
#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/factory/BoxMover.h"

namespace {
// A direction sign: a unit vector's component truncated toward zero.
int Sign(float component) { return static_cast<int>(component); }

// d's unit vector, given its length (as Vec3::Normalized computes it).
engine::Vec3 Unit(engine::Vec3 d, float length) {
    return length > 1e-5f ? engine::Vec3{d.x / length, d.y / length, d.z / length} : engine::Vec3{};
}
}  // namespace

void BoxBehavior::Start() {
    engine::GameObject* self = gameObject();
    engine::Image* image = self->GetComponent<engine::Image>();
    const float w = image->preferredWidth();
    const float h = image->preferredHeight();
    // A tall image shrinks to its preferred size over 2.5; otherwise the width stays and the
    // height follows the aspect, so width 50 with a 200 by 100 image gives 25.
    if (w < h) self->sizeDelta = {w / 2.5f, h / 2.5f};
    else self->sizeDelta = {self->sizeDelta.x, self->sizeDelta.x / (w / h)};
    spriteBox = image;

    // Same x as the start: on a slanted path a unit y of 0.98 would truncate to sign 0, and the
    // first step would count as passed.
    pointDown = {self->localPosition().x, static_cast<float>(pointPutBoxDownY), 0};
    pointLeft = {-leftPointBorder, pointDown.y, 0};
    rightDirSignY = Sign((self->localPosition() - pointDown).Normalized().y);
    if (engine::GameObject* root = self->parent()) BoxMover::Of(root)->Add(this);
}

void BoxBehavior::OnEnable() {
    // Null until Start registers the box; the mover reads the enabled state itself on taking it
    // in.
    if (mover_) mover_->SetRunning(this, true);
}

void BoxBehavior::OnDisable() {
    if (mover_) mover_->SetRunning(this, false);
}

void BoxBehavior::OnDestroy() {
    // The mover holds a plain pointer to this box, so its entry must go first.
    if (mover_) mover_->Remove(this);
}

void BoxBehavior::Step(float dt) {
    if (down) Drop(dt);
    if (left) Conveyor(dt);
    if (down2) Lift(dt);
}

void BoxBehavior::Drop(float dt) {
    engine::GameObject* self = gameObject();
    const engine::Vec3 d = self->localPosition() - pointDown;
    const float length = d.Magnitude();
    if (length > testDistantion) {
        // With the target at -30 and a start above it the sign is 1; at -31 the unit y is -1, so
        // the leg ends.
        if (Unit(d, length).y != static_cast<float>(rightDirSignY)) down = false;  // passed the target
        self->Translate(engine::Vec3::Down() * boxSpeedMove * dt);
        if (down) return;
    } else {
        down = false;
    }
    // Snapped onto pointLeft's height, which makes the offset purely horizontal and the sign below
    // whole.
    self->SetLocalPosition(pointDown);
    left = true;
    rightDirSignX = Sign((self->localPosition() - pointLeft).Normalized().x);
}

void BoxBehavior::Conveyor(float dt) {
    engine::GameObject* self = gameObject();
    const engine::Vec3 d = self->localPosition() - pointLeft;
    const float length = d.Magnitude();
    if (length > testDistantion) {
        // With packingPoint 20 this packs at x 30 or less; the sprite test stops later steps from
        // repeating it.
        if (self->localPosition().x <= static_cast<float>(packingPoint + 10) && spriteBox->sprite != spriteBasicBox) Pack();
        if (Unit(d, length).x != static_cast<float>(rightDirSignX)) left = false;
        self->Translate(engine::Vec3::Left() * boxSpeedMove * dt);
        if (left) return;
    } else {
        left = false;
    }
    // Not put onto the target: entering the lift replaces the x.
    EnterLift();
}

void BoxBehavior::Lift(float dt) {
    engine::GameObject* self = gameObject();
    const engine::Vec3 d = self->localPosition() - posBoxStorage;
    const float length = d.Magnitude();
    if (length > testDistantion) {
        // BoxMover::Ride mirrors this arithmetic, so a change here must be made there too.
        if (Unit(d, length).y != static_cast<float>(rightDirSignY2)) down2 = false;
        self->Translate(engine::Vec3::Down() * boxSpeedMove * dt);
        if (down2) return;
    } else {
        down2 = false;
    }
    self->SetLocalPosition(posBoxStorage);
    ArriveInStorage();
}

void BoxBehavior::Pack() {
    machineryBoxPacker->Play("MachineryBoxPacker");
    workerObject->GetComponent<engine::Animator>()->Play(nameAnimWorker);
    spriteBox->sprite = spriteBasicBox;
    gameObject()->sizeDelta = kPackedSize;
}

void BoxBehavior::EnterLift() {
    engine::GameObject* self = gameObject();
    boxSpeedMove = 1.5f;
    spriteBox->sprite = spriteLifterBox;
    engine::GameObject* lift = GameManager::GM->liftForAllBoxes.get();
    self->SetParent(lift, true);
    // Onto the lift's axis, wherever along the conveyor's end it stopped.
    self->SetLocalPosition({posBoxStorage.x, self->localPosition().y, 0});
    down2 = true;
    rightDirSignY2 = Sign((self->localPosition() - posBoxStorage).Normalized().y);
    // Joined last, because the mover copies speed, target, sign and leg flags into its entry now.
    if (lift) BoxMover::Of(lift)->Join(this);
}

void BoxBehavior::ArriveInStorage() {
    GameManager& gm = *GameManager::GM;
    gm.amountBoxesStore += 1;
    gm.storageBoxesProfits.push_back(cost);
    // Summed afresh over the whole list: 5 and 7 stored plus a new 3 show 15.
    double sum = std::accumulate(gm.storageBoxesProfits.begin(), gm.storageBoxesProfits.end(), 0.0);
    gm.currentAmountProfit->text = NumberSystem::Output(sum);
    gameObject()->scene().Destroy(gameObject());
}
