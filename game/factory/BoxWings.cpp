#include "game/factory/BoxWings.h"

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameManager.h"
#include "game/factory/MoveBoxWings.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/persistence/StoreKeys.h"

void BoxWings::Start() {
    engine::GameObject* box = objectBoxWings.get();
    if (!box) return;
    boxWingsAnim = box->GetComponent<engine::Animator>();
    const engine::Vec2 canvas = GameManager::GM->canvas->sizeDelta;
    // Half extents around the centre, slightly inside the canvas: a height of 1050 gives 500 - 75
    // = 425.
    if (auto* flight = box->GetComponent<MoveBoxWings>())
        flight->flightArea = {canvas.x / 2.1f, canvas.y / 2.1f - PickupFlight::kEdgeInset};
    time = frequency;
}

void BoxWings::Update() {
    // Real time: boosters do not bring it sooner.
    time -= engine::Time::unscaledDeltaTime();
    if (time > 0) return;
    engine::GameObject* box = objectBoxWings.get();
    // A due appearance waits for a screen a tap can reach and an income to pay from.
    if (box && !box->activeSelf() && !PickupFlight::CanCome()) return;
    time = frequency;
    if (box) box->SetActive(true);
    engine::Store& store = engine::Runtime::Current().store();
    if (store.GetInt(storekeys::kFirstWingedBox) == 0) store.SetInt(storekeys::kFirstWingedBox, 1);
    if (auto* anim = boxWingsAnim.get()) anim->Play("BoxWings");
}

void BoxWings::PressedBox() {
    engine::Ref<BoxWings> self(this);
    // Pays the income of the moment the video ends, also after the box has flown off.
    if (auto* ads = AdsMgr::ins.get())
        ads->RequestRewardVideoAd([self] {
            GameManager& gm = *GameManager::GM;
            gm.rewardPanel->OpenRewardPanel(gm.offlineEarningsOneSecond * kIncomeSeconds);
            if (auto* spawner = self.get(); spawner && spawner->objectBoxWings) spawner->objectBoxWings->SetActive(false);
        });
}
