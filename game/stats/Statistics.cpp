#include "game/stats/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/StoreKeys.h"

namespace {

using namespace storekeys;

// Counts and amounts are kept as text: they outgrow a 32-bit integer and a float.
bool ParseAmount(const std::string& text, double max, double& v) {
    return engine::TryParseDouble(text, v) && std::isfinite(v) && v >= 0 && v <= max;
}

bool ParseCount(const std::string& text, std::int64_t& v) {
    return engine::TryParseInt64(text, v) && v >= 0 && v <= Statistics::kMaxCount;
}

double ReadAmount(const engine::Store& store, const char* key, double max = std::numeric_limits<double>::max()) {
    double v = 0;
    return ParseAmount(store.GetString(key), max, v) ? v : 0;
}

std::int64_t ReadCount(const engine::Store& store, const char* key) {
    std::int64_t v = 0;
    return ParseCount(store.GetString(key), v) ? v : 0;
}

// The samples of a list, oldest first. Strict: false at the first entry that is not an
// amount; else such entries are left out.
bool ParseSamples(const std::string& text, std::deque<double>& out, bool strict) {
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        double v = 0;
        if (ParseAmount(text.substr(from, to - from), std::numeric_limits<double>::max(), v)) out.push_back(v);
        else if (strict) return false;
        from = to + 1;
    }
    return true;
}

std::deque<double> ReadSamples(const engine::Store& store, const char* key, std::size_t keep) {
    std::deque<double> out;
    ParseSamples(store.GetString(key), out, false);
    while (out.size() > keep) out.pop_front();
    return out;
}

// Counters stop at their limit instead of wrapping.
void Count(std::int64_t& counter) {
    if (counter < Statistics::kMaxCount) ++counter;
}

double AddAmount(double total, double more) {
    const double sum = total + more;
    return std::isfinite(sum) ? sum : std::numeric_limits<double>::max();
}

std::string Samples(const std::deque<double>& samples) {
    std::string out;
    for (double v : samples) out += (out.empty() ? "" : ",") + engine::FormatGeneral(v);
    return out;
}

std::string Duration(double seconds) {
    const long s = static_cast<long>(seconds);
    char text[48];
    if (s >= 86400) std::snprintf(text, sizeof text, "%ld天 %ld小时", s / 86400, s / 3600 % 24);
    else if (s >= 3600) std::snprintf(text, sizeof text, "%ld小时 %ld分", s / 3600, s / 60 % 60);
    else std::snprintf(text, sizeof text, "%ld分 %ld秒", s / 60, s % 60);
    return text;
}

}  // namespace

void Statistics::Earned(double coins) {
    if (Statistics* s = S.get(); s && coins > 0 && std::isfinite(coins)) s->coinsEarned = AddAmount(s->coinsEarned, coins);
}

void Statistics::Delivered(double incomePerSecond) {
    Statistics* s = S.get();
    if (!s) return;
    Count(s->deliveries);
    if (std::isfinite(incomePerSecond)) s->bestIncome = std::max(s->bestIncome, incomePerSecond);
}

void Statistics::BoxMade() {
    if (Statistics* s = S.get()) Count(s->boxesMade);
}

void Statistics::VideoWatched() {
    if (Statistics* s = S.get()) Count(s->videosWatched);
}

void Statistics::WriteInto(engine::Store& store) {
    Statistics* s = S.get();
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

std::optional<std::string> Statistics::CheckStored(const engine::StoreEntry& e) {
    struct Rule {
        const char* key;
        enum { Amount, PlayTime, Count, Samples } kind;
        std::size_t samples;
    };
    static const Rule rules[] = {{kStatsPlayTime, Rule::PlayTime, 0}, {kStatsCoinsEarned, Rule::Amount, 0},   {kStatsDeliveries, Rule::Count, 0},
                                 {kStatsBoxes, Rule::Count, 0},       {kStatsVideos, Rule::Count, 0},   {kStatsBestIncome, Rule::Amount, 0},
                                 {kStatsHour, Rule::Samples, kHourSamples}, {kStatsDay, Rule::Samples, kDaySamples}};
    for (const Rule& r : rules) {
        if (e.key != r.key) continue;
        const auto* text = std::get_if<std::string>(&e.value);
        auto bad = [&](const std::string& why) { return std::optional<std::string>("the value of " + e.key + " " + why); };
        if (!text) return bad("is not text");
        // An older save without the statistics starts them at zero.
        if (text->empty()) return std::nullopt;
        double amount = 0;
        std::int64_t count = 0;
        std::deque<double> samples;
        switch (r.kind) {
            case Rule::Amount:
                if (!ParseAmount(*text, std::numeric_limits<double>::max(), amount)) return bad("is not an amount");
                break;
            case Rule::PlayTime:
                if (!ParseAmount(*text, kMaxPlaySeconds, amount)) return bad("is not a play time the game can reach");
                break;
            case Rule::Count:
                if (!ParseCount(*text, count)) return bad("is not a count the game can reach");
                break;
            case Rule::Samples:
                if (!ParseSamples(*text, samples, true) || samples.size() > r.samples)
                    return bad("is not a list of at most " + std::to_string(r.samples) + " amounts");
                break;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void Statistics::Awake() {
    S = this;
    ReadFrom(engine::Runtime::Current().store());
}

void Statistics::OnDestroy() {
    if (S.get() == this) S = nullptr;
}

void Statistics::ReadFrom(const engine::Store& store) {
    playSeconds = ReadAmount(store, kStatsPlayTime, kMaxPlaySeconds);
    coinsEarned = ReadAmount(store, kStatsCoinsEarned);
    deliveries = ReadCount(store, kStatsDeliveries);
    boxesMade = ReadCount(store, kStatsBoxes);
    videosWatched = ReadCount(store, kStatsVideos);
    bestIncome = ReadAmount(store, kStatsBestIncome);
    hour = ReadSamples(store, kStatsHour, kHourSamples);
    day = ReadSamples(store, kStatsDay, kDaySamples);
    // The next samples fall due on the same grid the stored ones were taken on.
    nextHourSample_ = (std::floor(playSeconds / kHourStep) + 1) * kHourStep;
    nextDaySample_ = (std::floor(playSeconds / kDayStep) + 1) * kDayStep;
}

void Statistics::Update() {
    // Play time is the player's time: the welcome's held clock counts too.
    playSeconds = std::min(playSeconds + engine::Time::unscaledDeltaTime(), kMaxPlaySeconds);
    if (playSeconds < nextHourSample_ && playSeconds < nextDaySample_) return;
    const double income = GameManager::GM ? GameManager::GM->offlineEarningsOneSecond : 0;
    Sample(income);
}

namespace {
// The samples due by `now` on a grid of `step` (a long frame may pass several), at most
// `keep` of them, and the next one due: counted, not stepped, so the loop ends however
// large the time is (play time itself stops at kMaxPlaySeconds).
void TakeDue(std::deque<double>& samples, double& next, double now, double step, std::size_t keep, double income) {
    if (now < next) return;
    const double due = std::floor((now - next) / step) + 1;
    const std::size_t n = due < static_cast<double>(keep) ? static_cast<std::size_t>(due) : keep;
    for (std::size_t i = 0; i < n; ++i) {
        samples.push_back(income);
        if (samples.size() > keep) samples.pop_front();
    }
    next = (std::floor(now / step) + 1) * step;
}
}  // namespace

void Statistics::Sample(double income) {
    if (!std::isfinite(income) || income < 0) income = 0;
    TakeDue(hour, nextHourSample_, playSeconds, kHourStep, kHourSamples, income);
    TakeDue(day, nextDaySample_, playSeconds, kDayStep, kDaySamples, income);
}

nlohmann::json Statistics::ToJson() const {
    return {{"playSeconds", playSeconds}, {"coinsEarned", coinsEarned}, {"deliveries", deliveries},
            {"boxesMade", boxesMade},     {"videosWatched", videosWatched}, {"bestIncome", bestIncome},
            {"hour", hour},               {"day", day}};
}

// ---- the panel ----

std::vector<std::pair<std::string, std::string>> StatisticsPanel::Rows(const Statistics& s) {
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
    if (!s) return;
    const auto rows = Rows(*s);
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
        if (engine::Text* t = values[i].get()) t->text = rows[i].second;
    Chart(s->hour, hourBars, hourTop.get());
    Chart(s->day, dayBars, dayTop.get());
}

// The newest sample is the rightmost bar; bars before the first sample stay empty.
void StatisticsPanel::Chart(const std::deque<double>& samples, std::vector<engine::Ref<engine::Image>>& bars, engine::Text* top) {
    double max = 0;
    for (double v : samples) max = std::max(max, v);
    if (top) top->text = NumberSystem::Output(max) + "/秒";
    const std::size_t n = bars.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Image* bar = bars[i].get();
        if (!bar) continue;
        const std::size_t missing = n - std::min(n, samples.size());
        float fill = 0;
        if (i >= missing && max > 0) fill = static_cast<float>(samples[samples.size() - (n - i)] / max);
        bar->SetFillAmount(fill);
    }
}
