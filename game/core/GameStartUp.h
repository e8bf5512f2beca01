#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"

class GameManager;
class Lvl;

// The start-up order of the scene in one place. Placed first in the scene, so its
// scene-start step runs before any other component's.
class GameStartUp : public engine::Component {
public:
    engine::Ref<Lvl> lvl;
    engine::Ref<GameManager> gameManager;

    void Awake() override;
    // The same steps, for code that builds a scene without starting it through the engine.
    static void Run(Lvl& lvl, GameManager& gameManager);
};
