#pragma once
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/UI.h"
#include "game/upgrades/EconomyModel.h"

// The line under the HUD that says what the player is waiting for: the next floor, its
// price and how long until it can be bought at the rate the deliveries pay (its level
// lock included), or the best upgrade when buying it and earning its price back comes
// sooner than that floor.
class NextGoal : public engine::Component {
public:
    // The player's level and experience, and what the levels ask.
    struct Player {
        int level = 1;
        double exp = 0;
        std::vector<double> expUpLvl;  // experience from level n to n + 1 at index n - 1
        int levelEach = 5;             // floor n waits for level n x levelEach
    };
    struct Plan {
        enum class Kind { None, Floor, Upgrade };
        Kind kind = Kind::None;
        int floor = -1;        // the floor to open, or the floor whose level to buy
        double price = 0;
        int levelNeeded = 0;   // a floor's level lock, 0 when it is open to buy
        double seconds = 0;    // until it can be bought
        double payback = 0;    // an upgrade's: after it is bought
        double ratePerHour = 0;
        std::string text;
    };

    static Plan Work(const Economy::State& s, const Player& player);
    // Seconds at `expPerHour` until the player can reach `level`.
    static double SecondsToLevel(const Player& player, int level, double expPerHour);

    engine::Ref<engine::GameObject> body;  // shown while there is a goal
    engine::Ref<engine::Text> label;
    // Hidden while this shows (the save's failure notice takes the same place).
    engine::Ref<engine::GameObject> yieldTo;
    float refreshEvery = 1;
    Plan shown;

    void Start() override;
    void Update() override;
    void Refresh();

private:
    float sinceRefresh_ = 0;
};
