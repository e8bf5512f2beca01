#pragma once
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

// One box: drops below its machine, rides left along the floor's conveyor (packed on
// the way), then down the shared lift into the storage, where it is counted and removed.
class BoxBehavior : public engine::Component {
public:
    float boxSpeedMove = 0;     // world units per second along the current leg
    float testDistantion = 0;   // a leg ends this close to its target (local units)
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
    int rightDirSignY2 = 0;
    engine::Vec3 posBoxStorage = kStoragePoint;
    bool down = true;
    bool left = false;
    bool down2 = false;

    // The storage, in the lift's local space.
    static constexpr engine::Vec3 kStoragePoint{-0.44f, -16, 0};
    // Size of a packed box.
    static constexpr engine::Vec2 kPackedSize{42.056f, 31.011f};

    void Start() override;
    void Update() override;

private:
    void Drop(float dt);
    void Conveyor(float dt);
    void Lift(float dt);
    void Pack();
    void EnterLift();
    void ArriveInStorage();
};
