#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/UI.h"

// The one way the coin balance changes during play, and the coin displays.
class Income : public engine::Component {
public:
    engine::Ref<engine::Text> textCoins;
    engine::Ref<engine::Text> textCoinsOneSecond;
    static inline engine::RuntimeRef<Income> I;

    // Negative to spend; the spending code checks affordability first.
    void ChangeCoins(double coins);
    // Labels, markers, purchase buttons and the upgrade button after a balance change.
    void OutputProcessing();
};
