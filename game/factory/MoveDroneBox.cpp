#include "game/factory/MoveDroneBox.h"

#include <cstdio>
#include <string>

#include "engine/Log.h"

namespace {
// A float as the platform's log wrote it: seven significant digits.
std::string FloatText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
}  // namespace

void MoveDroneBox::OnSpawnPoint(float y) {
    engine::Log::Info("flightArea.y = " + FloatText(flightArea.y));
    engine::Log::Info("pointSpawn.y = " + FloatText(y));
}
