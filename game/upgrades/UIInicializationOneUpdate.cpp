/*
 * Writes the level of the track named like this object, counted from one: level index 0 reads 1.
 */
#include "game/upgrades/UIInicializationOneUpdate.h"

#include <string>

#include "engine/UI.h"
#include "game/upgrades/UpdateData.h"

void UIInicializationOneUpdate::Start() {
    const UpdateData::Update& track = UpdateData::updates[gameObject()->name];
    gameObject()->GetChild(1)->GetComponent<engine::Text>()->text = "等级 " + std::to_string(track.currentUpdate + 1);
}
