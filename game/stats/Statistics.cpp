#include "game/stats/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/DurationText.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/StoreKeys.h"

namespace {

using namespace storekeys;

// Marks kept: one more than the samples, so the oldest is a whole hour or day back.
constexpr std::size_t kHourMarks = Statistics::kHourSamples + 1;
constexpr std::size_t kDayMarks = Statistics::kDaySamples + 1;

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

// "a,b,c": each piece read by `read`; an unreadable piece is dropped.
template <class F>
void ForEachPiece(const std::string& text, F read) {
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        read(text.substr(from, to - from));
        from = to + 1;
    }
}

std::deque<Statistics::Mark> ReadMarks(const engine::Store& store, const char* key, std::size_t keep) {
    std::deque<Statistics::Mark> out;
    ForEachPiece(store.GetString(key), [&out](const std::string& piece) {
        const std::size_t colon = piece.find(':');
        Statistics::Mark m;
        if (colon == std::string::npos || !engine::TryParseDouble(piece.substr(0, colon), m.at) ||
            !engine::TryParseDouble(piece.substr(colon + 1), m.paid))
            return;
        if (!std::isfinite(m.at) || !std::isfinite(m.paid) || m.at < 0 || m.paid < 0) return;
        // Marks go forward in time; one that does not is no measurement.
        if (!out.empty() && (m.at <= out.back().at || m.paid < out.back().paid)) return;
        out.push_back(m);
    });
    while (out.size() > keep) out.pop_front();
    return out;
}

std::string Marks(const std::deque<Statistics::Mark>& marks) {
    std::string out;
    for (const Statistics::Mark& m : marks)
        out += (out.empty() ? "" : ",") + engine::FormatGeneral(m.at) + ":" + engine::FormatGeneral(m.paid);
    return out;
}

void Keep(std::deque<Statistics::Mark>& marks, Statistics::Mark m, std::size_t keep) {
    marks.push_back(m);
    while (marks.size() > keep) marks.pop_front();
}

std::string Samples(const std::deque<double>& samples) {
    std::string out;
    for (double v : samples) out += (out.empty() ? "" : ",") + engine::FormatGeneral(v);
    return out;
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

void Statistics::Paid(double coins) {
    if (Statistics* s = S.get(); s && coins > 0 && std::isfinite(coins)) s->deliveryCoins = AddAmount(s->deliveryCoins, coins);
}

void Statistics::LevelsBought(int levels) {
    if (Statistics* s = S.get(); s && levels > 0) s->levelsBought = std::min<std::int64_t>(s->levelsBought + levels, kMaxCount);
}

void Statistics::Boosted(Boost kind) {
    if (Statistics* s = S.get()) Count(s->boosts[static_cast<std::size_t>(kind)]);
}

void Statistics::DroneCaught() {
    if (Statistics* s = S.get()) Count(s->dronesCaught);
}

void Statistics::WingedBoxCaught() {
    if (Statistics* s = S.get()) Count(s->wingedBoxes);
}

void Statistics::FloorOpened(int openFloors) {
    Statistics* s = S.get();
    if (!s || openFloors < 1) return;
    const std::size_t floor = static_cast<std::size_t>(openFloors - 1);
    if (s->floorOpenedAt.size() <= floor) s->floorOpenedAt.resize(floor + 1, -1);
    s->floorOpenedAt[floor] = s->playSeconds;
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
    store.SetString(kStatsDeliveryCoins, engine::FormatGeneral(s->deliveryCoins));
    store.SetString(kStatsLevelsBought, std::to_string(s->levelsBought));
    std::string boosts;
    for (std::int64_t n : s->boosts) boosts += (boosts.empty() ? "" : ",") + std::to_string(n);
    store.SetString(kStatsBoosts, boosts);
    store.SetString(kStatsDrones, std::to_string(s->dronesCaught));
    store.SetString(kStatsWingedBoxes, std::to_string(s->wingedBoxes));
    store.SetString(kStatsPlayDays, std::to_string(s->playDays));
    store.SetString(kStatsLastPlayDay, std::to_string(s->lastPlayDay));
    std::string floors;
    for (double at : s->floorOpenedAt) floors += (floors.empty() ? "" : ",") + engine::FormatGeneral(at);
    store.SetString(kStatsFloorTimes, floors);
    store.SetString(kStatsHourPaid, Marks(s->hourPaid));
    store.SetString(kStatsDayPaid, Marks(s->dayPaid));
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
    deliveryCoins = ReadAmount(store, kStatsDeliveryCoins);
    levelsBought = ReadCount(store, kStatsLevelsBought);
    boosts.fill(0);
    std::size_t kind = 0;
    ForEachPiece(store.GetString(kStatsBoosts), [&](const std::string& piece) {
        std::int64_t n = 0;
        if (kind < boosts.size() && engine::TryParseInt64(piece, n) && n >= 0) boosts[kind] = n;
        ++kind;
    });
    dronesCaught = ReadCount(store, kStatsDrones);
    wingedBoxes = ReadCount(store, kStatsWingedBoxes);
    playDays = ReadCount(store, kStatsPlayDays);
    lastPlayDay = store.HasKey(kStatsLastPlayDay) ? ReadCount(store, kStatsLastPlayDay) : -1;
    floorOpenedAt.clear();
    ForEachPiece(store.GetString(kStatsFloorTimes), [this](const std::string& piece) {
        double at = -1;
        if (!engine::TryParseDouble(piece, at) || !std::isfinite(at) || at < 0) at = -1;
        floorOpenedAt.push_back(at);
    });
    hourPaid = ReadMarks(store, kStatsHourPaid, kHourMarks);
    dayPaid = ReadMarks(store, kStatsDayPaid, kDayMarks);
    // A save without marks (or whose marks are ahead of its totals) measures from now.
    for (auto* marks : {&hourPaid, &dayPaid})
        if (marks->empty() || marks->back().at > playSeconds || marks->back().paid > deliveryCoins) *marks = {{playSeconds, deliveryCoins}};
    // The next samples fall due on the same grid the stored ones were taken on.
    nextHourSample_ = (std::floor(playSeconds / kHourStep) + 1) * kHourStep;
    nextDaySample_ = (std::floor(playSeconds / kDayStep) + 1) * kDayStep;
}

void Statistics::Update() {
    // Play time is the player's time: the welcome's held clock counts too.
    playSeconds = std::min(playSeconds + engine::Time::unscaledDeltaTime(), kMaxPlaySeconds);
    if (!dayCounted_) CountDay();
    if (playSeconds < nextHourSample_ && playSeconds < nextDaySample_) return;
    CountDay();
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
    // One mark of what the trucks paid per sample taken, however many a long frame passed.
    const bool hourDue = playSeconds >= nextHourSample_, dayDue = playSeconds >= nextDaySample_;
    TakeDue(hour, nextHourSample_, playSeconds, kHourStep, kHourSamples, income);
    TakeDue(day, nextDaySample_, playSeconds, kDayStep, kDaySamples, income);
    if (hourDue) Keep(hourPaid, {playSeconds, deliveryCoins}, kHourMarks);
    if (dayDue) Keep(dayPaid, {playSeconds, deliveryCoins}, kDayMarks);
}

// A day counts the first time the game runs in it. A clock set back counts nothing (and
// the day it went back from stays the last counted), so no day counts twice.
void Statistics::CountDay() {
    dayCounted_ = true;
    const std::int64_t today = engine::Runtime::Current().clock().NowLocal().ticks / engine::DateTime::TicksPerDay;
    if (today <= lastPlayDay) return;
    lastPlayDay = today;
    ++playDays;
}

double Statistics::PaidPerHour(const std::deque<Mark>& marks) const {
    if (marks.empty()) return -1;
    const double span = playSeconds - marks.front().at;
    if (span < kHourStep) return -1;
    return std::max(0.0, deliveryCoins - marks.front().paid) * 3600 / span;
}

double Statistics::PaidPerHourLastHour() const { return PaidPerHour(hourPaid); }
double Statistics::PaidPerHourLastDay() const { return PaidPerHour(dayPaid); }

std::int64_t Statistics::BoostersUsed() const {
    return boosts[static_cast<std::size_t>(Boost::Production)] + boosts[static_cast<std::size_t>(Boost::Profit)] +
           boosts[static_cast<std::size_t>(Boost::Truck)];
}

int Statistics::BoosterKindsUsed() const {
    int kinds = 0;
    for (Boost b : {Boost::Production, Boost::Profit, Boost::Truck}) kinds += boosts[static_cast<std::size_t>(b)] > 0;
    return kinds;
}

nlohmann::json Statistics::ToJson() const {
    return {{"playSeconds", playSeconds}, {"coinsEarned", coinsEarned}, {"deliveries", deliveries},
            {"boxesMade", boxesMade},     {"videosWatched", videosWatched}, {"bestIncome", bestIncome},
            {"hour", hour},               {"day", day},
            {"deliveryCoins", deliveryCoins}, {"levelsBought", levelsBought}, {"boosts", boosts},
            {"dronesCaught", dronesCaught}, {"wingedBoxes", wingedBoxes}, {"playDays", playDays},
            {"lastPlayDay", lastPlayDay}, {"floorOpenedAt", floorOpenedAt},
            {"paidPerHourLastHour", PaidPerHourLastHour()}, {"paidPerHourLastDay", PaidPerHourLastDay()},
            {"hourPaid", hourPaid.size()}, {"dayPaid", dayPaid.size()}};
}

// ---- the panel ----

namespace {
// A measured rate, or a dash while less than a minute is measured.
std::string PerHour(double v) { return v < 0 ? "—" : NumberSystem::Output(v) + "/小时"; }
}  // namespace

std::vector<std::pair<std::string, std::string>> StatisticsPanel::Rows(const Statistics& s) {
    return {{"游戏时间", DurationText::Format(s.playSeconds)},
            {"累计金币", NumberSystem::Output(s.coinsEarned)},
            {"送货次数", std::to_string(s.deliveries)},
            {"生产箱子", std::to_string(s.boxesMade)},
            {"观看视频", std::to_string(s.videosWatched)},
            {"最高每秒收入", NumberSystem::Output(s.bestIncome)},
            // The income label beside what the trucks actually paid.
            {"收入标签", "+" + NumberSystem::Output(GameManager::GM ? GameManager::GM->offlineEarningsOneSecond : 0) + "/秒"},
            {"实收 · 最近一小时", PerHour(s.PaidPerHourLastHour())},
            {"实收 · 最近一天", PerHour(s.PaidPerHourLastDay())}};
}

std::string StatisticsPanel::FloorName(int floor) { return "楼层" + std::to_string(floor + 1); }

std::string StatisticsPanel::FloorTime(const Statistics& s, int floor) {
    const std::size_t i = static_cast<std::size_t>(floor);
    if (floor < 0 || i >= s.floorOpenedAt.size() || s.floorOpenedAt[i] < 0) return "—";
    return DurationText::Format(s.floorOpenedAt[i]);
}

int StatisticsPanel::FloorsOpenAt(const Statistics& s, double seconds) {
    int open = 0;
    for (std::size_t i = 0; i < s.floorOpenedAt.size(); ++i)
        if (s.floorOpenedAt[i] >= 0 && s.floorOpenedAt[i] <= seconds) open = static_cast<int>(i) + 1;
    return open;
}

void StatisticsPanel::ShowPage(bool floors) {
    showFloors = floors;
    for (const auto& o : mainPage)
        if (engine::GameObject* g = o.get()) g->SetActive(!floors);
    if (engine::GameObject* g = floorsPage.get()) g->SetActive(floors);
    auto face = [this](const engine::Ref<engine::Button>& tab, bool on) {
        if (engine::Button* b = tab.get(); b && b->targetGraphic) b->targetGraphic->sprite = on ? tabOn : tabOff;
    };
    face(mainTab, !floors);
    face(floorsTab, floors);
    Refresh();
}

// The list of the open floors and a chart of the floors open over the whole play time,
// one bar per slice of it, the last at the present.
void StatisticsPanel::Floors(const Statistics& s) {
    const int open = GameManager::GM ? GameManager::GM->openFloors : 0;
    for (std::size_t i = 0; i < floorNames.size() && i < floorTimes.size(); ++i) {
        const bool shown = static_cast<int>(i) < open;
        if (engine::Text* t = floorNames[i].get()) t->text = shown ? FloorName(static_cast<int>(i)) : "";
        if (engine::Text* t = floorTimes[i].get()) t->text = shown ? FloorTime(s, static_cast<int>(i)) : "";
    }
    const int floors = std::max(1, GameManager::GM ? GameManager::GM->currentAmountFloors : 1);
    const float tower = static_cast<float>(floors);
    if (engine::Text* t = floorsTop.get()) t->text = std::to_string(floors) + "层";
    if (engine::Text* t = floorsNow.get()) t->text = DurationText::Format(s.playSeconds);
    const std::size_t n = floorBars.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double at = s.playSeconds * static_cast<double>(i + 1) / static_cast<double>(n);
        const int shown = i + 1 == n ? open : FloorsOpenAt(s, at);
        if (engine::Image* bar = floorBars[i].get()) bar->SetFillAmount(static_cast<float>(shown) / tower);
    }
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
    Floors(*s);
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
