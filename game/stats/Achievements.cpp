/*
 * Turns the running game's counts into earned achievements by comparing one snapshot of values
 * against a fixed table of targets. Measure() gathers the snapshot, EarnReached() appends what it
 * newly reaches to the earned list, and Check() ties the two together and passes the new ones to
 * the toast. Awake() has to load the earned list before the first Check(), or achievements already
 * in the save would count as new and get a fresh play time. Progress and goal texts come from
 * static functions over the same table and snapshot, so a caller can show them without an
 * Achievements object.
 */
#include "game/stats/Achievements.h"

#include <algorithm>
#include <cmath>

#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/core/GameManager.h"
#include "game/core/NumberSystem.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/Lvl.h"
#include "game/stats/AchievementToast.h"
#include "game/stats/Statistics.h"
#include "game/upgrades/UpdateData.h"

namespace {

using M = AchievementMetric;

// Every achievement's texts are here. In a goal, "{}" stands for the target as the game
// writes it.
const std::vector<Achievement> kTable = {
    {"floor1", M::Floors, 1, "开张大吉", "开放第 {} 层楼"},
    {"floor3", M::Floors, 3, "小有规模", "开放 {} 层楼"},
    {"floor5", M::Floors, 5, "五层工厂", "开放 {} 层楼"},
    {"floor10", M::Floors, 10, "十层大厦", "开放 {} 层楼"},
    {"floor15", M::Floors, 15, "摩天在望", "开放 {} 层楼"},
    {"floor20", M::Floors, 20, "直上云霄", "开放全部 {} 层楼"},
    {"level5", M::PlayerLevel, 5, "初出茅庐", "达到等级 {}"},
    {"level10", M::PlayerLevel, 10, "渐入佳境", "达到等级 {}"},
    {"level25", M::PlayerLevel, 25, "老练厂长", "达到等级 {}"},
    {"level50", M::PlayerLevel, 50, "行业精英", "达到等级 {}"},
    {"level100", M::PlayerLevel, 100, "商业巨头", "达到等级 {}"},
    {"level150", M::PlayerLevel, 150, "一代传奇", "达到等级 {}"},
    {"floorLevel10", M::TopFloorLevel, 10, "小试牛刀", "把一层楼升到等级 {}"},
    {"floorLevel50", M::TopFloorLevel, 50, "精益求精", "把一层楼升到等级 {}"},
    {"floorLevel100", M::TopFloorLevel, 100, "百炼成钢", "把一层楼升到等级 {}"},
    {"floorLevel500", M::TopFloorLevel, 500, "炉火纯青", "把一层楼升到等级 {}"},
    {"floorLevel999", M::TopFloorLevel, 999, "满级车间", "把一层楼升到等级 {}"},
    {"deliveryLevel10", M::DeliveryLevel, 10, "送货提速", "把送货升到等级 {}"},
    {"deliveryLevel999", M::DeliveryLevel, 999, "物流大师", "把送货升到等级 {}"},
    {"bought100", M::LevelsBought, 100, "升级达人", "累计升级 {} 级"},
    {"bought1000", M::LevelsBought, 1000, "升级狂人", "累计升级 {} 级"},
    {"bought5000", M::LevelsBought, 5000, "升无可升", "累计升级 {} 级"},
    {"delivery1", M::Deliveries, 1, "第一单", "完成 {} 次送货"},
    {"delivery100", M::Deliveries, 100, "送货员", "完成 {} 次送货"},
    {"delivery1000", M::Deliveries, 1000, "运输队", "完成 {} 次送货"},
    {"delivery10000", M::Deliveries, 10000, "物流帝国", "完成 {} 次送货"},
    {"boxes100", M::Boxes, 100, "第一批货", "生产 {} 个箱子"},
    {"boxes1000", M::Boxes, 1000, "流水线", "生产 {} 个箱子"},
    {"boxes10000", M::Boxes, 10000, "大批量产", "生产 {} 个箱子"},
    {"boxes100000", M::Boxes, 100000, "工厂之王", "生产 {} 个箱子"},
    {"coins1K", M::CoinsEarned, 1e3, "第一桶金", "累计赚到 {} 金币"},
    {"coins1M", M::CoinsEarned, 1e6, "百万富翁", "累计赚到 {} 金币"},
    {"coins1B", M::CoinsEarned, 1e9, "十亿身家", "累计赚到 {} 金币"},
    {"coins1T", M::CoinsEarned, 1e12, "万亿财团", "累计赚到 {} 金币"},
    {"coins1aa", M::CoinsEarned, 1e15, "富可敌国", "累计赚到 {} 金币"},
    {"coins1ab", M::CoinsEarned, 1e18, "金山银海", "累计赚到 {} 金币"},
    {"coins1ad", M::CoinsEarned, 1e24, "点石成金", "累计赚到 {} 金币"},
    {"days2", M::PlayDays, 2, "回头客", "在 {} 天里玩过"},
    {"days3", M::PlayDays, 3, "常来看看", "在 {} 天里玩过"},
    {"days7", M::PlayDays, 7, "一周常客", "在 {} 天里玩过"},
    {"days14", M::PlayDays, 14, "半月不离", "在 {} 天里玩过"},
    {"days30", M::PlayDays, 30, "忠实厂长", "在 {} 天里玩过"},
    {"hours1", M::PlayHours, 1, "上手了", "游戏 {} 小时"},
    {"hours10", M::PlayHours, 10, "乐在其中", "游戏 {} 小时"},
    {"hours100", M::PlayHours, 100, "百小时工龄", "游戏 {} 小时"},
    {"video1", M::Videos, 1, "看一看", "观看 {} 个视频"},
    {"video10", M::Videos, 10, "影迷", "观看 {} 个视频"},
    {"video50", M::Videos, 50, "常看常新", "观看 {} 个视频"},
    {"video100", M::Videos, 100, "视频达人", "观看 {} 个视频"},
    {"booster1", M::Boosters, 1, "加速！", "使用 {} 次加速道具"},
    {"booster10", M::Boosters, 10, "全速前进", "使用 {} 次加速道具"},
    {"booster50", M::Boosters, 50, "加速狂人", "使用 {} 次加速道具"},
    {"boosterKinds", M::BoosterKinds, 3, "三管齐下", "{} 种加速道具都用过"},
    {"timeBoost1", M::TimeBoosts, 1, "时间就是金钱", "使用 {} 次时间加速"},
    {"timeBoost10", M::TimeBoosts, 10, "与时间赛跑", "使用 {} 次时间加速"},
    {"drone1", M::Drones, 1, "无人机快递", "接住 {} 架无人机"},
    {"drone10", M::Drones, 10, "空中接力", "接住 {} 架无人机"},
    {"drone30", M::Drones, 30, "无人机机场", "接住 {} 架无人机"},
    {"wings1", M::WingedBoxes, 1, "会飞的箱子", "抓住 {} 个飞翔的箱子"},
    {"wings10", M::WingedBoxes, 10, "捕箱能手", "抓住 {} 个飞翔的箱子"},
    {"wings50", M::WingedBoxes, 50, "天降横财", "抓住 {} 个飞翔的箱子"},
};

// Whole counts as digits, amounts (coins) as the game writes them.
std::string Count(const Achievement& a, double v) {
    // Rounding down keeps a fractional count from looking finished early: 0.99 hours prints as 0,
    // and the 1 hour goal is not reached until the value is a full 1.
    if (a.metric == M::CoinsEarned) return NumberSystem::Output(v);
    return std::to_string(static_cast<long long>(std::floor(v)));
}

// The enum's number is the slot in the array, without a bounds check, so kAchievementMetrics must
// grow with every metric added to the enum.
double& At(Achievements::Values& v, M m) { return v[static_cast<std::size_t>(m)]; }

}  // namespace

// The table is constant and lives as long as the program, so pointers to its entries can be kept,
// as Find() and EarnReached() hand them out.
const std::vector<Achievement>& Achievements::Table() { return kTable; }

// Returns null for an id outside the table. The earned list can hold such ids, so a caller going
// from earned ids to entries has to check.
const Achievement* Achievements::Find(const std::string& id) {
    for (const Achievement& a : kTable)
        if (id == a.id) return &a;
    return nullptr;
}

// Only the first "{}" is filled in, and a goal without one is returned unchanged. A target of 3
// turns "开放 {} 层楼" into "开放 3 层楼".
std::string Achievements::Goal(const Achievement& a) {
    std::string text = a.goal;
    const std::size_t at = text.find("{}");
    if (at != std::string::npos) text.replace(at, 2, Count(a, a.target));
    return text;
}

// Reads each source behind its own null check, so it can run while parts of the game are absent;
// their metrics keep the zero set here and no target in the table is reached by them.
Achievements::Values Achievements::Measure() {
    Values v{};
    if (const GameManager* gm = GameManager::GM.get()) At(v, M::Floors) = gm->openFloors;
    if (const Lvl* lvl = Lvl::LV.get()) At(v, M::PlayerLevel) = lvl->currentLvl;
    if (const GameManager* gm = GameManager::GM.get()) {
        // Tracks store a zero-based index, so 1 is added to match the level on screen: index 9 is
        // level 10 and meets a target of 10. A track that is not found leaves the metric at 0.
        if (const UpdateData::Update* delivery = UpdateData::updates.Find("运货"))
            At(v, M::DeliveryLevel) = delivery->currentUpdate + 1;
        // Floors not open have tracks too: only the open ones count.
        for (int i = 0; i < gm->openFloors; ++i)
            if (const UpdateData::Update* t = UpdateData::updates.Find("FLOOR" + std::to_string(i)))
                At(v, M::TopFloorLevel) = std::max(At(v, M::TopFloorLevel), t->currentUpdate + 1.0);
    }
    if (const Statistics* s = Statistics::S.get()) {
        At(v, M::LevelsBought) = static_cast<double>(s->levelsBought);
        At(v, M::Deliveries) = static_cast<double>(s->deliveries);
        At(v, M::Boxes) = static_cast<double>(s->boxesMade);
        At(v, M::CoinsEarned) = s->coinsEarned;
        At(v, M::PlayDays) = static_cast<double>(s->playDays);
        // Hours keep their fraction, so 5400 seconds give 1.5 and a progress bar can move between
        // whole hours.
        At(v, M::PlayHours) = s->playSeconds / 3600;
        At(v, M::Videos) = static_cast<double>(s->videosWatched);
        At(v, M::Boosters) = static_cast<double>(s->BoostersUsed());
        At(v, M::BoosterKinds) = s->BoosterKindsUsed();
        At(v, M::TimeBoosts) = static_cast<double>(s->boosts[static_cast<std::size_t>(Statistics::Boost::Time)]);
        At(v, M::Drones) = static_cast<double>(s->dronesCaught);
        At(v, M::WingedBoxes) = static_cast<double>(s->wingedBoxes);
    }
    return v;
}

// The result always lies in 0 to 1, which suits a bar's fill: 25 of 100 gives 0.25, and 150 of 100
// is held at 1.
double Achievements::Progress(const Achievement& a, const Values& values) {
    const double v = Value(values, a.metric);
    // Written as negated comparisons so that a NaN fails them too and gives 0, as do zero and
    // negative numbers. This also rules out a division by zero.
    if (!(v > 0) || !(a.target > 0)) return 0;
    return std::min(1.0, v / a.target);
}

std::string Achievements::ProgressText(const Achievement& a, const Values& values) {
    // The value is held between 0 and the target before printing, so 150 deliveries against 100
    // read "100 / 100" and not "150 / 100".
    return Count(a, std::min(std::max(Value(values, a.metric), 0.0), a.target)) + " / " + Count(a, a.target);
}

bool Achievements::Has(const std::string& id) const {
    return std::any_of(earned.begin(), earned.end(), [&](const auto& e) { return e.first == id; });
}

// Counts over the table and not over the earned list, since that list may contain ids the table
// lacks. The result can therefore never exceed the table's size.
int Achievements::EarnedCount() const {
    return static_cast<int>(std::count_if(kTable.begin(), kTable.end(), [this](const Achievement& a) { return Has(a.id); }));
}

// Records the achievements as earned as well as returning them, so a second call with the same
// values returns nothing. All those reached in one call share the same play time.
std::vector<const Achievement*> Achievements::EarnReached(const Values& values, double playSeconds) {
    std::vector<const Achievement*> out;
    for (const Achievement& a : kTable) {
        // Reaching the target exactly is enough. Once earned, an achievement stays earned even if
        // its value later falls, because nothing here removes entries.
        if (Value(values, a.metric) < a.target || Has(a.id)) continue;
        earned.emplace_back(a.id, playSeconds);
        out.push_back(&a);
    }
    return out;
}

// The list is updated before `quiet` or the toast is looked at, so an achievement counts as earned
// even when nothing is shown for it. Without a Statistics object the play time recorded is 0.
void Achievements::Check(bool quiet) {
    const Statistics* s = Statistics::S.get();
    const auto reached = EarnReached(Measure(), s ? s->playSeconds : 0);
    if (quiet) return;
    if (AchievementToast* t = toast.get())
        for (const Achievement* a : reached) t->Show(*a);
}

// Writes one "id:seconds," piece per achievement in earned order, for example
// "floor1:12.5,level5:80,". ReadFrom() splits on the same two characters, so an id must contain
// neither a colon nor a comma.
void Achievements::WriteInto(engine::Store& store) {
    // With no live object the stored text is left as it is, where writing an empty list would
    // erase what the save holds.
    const Achievements* self = A.get();
    if (!self) return;
    std::string text;
    for (const auto& [id, at] : self->earned) text += id + ":" + engine::FormatGeneral(at) + ",";
    store.SetString(storekeys::kAchievements, text);
}

// Replaces the list with what the store holds. The comma after the last piece is optional, since
// the end of the text closes a piece too.
void Achievements::ReadFrom(const engine::Store& store) {
    earned.clear();
    const std::string text = store.GetString(storekeys::kAchievements);
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        const std::string piece = text.substr(from, to - from);
        from = to + 1;
        const std::size_t colon = piece.find(':');
        double at = 0;
        // A piece is dropped alone, without losing its neighbours, when its id is empty, the colon
        // is missing, or the time is not a finite number of at least 0.
        if (colon == 0 || colon == std::string::npos || !engine::TryParseDouble(piece.substr(colon + 1), at) ||
            !std::isfinite(at) || at < 0)
            continue;
        const std::string id = piece.substr(0, colon);
        // The first of two pieces with the same id wins, so the list holds each id once.
        if (!Has(id)) earned.emplace_back(id, at);
    }
}

// The id list may be longer than "count", because it also includes ids outside the table.
nlohmann::json Achievements::ToJson() const {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& e : earned) ids.push_back(e.first);
    const AchievementToast* t = toast.get();
    return {{"earned", ids},
            {"count", EarnedCount()},
            {"total", kTable.size()},
            {"toastShowing", t && t->showing()},
            {"toastWaiting", t ? t->waiting().size() : 0}};
}

void Achievements::Awake() {
    A = this;
    ReadFrom(engine::Runtime::Current().store());
}

// The load is done by now. What a save already reached without having it written (an
// older save, or one from before the last toast) is earned without a toast: it was not
// earned now.
void Achievements::Start() { Check(true); }

void Achievements::Update() {
    // Unscaled time keeps the checks going while the game's time scale is 0.
    sinceCheck_ += engine::Time::unscaledDeltaTime();
    if (sinceCheck_ < checkEvery) return;
    // Starts again from zero and drops the excess, so one long frame leads to a single check and
    // not to several in a row.
    sinceCheck_ = 0;
    Check();
}

// Clears the shared reference only if it still points here, so destroying an old object cannot
// unhook one that has since taken its place.
void Achievements::OnDestroy() {
    if (A.get() == this) A = nullptr;
}
