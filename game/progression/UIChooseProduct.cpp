#include "game/progression/UIChooseProduct.h"

#include "game/core/GameManager.h"
#include "game/persistence/SaveManager.h"

void UIChooseProduct::FinishChoice() {
    GameManager::GM->openFloors += 1;
    SaveManager::SM->Save();
    gameObject()->SetActive(false);
}
