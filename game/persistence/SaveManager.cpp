#include "game/persistence/SaveManager.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/progression/UIChooseProduct.h"
#include "game/shell/SoundManager.h"

void SaveManager::Save() {
    // Nothing is written before the first floor is open.
    if (testDeletSave || GameManager::GM->openFloors == 0) return;
}

void SaveManager::LoadSave() {
    if (!engine::Runtime::Current().store().GetString("Save").empty())
        engine::Log::Warning("a stored game is not restored yet; starting a new game");

    Income::I->OutputProcessing();
    engine::GameObject* panel = GameManager::GM->panelChooseItem.get();
    panel->GetComponent<UIChooseProduct>()->workerMachineryBehavior =
        workersMachinery[0]->GetComponent<WorkerMachineryBehavior>();
    panel->SetActive(true);
    SoundManager::Instance->PlaySound(Sounds::OpenPanel);
    StartCoroutine(Wait());
}

// Floor 0 and the trucks start once the first choice is finished.
engine::Routine SaveManager::Wait() {
    while (GameManager::GM->panelChooseItem->activeInHierarchy()) co_await engine::WaitForSeconds{0.01f};
    emptyFloors[0]->SetActive(false);
    workersMachinery[0]->GetComponent<WorkerMachineryBehavior>()->SetEnabled(true);
    carArrivalTime->SetEnabled(true);
}
