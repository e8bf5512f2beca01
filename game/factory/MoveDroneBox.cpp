#include "game/factory/MoveDroneBox.h"

#include "engine/Log.h"
#include "engine/NumberText.h"

void MoveDroneBox::OnSpawnPoint(float y) {
    engine::Log::Info("flightArea.y = " + engine::FormatGeneral(flightArea.y));
    engine::Log::Info("pointSpawn.y = " + engine::FormatGeneral(y));
}
