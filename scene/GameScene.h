#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace scene {

// Builds the one game scene into the runtime: every object with its name, tag, layout,
// components, scene values, references and art. The host boots the runtime afterwards.
void BuildGameScene(engine::Runtime& rt);

// Before the boot: no achievement is earned or shown in this runtime.
void SwitchOffAchievements(engine::Runtime& rt);

// The shared game state for the headless runner's dump (coins, level, tracks, ...).
nlohmann::json DumpGameState();

// Canvas size in canvas units (portrait).
inline constexpr float kCanvasWidth = 540;
inline constexpr float kCanvasHeight = 960;

// The tag of what floats over the game asking for a tap on its own (the pickups): the
// layout check requires that nothing catches the taps meant for it.
inline constexpr const char* kFloatingRewardTag = "FloatingReward";

}  // namespace scene
