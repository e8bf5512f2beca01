#include "game/core/GameStartUp.h"

#include "game/core/GameManager.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UpdateData.h"

void GameStartUp::Awake() { Run(*lvl, *gameManager); }

void GameStartUp::Run(Lvl& lvl, GameManager& gameManager) {
    // A process normally runs one scene; the headless runner and the tests start fresh
    // scenes in one process, and each must begin with an empty track registry.
    UpdateData::updates.Clear();
    // The level tables first: the load at the end of the game manager's start-up reads them.
    lvl.StartUp();
    gameManager.StartUp();
}
