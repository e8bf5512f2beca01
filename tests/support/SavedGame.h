#pragma once
// A saved game written into a store as the game itself writes one: the track levels of
// the open floors (bottom first) with their products, the delivery level and the coins,
// a player level that allows every floor and a finished tutorial.
#include <string>
#include <vector>

#include "engine/NumberText.h"
#include "engine/Store.h"

namespace fixture {

struct SavedGame {
    std::vector<int> levels;
    std::vector<int> products;
    int delivery = 0;
    double coins = 0;
    int playerLevel = 200;
};

inline void StoreSavedGame(engine::Store& store, const SavedGame& g, int towerFloors = 20) {
    std::string record = engine::FormatGeneral(g.coins) + "=0=0=" + std::to_string(g.levels.size()) + ",运货=" +
                         std::to_string(g.delivery) + ",";
    std::string products, zeros;
    for (int i = 0; i < towerFloors; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool open = at < g.levels.size();
        record += "FLOOR" + std::to_string(i) + "=" + std::to_string(open ? g.levels[at] : 0) + ",";
        if (open) {
            products += std::to_string(at < g.products.size() ? g.products[at] : i) + ",";
            zeros += "0,";
        }
    }
    store.SetString("Save", record);
    store.SetString("Products", products);
    store.SetString("Workers", zeros);
    store.SetString("Walls", zeros);
    store.SetInt("Lvl", g.playerLevel);
    store.SetString("Exp", "0");
    store.SetInt("TutorialStep", 5);
}

}  // namespace fixture
