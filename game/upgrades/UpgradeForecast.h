#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/upgrades/EconomyModel.h"

class UIUpdateBehavior;

// What the chosen purchase of an upgrade panel brings, in what deliveries actually pay
// (the economy model's long-run rate): the change in coins per hour, the time it takes to
// pay for itself and the time until it is affordable at the present rate. A purchase that
// brings nothing (the delivery track: every box reaches a truck anyway) says so.
class UpgradeForecast : public engine::Component {
public:
    struct Figures {
        bool purchase = false;  // false at the top level: nothing left to buy
        bool bringsNothing = false;
        double ratePerHour = 0;  // now
        Economy::Evaluation evaluation;
        // The panel's lines, in the order shown.
        std::string gain, payback, afford;
    };

    // The purchase of `levels` levels of the track with the registry key `track`.
    static Economy::Purchase PurchaseOf(const std::string& track, int levels);
    static Figures Work(const Economy::State& s, const Economy::Purchase& p);

    engine::Ref<UIUpdateBehavior> panel;
    engine::Ref<engine::Text> gainText, paybackText, affordText;
    // Seconds of real time between two refreshes while nothing was bought or chosen (the
    // balance moves the time to afford).
    float refreshEvery = 0.5f;
    Figures shown;

    void OnEnable() override;
    void Update() override;
    void Refresh();

private:
    std::string track_;
    int level_ = -1;
    int multiplier_ = 0;
    float sinceRefresh_ = 0;
};
