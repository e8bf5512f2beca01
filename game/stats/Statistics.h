#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RuntimeLocal.h"
#include "engine/UI.h"

namespace engine {
class Store;
}

// The player's statistics: play time, coins earned, deliveries, boxes, videos, the best
// income per second, and the income sampled once a minute (the last hour) and every
// quarter of an hour (the last day). Counted by the game as it goes; read from the store
// at start and written by every save, in the save's own transaction.
class Statistics : public engine::Component {
public:
    static inline engine::RuntimeRef<Statistics> S;  // of the current runtime

    static constexpr std::size_t kHourSamples = 60;  // one a minute
    static constexpr std::size_t kDaySamples = 96;   // one every 15 minutes
    static constexpr double kHourStep = 60;
    static constexpr double kDayStep = 900;

    double playSeconds = 0;
    double coinsEarned = 0;
    std::int64_t deliveries = 0;
    std::int64_t boxesMade = 0;
    std::int64_t videosWatched = 0;
    double bestIncome = 0;
    std::deque<double> hour;  // oldest first
    std::deque<double> day;

    // What the game reports; nothing happens while no statistics object lives.
    static void Earned(double coins);
    static void Delivered(double incomePerSecond);
    static void BoxMade();
    static void VideoWatched();
    // The save's part: called by SaveManager::Save inside its transaction.
    static void WriteInto(engine::Store& store);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ReadFrom(const engine::Store& store);
    nlohmann::json ToJson() const;

private:
    double nextHourSample_ = kHourStep;
    double nextDaySample_ = kDayStep;
    void Sample(double incomePerSecond);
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

    void OnEnable() override;
    void Update() override;
    void Refresh();

private:
    float sinceRefresh_ = 0;
    void Chart(const std::deque<double>& samples, std::vector<engine::Ref<engine::Image>>& bars, engine::Text* top);
};
