/*
 * Sets a flat 3 on the lift's direct children that are boxes, then calls ReadSpeeds once the new
 * values are in place.
 */
#include "game/factory/VerticalAccelerationClick.h"

#include "game/core/GameManager.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/BoxMover.h"

void VerticalAccelerationClick::UpSpeedBoxes() {
    engine::GameObject* lift = GameManager::GM->liftForAllBoxes.get();
    for (int i = 0; i < lift->childCount(); ++i)
        if (auto* box = lift->GetChild(i)->GetComponent<BoxBehavior>()) box->boxSpeedMove = 3;
    if (auto* mover = lift->GetComponent<BoxMover>()) mover->ReadSpeeds();
}
