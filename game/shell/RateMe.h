#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/core/SingletonBehaviour.h"

// The prompt that asks the player to rate the game.
// Not complete yet: it remembers the stored answer and announces itself with its sound;
// the prompt's panel, its buttons and the store link come later.
class RateMe : public SingletonBehaviour<RateMe> {
public:
    engine::Ref<engine::GameObject> ratePanel;

    void Start() override;
    void ShowRatePanel();
    bool IsRateButtonPressedBefore() const { return _rateButtonPressed; }

private:
    bool _rateButtonPressed = false;
};
