#pragma once
// The HUD's own behaviour (scene/Hud.cpp).
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"

namespace scene {

// Beside the income, one chip per boost that runs: production (the game's time scale),
// profit and truck speed, each with its factor. The income's label gives the chips room.
class BoostFactors : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> chips;  // production, profit, truck
    engine::Ref<engine::Text> income;
    float left = 0, right = 0;  // the income's line in the panel

    void Update() override;
};

// The coin balance's label while a delivery's coins fly to it: it keeps showing the
// balance from before the payout until the first coin arrives, then counts up to the
// balance, which the game changed at once. Any drop of the balance below what it
// shows ends the count: a purchase is shown as it happens.
class CoinCounter : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.6f;
    static constexpr float kLongestHold = 2;

    // A delivery paid: hold the balance the label showed before it.
    void Hold();
    // Its first coin reached the counter.
    void Arrive();
    bool counting() const { return phase_ != Phase::Idle; }
    void Update() override;

private:
    enum class Phase { Idle, Holding, Counting };
    void Show(double value);
    Phase phase_ = Phase::Idle;
    double seen_ = -1;  // the balance at this component's last step
    double from_ = 0;
    double shown_ = 0;
    float time_ = 0;
};

}  // namespace scene
