#pragma once
#include <cstddef>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

class BoxMover;

// One box: drops below its machine, rides left along the floor's conveyor (packed on
// the way), then down the shared lift into the storage, where it is counted and removed.
// The mover of the object it is under (BoxMover) takes its steps.
class BoxBehavior : public engine::Component {
public:
    // What a step reads on every frame first, beside the component's own flags.
    // World units per second along the current leg. On the lift the box's mover keeps a
    // copy: whoever changes it there tells the mover (BoxMover::ReadSpeeds).
    float boxSpeedMove = 0;
    float testDistantion = 0;   // a leg ends this close to its target (local units)
    bool down = true;
    bool left = false;
    bool down2 = false;
    int rightDirSignY2 = 0;
    engine::Vec3 posBoxStorage = kStoragePoint;

    engine::Vec3 pointDown;
    engine::Vec3 pointLeft;
    float leftPointBorder = 230.4f;
    double cost = 0;
    engine::SpritePtr spriteBasicBox;
    engine::SpritePtr spriteLifterBox;
    int packingPoint = 20;
    engine::Ref<engine::Image> spriteBox;
    int pointPutBoxDownY = -30;
    engine::Ref<engine::Animator> machineryBoxPacker;
    engine::Ref<engine::GameObject> workerObject;
    std::string nameAnimWorker;
    int rightDirSignY = 0;
    int rightDirSignX = 0;

    // The storage, in the lift's local space.
    static constexpr engine::Vec3 kStoragePoint{-0.44f, -16, 0};
    // Size of a packed box.
    static constexpr engine::Vec2 kPackedSize{42.056f, 31.011f};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // One frame of its ride: a leg that ends hands over to the next, which takes its first
    // step at once.
    void Step(float dt);

private:
    friend class BoxMover;
    BoxMover* mover_ = nullptr;
    std::size_t moverSlot_ = 0;
    void Drop(float dt);
    void Conveyor(float dt);
    void Lift(float dt);
    void Pack();
    void EnterLift();
    void ArriveInStorage();
};
