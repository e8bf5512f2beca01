#pragma once
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace scene {

struct Built;

// The notice shown while saves are refused (hidden until then), under the HUD.
void BuildSaveFailureNotice(Built& b);

// Over a game started without its save because the save file is damaged: says so and
// offers a new game, the damaged file being kept beside the new one. `keptAs` is the
// name the damaged file will get. Call after the scene is built.
void ShowDamagedSavePanel(engine::Runtime& rt, const std::string& keptAs, std::function<void()> onNewGame,
                          std::function<void()> onQuit);

}  // namespace scene
