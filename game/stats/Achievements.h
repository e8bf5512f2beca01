#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"

namespace engine {
class Store;
}

class AchievementToast;

// What an achievement counts: the statistics and what the game shows of the player's
// progress.
enum class AchievementMetric : int {
    Floors,         // floors open
    PlayerLevel,
    TopFloorLevel,  // the highest level of a floor's track, as shown (index + 1)
    DeliveryLevel,  // the delivery track's level, as shown
    LevelsBought,   // upgrade levels bought in all
    Deliveries,
    Boxes,
    CoinsEarned,
    PlayDays,
    PlayHours,
    Videos,
    Boosters,      // the three timed boosters, taken in all
    BoosterKinds,  // how many of the three were taken at least once
    TimeBoosts,
    Drones,
    WingedBoxes,
};
inline constexpr std::size_t kAchievementMetrics = 16;

struct Achievement {
    const char* id;  // what the save keeps: never renamed
    AchievementMetric metric;
    double target;
    const char* title;
    const char* goal;  // what it asks, as the panel shows it
};

// The player's achievements: cosmetic only (they pay nothing and change nothing), earned
// when a count of the statistics or of the player's progress reaches its target, shown
// as a toast when earned, and kept in the save (in the save's own transaction) with the
// play time each was earned at.
class Achievements : public engine::Component {
public:
    static inline engine::RuntimeRef<Achievements> A;
    using Values = std::array<double, kAchievementMetrics>;

    // Every achievement, in the order the panel lists them.
    static const std::vector<Achievement>& Table();
    // The running game's counts (zeros for what no live part of the game holds).
    static Values Measure();
    static double Value(const Values& values, AchievementMetric m) { return values[static_cast<std::size_t>(m)]; }
    // How far the values are towards it, 0 to 1.
    static double Progress(const Achievement& a, const Values& values);
    // "12 / 100", amounts as the game writes them.
    static std::string ProgressText(const Achievement& a, const Values& values);
    static const Achievement* Find(const std::string& id);
    // Its goal with the target filled in.
    static std::string Goal(const Achievement& a);

    // Earned so far, in the order they were earned, with the play seconds of each; ids
    // this build does not know (a newer build's) are kept and written back.
    std::vector<std::pair<std::string, double>> earned;
    engine::Ref<AchievementToast> toast;
    // Seconds of real time between two looks at the counts.
    float checkEvery = 0.25f;

    bool Has(const std::string& id) const;
    int EarnedCount() const;
    // Earns what the values reach and was not earned yet; returns those, in table order.
    std::vector<const Achievement*> EarnReached(const Values& values, double playSeconds);
    // Looks at the running game now; the newly earned are toasted unless `quiet`.
    void Check(bool quiet = false);

    // The save's part: called by SaveManager::Save inside its transaction.
    static void WriteInto(engine::Store& store);
    void ReadFrom(const engine::Store& store);
    nlohmann::json ToJson() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float sinceCheck_ = 0;
};
