#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/Sprite.h"
#include "engine/UI.h"

namespace engine {
class Store;
struct StoreEntry;
}

// The player's statistics: play time, coins earned, deliveries, boxes, videos, the best
// income per second, and the income sampled once a minute (the last hour) and every
// quarter of an hour (the last day); beside them what the trucks actually paid (for the
// coins per hour measured over the last hour and day), upgrade levels bought, boosters,
// the drone, the winged box, the days played and when each floor opened. Counted by the
// game as it goes; read from the store at start and written by every save, in the save's
// own transaction.
class Statistics : public engine::Component {
public:
    static inline engine::RuntimeRef<Statistics> S;  // of the current runtime

    static constexpr std::size_t kHourSamples = 60;  // one a minute
    static constexpr std::size_t kDaySamples = 96;   // one every 15 minutes
    static constexpr double kHourStep = 60;
    static constexpr double kDayStep = 900;
    // Beyond what any player reaches; the counts stop there rather than wrap, and a
    // stored value above them was not written by the game.
    static constexpr double kMaxPlaySeconds = 1e10;  // over 300 years
    static constexpr std::int64_t kMaxCount = 1'000'000'000'000'000;  // 10^15

    double playSeconds = 0;
    double coinsEarned = 0;
    std::int64_t deliveries = 0;
    std::int64_t boxesMade = 0;
    std::int64_t videosWatched = 0;
    double bestIncome = 0;
    std::deque<double> hour;  // oldest first
    std::deque<double> day;

    // The boosters by kind: the three timed ones and the time boost's four hours.
    enum class Boost { Production, Profit, Truck, Time };
    static constexpr std::size_t kBoostKinds = 4;

    double deliveryCoins = 0;  // what the trucks paid, boosts included
    std::int64_t levelsBought = 0;
    std::array<std::int64_t, kBoostKinds> boosts{};
    std::int64_t dronesCaught = 0;
    std::int64_t wingedBoxes = 0;
    std::int64_t playDays = 0;
    std::int64_t lastPlayDay = -1;  // the local day last counted, in days since 0001-01-01
    // Play seconds at which floor i (bottom first) opened; -1 where a save from before
    // the timeline does not say.
    std::vector<double> floorOpenedAt;
    // The trucks' total at moments of play: one a minute over the last hour, one every
    // quarter of an hour over the last day (oldest first).
    struct Mark {
        double at = 0;
        double paid = 0;
    };
    std::deque<Mark> hourPaid, dayPaid;

    // What the game reports; nothing happens while no statistics object lives.
    static void Earned(double coins);
    static void Delivered(double incomePerSecond);
    static void BoxMade();
    static void VideoWatched();
    static void Paid(double coins);  // a truck's payout
    static void LevelsBought(int levels);
    static void Boosted(Boost kind);
    static void DroneCaught();
    static void WingedBoxCaught();
    // The floor count has just risen to `openFloors`.
    static void FloorOpened(int openFloors);
    // The save's part: called by SaveManager::Save inside its transaction.
    static void WriteInto(engine::Store& store);
    // For a stored statistics entry the game could not have written (a key of another
    // type, a value outside the ranges above, an unreadable list), why; nullopt for a
    // sound entry and for a key that is not a statistic.
    static std::optional<std::string> CheckStored(const engine::StoreEntry& entry);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ReadFrom(const engine::Store& store);
    nlohmann::json ToJson() const;

    // The coins per hour the trucks paid over the last hour or day of play (what the
    // marks cover of it); -1 while less than a minute of it is measured.
    double PaidPerHourLastHour() const;
    double PaidPerHourLastDay() const;
    std::int64_t BoostersUsed() const;  // the three timed ones
    int BoosterKindsUsed() const;

private:
    double nextHourSample_ = kHourStep;
    double nextDaySample_ = kDayStep;
    bool dayCounted_ = false;
    void Sample(double incomePerSecond);
    void CountDay();
    double PaidPerHour(const std::deque<Mark>& marks) const;
};

// The statistics panel: its labels and the two charts' bars, refreshed while it is open.
class StatisticsPanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> values;  // in the order of Rows()
    std::vector<engine::Ref<engine::Image>> hourBars, dayBars;
    engine::Ref<engine::Text> hourTop, dayTop;  // the charts' top value
    float barMaxHeight = 100;

    // Label and value of every row, as the panel shows them.
    static std::vector<std::pair<std::string, std::string>> Rows(const Statistics& s);

    // The floors' page: each open floor and when it opened.
    std::vector<engine::Ref<engine::Text>> floorNames, floorTimes;
    std::vector<engine::Ref<engine::Image>> floorBars;  // floors open over the play time
    engine::Ref<engine::Text> floorsTop, floorsNow;      // the chart's top and right end
    std::vector<engine::Ref<engine::GameObject>> mainPage;  // what the first page shows
    engine::Ref<engine::GameObject> floorsPage;
    engine::Ref<engine::Button> mainTab, floorsTab;
    engine::SpritePtr tabOn, tabOff;
    bool showFloors = false;
    // Floor i's line, and when it opened ("—" where the save does not say).
    static std::string FloorName(int floor);
    static std::string FloorTime(const Statistics& s, int floor);
    // How many floors were open at `seconds` of play, from the timeline.
    static int FloorsOpenAt(const Statistics& s, double seconds);
    void ShowPage(bool floors);

    void OnEnable() override;
    void Update() override;
    void Refresh();

private:
    void Floors(const Statistics& s);
    float sinceRefresh_ = 0;
    void Chart(const std::deque<double>& samples, std::vector<engine::Ref<engine::Image>>& bars, engine::Text* top);
};
