#include "game/progression/InicCostEmptyFloor.h"

#include "game/ads/AdsMgr.h"
#include "game/core/GameManager.h"
#include "game/core/Income.h"
#include "game/core/NumberSystem.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/progression/FloorsManager.h"
#include "game/progression/UIChooseProduct.h"
#include "game/shell/SoundManager.h"
#include "game/upgrades/UpdateData.h"

void InicCostEmptyFloor::Start() {
    const int k = FloorIndex();
    if (k == 0) return;  // floor 0 opens with the first choice, for nothing
    const UpdateData& ud = *UpdateData::UD;
    costFloor = ud.costsFloors.at(static_cast<std::size_t>(k - 1));
    textCostFloor->text = NumberSystem::Output(costFloor);
    costFloorAds = costFloor / static_cast<double>(ud.adsFloorDivider);
    textCostAdsFloor->text = NumberSystem::Output(costFloorAds);
}

void InicCostEmptyFloor::ByFloor(engine::Button* buttonBuy) {
    // The save that pays also remembers the floor, so a game that ends before the choice
    // is finished reopens it instead of losing the price.
    if (buttonBuy->gameObject()->CompareTag("Simple")) {
        AdsMgr::ins->RequestNativeInterstitialAd(nullptr);
        SaveManager::SM->pendingFloor = FloorIndex();
        Income::I->ChangeCoins(-costFloor);
    }
    if (buttonBuy->gameObject()->CompareTag("Ads")) {
        SaveManager::SM->pendingFloor = FloorIndex();
        Income::I->ChangeCoins(-costFloorAds);
    }
    OpenChoice();
}

void InicCostEmptyFloor::OpenChoice() {
    engine::GameObject* panel = GameManager::GM->panelChooseItem.get();
    panel->GetComponent<UIChooseProduct>()->workerMachineryBehavior = workerMachineryBehavior;
    panel->SetActive(true);
    SoundManager::Instance->PlaySound(Sounds::OpenPanel);
    StartCoroutine(Wait());
}

void InicCostEmptyFloor::OnClick_UnlockForVideo() { FloorsManager::In->ShowVideo(this); }

// The floor opens once its choice is finished.
engine::Routine InicCostEmptyFloor::Wait() {
    while (GameManager::GM->panelChooseItem->activeInHierarchy()) co_await engine::WaitForSeconds{0.01f};
    workerMachineryBehavior->SetEnabled(true);
    gameObject()->SetActive(false);
}
