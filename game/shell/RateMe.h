#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/core/SingletonBehaviour.h"

// The prompt that asks the player to rate the game in the store. Remembers under
// "RatePressed" whether the player rated or declined for good.
class RateMe : public SingletonBehaviour<RateMe> {
public:
    engine::Ref<engine::GameObject> ratePanel;

    void Start() override;
    // Shows the prompt with its sound; the product choice calls it from the third floor on.
    void ShowRatePanel();
    void OnClick_Rate();
    void OnClick_Never();
    void OnClick_Later();
    bool IsRateButtonPressedBefore() const { return _rateButtonPressed; }

    void OnClick_TestRateLink1();
    void OnClick_TestRateLink2();
    void OnClick_TestRateLink3();
    void OnClick_TestRateLink4();
    void OnClick_TestRateLink5();

private:
    void Remember();
    void HidePanel();
    bool _rateButtonPressed = false;
};
