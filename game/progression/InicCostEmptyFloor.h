#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/UI.h"

class WorkerMachineryBehavior;

// The cover of a floor not yet bought: its two prices, and the purchase for coins or,
// after a rewarded video, for a fraction of the price. Buying opens the floor's choice.
class InicCostEmptyFloor : public engine::Component {
public:
    double costFloor = 0;
    double costFloorAds = 0;
    engine::Ref<engine::Text> textCostFloor;
    engine::Ref<engine::Text> textCostAdsFloor;
    engine::Ref<WorkerMachineryBehavior> workerMachineryBehavior;

    // Sets the prices.
    void Start() override;
    // The coin button's handler (tag "Simple"); after a video, with the video button ("Ads").
    void ByFloor(engine::Button* buttonBuy);
    // The video button's handler.
    void OnClick_UnlockForVideo();
    // The choice for this floor, without paying: after a purchase, and at start-up for a
    // floor that was paid for before the game ended.
    void OpenChoice();
    engine::Routine Wait();

private:
    int FloorIndex() const { return gameObject()->parent()->GetSiblingIndex(); }
};
