/*
 * Accumulates the player's running totals and keeps two rolling histories of income, then shows
 * them as labels and bar charts. The game reports events through static functions that act on the
 * live object, while Update() advances play time and takes a sample whenever a step of that time
 * is crossed. Awake() restores totals and histories from the store and works out from the play
 * time when the next samples are due. StatisticsPanel only reads the live object and changes none
 * of its numbers.
 */
#include "game/stats/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/StoreKeys.h"

namespace {

using namespace storekeys;

// Counts and amounts are kept as text: they outgrow a 32-bit integer and a float.
double ReadAmount(const engine::Store& store, const char* key) {
    // Text that is missing, unreadable, negative or not finite counts as 0, so a damaged entry
    // cannot spread a NaN into later sums.
    double v = 0;
    if (!engine::TryParseDouble(store.GetString(key), v) || !std::isfinite(v) || v < 0) return 0;
    return v;
}

std::int64_t ReadCount(const engine::Store& store, const char* key) {
    std::int64_t v = 0;
    if (!engine::TryParseInt64(store.GetString(key), v) || v < 0) return 0;
    return v;
}

// Unreadable, negative or non-finite pieces are skipped, which closes the gap they leave. If more
// than `keep` remain, the oldest at the front are dropped.
std::deque<double> ReadSamples(const engine::Store& store, const char* key, std::size_t keep) {
    std::deque<double> out;
    const std::string text = store.GetString(key);
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        double v = 0;
        if (engine::TryParseDouble(text.substr(from, to - from), v) && std::isfinite(v) && v >= 0) out.push_back(v);
        from = to + 1;
    }
    while (out.size() > keep) out.pop_front();
    return out;
}

// Joins oldest first with commas and none at the end, the form ReadSamples() splits again.
std::string Samples(const std::deque<double>& samples) {
    std::string out;
    for (double v : samples) out += (out.empty() ? "" : ",") + engine::FormatGeneral(v);
    return out;
}

// Shows the two largest units and cuts off the rest: 90000 seconds give "1天 1小时", and 3725 give
// "1小时 2分" without the 5 seconds.
std::string Duration(double seconds) {
    const long s = static_cast<long>(seconds);
    char text[48];
    if (s >= 86400) std::snprintf(text, sizeof text, "%ld天 %ld小时", s / 86400, s / 3600 % 24);
    else if (s >= 3600) std::snprintf(text, sizeof text, "%ld小时 %ld分", s / 3600, s / 60 % 60);
    else std::snprintf(text, sizeof text, "%ld分 %ld秒", s / 60, s % 60);
    return text;
}

}  // namespace

// A lifetime total that never goes down: zero, negative and non-finite amounts are ignored. One
// infinite amount would otherwise stay in the sum for good.
void Statistics::Earned(double coins) {
    if (Statistics* s = S.get(); s && coins > 0 && std::isfinite(coins)) s->coinsEarned += coins;
}

void Statistics::Delivered(double incomePerSecond) {
    Statistics* s = S.get();
    if (!s) return;
    ++s->deliveries;
    // The delivery is counted even when its income is not finite; only the record skips such a
    // value.
    if (std::isfinite(incomePerSecond)) s->bestIncome = std::max(s->bestIncome, incomePerSecond);
}

void Statistics::BoxMade() {
    if (Statistics* s = S.get()) ++s->boxesMade;
}

void Statistics::VideoWatched() {
    if (Statistics* s = S.get()) ++s->videosWatched;
}

void Statistics::WriteInto(engine::Store& store) {
    Statistics* s = S.get();
    // With no live object the store keeps its earlier statistics and is not overwritten with
    // zeros.
    if (!s) return;
    store.SetString(kStatsPlayTime, engine::FormatGeneral(s->playSeconds));
    store.SetString(kStatsCoinsEarned, engine::FormatGeneral(s->coinsEarned));
    store.SetString(kStatsDeliveries, std::to_string(s->deliveries));
    store.SetString(kStatsBoxes, std::to_string(s->boxesMade));
    store.SetString(kStatsVideos, std::to_string(s->videosWatched));
    store.SetString(kStatsBestIncome, engine::FormatGeneral(s->bestIncome));
    store.SetString(kStatsHour, Samples(s->hour));
    store.SetString(kStatsDay, Samples(s->day));
}

void Statistics::Awake() {
    S = this;
    // Loading here sets the sample times as well, so Update() must not run first: a restored play
    // time with the default due times would add a sample for every step already played.
    ReadFrom(engine::Runtime::Current().store());
}

void Statistics::OnDestroy() {
    // A newer object that has registered itself in the meantime keeps its place.
    if (S.get() == this) S = nullptr;
}

void Statistics::ReadFrom(const engine::Store& store) {
    playSeconds = ReadAmount(store, kStatsPlayTime);
    coinsEarned = ReadAmount(store, kStatsCoinsEarned);
    deliveries = ReadCount(store, kStatsDeliveries);
    boxesMade = ReadCount(store, kStatsBoxes);
    videosWatched = ReadCount(store, kStatsVideos);
    bestIncome = ReadAmount(store, kStatsBestIncome);
    hour = ReadSamples(store, kStatsHour, kHourSamples);
    day = ReadSamples(store, kStatsDay, kDaySamples);
    // The next samples fall due on the same grid the stored ones were taken on.
    nextHourSample_ = (std::floor(playSeconds / kHourStep) + 1) * kHourStep;
    // The next multiple of the step strictly after the play time: at 1000 seconds the next
    // quarter-hour sample is due at 1800, and at exactly 900 also at 1800, since the one at 900
    // has already been taken.
    nextDaySample_ = (std::floor(playSeconds / kDayStep) + 1) * kDayStep;
}

void Statistics::Update() {
    // Play time is the player's time: the welcome's held clock counts too.
    playSeconds += engine::Time::unscaledDeltaTime();
    // Most frames end here; income is looked up only when at least one of the two histories is
    // due.
    if (playSeconds < nextHourSample_ && playSeconds < nextDaySample_) return;
    const double income = GameManager::GM ? GameManager::GM->offlineEarningsOneSecond : 0;
    Sample(income);
}

// Either history may be due without the other, so each loop checks its own time.
void Statistics::Sample(double income) {
    // An unusable income is stored as 0 and not skipped, so the samples stay evenly spaced in play
    // time.
    if (!std::isfinite(income) || income < 0) income = 0;
    // A loop because one long frame can cross several steps: going from 50 to 190 seconds passes
    // 60, 120 and 180 and adds the same income three times.
    while (playSeconds >= nextHourSample_) {
        hour.push_back(income);
        if (hour.size() > kHourSamples) hour.pop_front();
        nextHourSample_ += kHourStep;
    }
    while (playSeconds >= nextDaySample_) {
        day.push_back(income);
        if (day.size() > kDaySamples) day.pop_front();
        nextDaySample_ += kDayStep;
    }
}

nlohmann::json Statistics::ToJson() const {
    return {{"playSeconds", playSeconds}, {"coinsEarned", coinsEarned}, {"deliveries", deliveries},
            {"boxesMade", boxesMade},     {"videosWatched", videosWatched}, {"bestIncome", bestIncome},
            {"hour", hour},               {"day", day}};
}

// ---- the panel ----

std::vector<std::pair<std::string, std::string>> StatisticsPanel::Rows(const Statistics& s) {
    // Refresh() matches these to the panel's text objects by position and uses only the second of
    // each pair, so inserting a row here shifts every later value to another text object.
    return {{"游戏时间", Duration(s.playSeconds)},
            {"累计金币", NumberSystem::Output(s.coinsEarned)},
            {"送货次数", std::to_string(s.deliveries)},
            {"生产箱子", std::to_string(s.boxesMade)},
            {"观看视频", std::to_string(s.videosWatched)},
            {"最高每秒收入", NumberSystem::Output(s.bestIncome)}};
}

void StatisticsPanel::OnEnable() { Refresh(); }

void StatisticsPanel::Update() {
    // Once a second is often enough for counters that move with deliveries.
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ < 1) return;
    Refresh();
}

void StatisticsPanel::Refresh() {
    sinceRefresh_ = 0;
    const Statistics* s = Statistics::S.get();
    // Without statistics the panel keeps showing its last texts and bars.
    if (!s) return;
    const auto rows = Rows(*s);
    // Stops at the shorter of the two lists, so a panel with fewer texts than rows is allowed.
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
        if (engine::Text* t = values[i].get()) t->text = rows[i].second;
    Chart(s->hour, hourBars, hourTop.get());
    Chart(s->day, dayBars, dayTop.get());
}

// The newest sample is the rightmost bar; bars before the first sample stay empty.
void StatisticsPanel::Chart(const std::deque<double>& samples, std::vector<engine::Ref<engine::Image>>& bars, engine::Text* top) {
    // The scale comes from all samples, including any too old to have a bar, so the tallest
    // visible bar may be below full height.
    double max = 0;
    for (double v : samples) max = std::max(max, v);
    if (top) top->text = NumberSystem::Output(max) + "/秒";
    const std::size_t n = bars.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Image* bar = bars[i].get();
        if (!bar) continue;
        // The number of bars on the left without a sample. With 60 bars and 10 samples it is 50,
        // so bar 50 shows sample 10 - (60 - 50) = 0 and bar 59 shows sample 9. With more samples
        // than bars it is 0 and the newest ones are shown.
        const std::size_t missing = n - std::min(n, samples.size());
        float fill = 0;
        // The first test keeps the unsigned index from wrapping below zero, the second avoids
        // dividing by zero when all incomes are 0.
        if (i >= missing && max > 0) fill = static_cast<float>(samples[samples.size() - (n - i)] / max);
        bar->SetFillAmount(fill);
    }
}
