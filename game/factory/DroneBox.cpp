/*
 * Counts down once to a single drone launch and pays when it is caught. Start measures the flight
 * area, which the flight reads on activation, Update shows the object, and PressedBox pays from
 * the income at that moment.
 */
#include "game/factory/DroneBox.h"

#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/factory/MoveDroneBox.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/stats/Statistics.h"

void DroneBox::Start() {
    engine::GameObject* drone = objectDroneBox.get();
    if (!drone) return;
    boxWingsAnim = drone->GetComponent<engine::Animator>();
    // A canvas 2100 high gives a vertical limit of 1000 - 75 = 925; the flight then starts another
    // 75 inside, at 850.
    const engine::Vec2 canvas = GameManager::GM->canvas->sizeDelta;
    if (auto* flight = drone->GetComponent<MoveDroneBox>())
        flight->flightArea = {canvas.x / 2.1f, canvas.y / 2.1f - PickupFlight::kEdgeInset};
    time = frequency;
}

void DroneBox::Update() {
    time -= engine::Time::deltaTime();
    // Its one flight waits for a screen a tap can reach and an income to pay from.
    if (time <= 0 && one_zapusk && PickupFlight::CanCome()) {
        one_zapusk = false;
        time = frequency;
        if (auto* drone = objectDroneBox.get()) drone->SetActive(true);
        if (auto* anim = boxWingsAnim.get()) anim->Play("Drone");
    }
}

void DroneBox::PressedBox() {
    GameManager& gm = *GameManager::GM;
    gm.rewardPanel->OpenRewardPanel(gm.offlineEarningsOneSecond * kIncomeSeconds);
    Statistics::DroneCaught();
    if (auto* drone = objectDroneBox.get()) drone->SetActive(false);
}
