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
    // An amount that overflowed to infinity held at the largest finite value of its sign:
    // an infinite one would be saved as text that loads back as nothing.
    static double HeldAtTop(double amount);
    // Labels, markers, purchase buttons and the upgrade button after a balance change.
    void OutputProcessing();
};
