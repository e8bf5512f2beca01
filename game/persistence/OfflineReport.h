#pragma once
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/upgrades/EconomyModel.h"

// The offline-earnings panel's report of the time away: how long, whether the day cap
// was hit, the rate the offer is worked out at, and what the offer makes affordable.
// Its amount is the panel's offer: this absence's by the offer's own rule, plus what an
// offer left open on the panel already held.
class OfflineReport : public engine::Component {
public:
    struct Figures {
        double awaySeconds = 0;     // as measured
        double countedSeconds = 0;  // what the offer counts
        bool capped = false;        // away longer than the offer counts
        double ratePerSecond = 0;   // coins per second counted
        double amount = 0;          // the plain offer
        double earlier = 0;         // of it, what an offer left open held before this absence
        // Affordable once the offer is taken, and not before: the next floor (-1: none)
        // and how many floors' next level.
        int floor = -1;
        int upgrades = 0;
        // The panel's lines, in the order shown.
        std::string away, rate, affordable;
    };

    // An absence of `ticks` at an income of `incomePerSecond`, for the game in `s` at
    // player level `level`, whose floor n waits for level n x `levelEach`; `offered` is
    // the panel's plain offer (this absence's and an earlier one's left open), or below 0
    // for this absence's alone.
    static Figures Work(std::int64_t ticks, double incomePerSecond, const Economy::State& s, int level, int levelEach,
                        double offered = -1);

    engine::Ref<engine::Text> awayText, rateText, affordableText;
    Figures shown;

    // The panel opens with its offer set: the report follows it.
    void OnEnable() override;
    // A resume while it is open sets a new offer: the report follows that too.
    void Update() override;
    void Refresh();

private:
    std::int64_t ticks_ = -1;
    double offered_ = -1;
};
