#include "game/core/GameStartUp.h"

#include "game/core/GameManager.h"
#include "game/progression/Lvl.h"

void GameStartUp::Awake() { Run(*lvl, *gameManager); }

void GameStartUp::Run(Lvl& lvl, GameManager& gameManager) {
    // The level tables first: the load at the end of the game manager's start-up reads them.
    lvl.StartUp();
    gameManager.StartUp();
}
