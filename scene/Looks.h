#pragma once

namespace engine {
class Runtime;
}

namespace scene {

// The names the scene's particle effects give their look (ParticleSystem::look).
inline constexpr const char* kGlintsLook = "glints";
inline constexpr const char* kCoinsLook = "coins";

// Registers the scene's particle looks with the runtime's drawing.
void RegisterLooks(engine::Runtime& rt);

}  // namespace scene
