/*
 * Works out what the player should save for next and shows it as one line. Work compares the next
 * floor with the upgrade that pays back soonest, using only the state it is given; Refresh feeds
 * it the live game and updates the label. Update repeats that at a fixed interval.
 */
#include "game/progression/NextGoal.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "game/core/DurationText.h"
#include "game/core/NumberSystem.h"
#include "game/progression/Lvl.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UpdateData.h"

namespace {

// The line's texts.
std::string When(double seconds) { return seconds <= 0 ? "现在就能买" : DurationText::Rough(seconds); }
std::string FloorLine(double price, double seconds) { return "下一层 " + NumberSystem::Output(price) + " · " + When(seconds); }
std::string LockedFloorLine(int level, double seconds) {
    return "下一层 需等级" + std::to_string(level) + " · " + When(seconds);
}
// Floors count from zero in the code and from one on screen, so floor 2 reads as 3.
std::string UpgradeLine(int floor, double payback) {
    return "先升级楼层" + std::to_string(floor + 1) + " · " + DurationText::Rough(payback) + "回本";
}

// Gives seconds, from an amount and an hourly rate: 500 missing at 1000 per hour is 1800. Nothing
// missing gives 0 even without a rate.
double Hours(double missing, double perHour) {
    if (missing <= 0) return 0;
    return perHour > 0 ? missing * 3600 / perHour : Economy::kLasting;
}

}  // namespace

// Adds up the cost of each level on the way, less the experience already held. From level 3 with
// 40 to level 5, with costs of 100 and 150, 210 are missing; at 420 per hour that is 1800 seconds.
double NextGoal::SecondsToLevel(const Player& player, int level, double expPerHour) {
    if (player.level >= level) return 0;
    double missing = -player.exp;
    for (int l = player.level; l < level; ++l) {
        // Level l takes entry l - 1; a level the table does not cover makes the goal unreachable.
        if (l < 1 || static_cast<std::size_t>(l - 1) >= player.expUpLvl.size()) return Economy::kLasting;
        missing += player.expUpLvl[static_cast<std::size_t>(l - 1)];
    }
    return Hours(missing, expPerHour);
}

NextGoal::Plan NextGoal::Work(const Economy::State& s, const Player& player) {
    Plan plan;
    plan.ratePerHour = Economy::CoinsPerHour(s);
    // Written as a negation so that a NaN rate is turned away too.
    if (!(plan.ratePerHour > 0)) return plan;

    // The next floor: its price at the rate, or its level lock (the experience a delivery
    // brings is its payout), whichever takes longer.
    Plan floor;
    const int next = s.OpenFloors();
    const double price = Economy::Price(s, Economy::Purchase::Open(next));
    if (std::isfinite(price)) {
        floor.kind = Plan::Kind::Floor;
        floor.floor = next;
        floor.price = price;
        const int lock = player.levelEach * next;
        floor.levelNeeded = player.level >= lock ? 0 : lock;
        const double coins = Hours(price - s.coins, plan.ratePerHour);
        const double level = floor.levelNeeded ? SecondsToLevel(player, lock, plan.ratePerHour) : 0;
        // Coins and experience build up side by side, so the longer wait counts: 600 seconds for
        // coins and 900 for the level give 900, and the text names the level.
        floor.seconds = std::max(coins, level);
        floor.text = floor.levelNeeded && level > coins ? LockedFloorLine(lock, floor.seconds) : FloorLine(price, floor.seconds);
    }

    // The upgrade that pays for itself soonest: one level of an open floor.
    Plan upgrade;
    for (const Economy::Line& line : s.lines) {
        if (!line.open) continue;
        const Economy::Evaluation e = Economy::Evaluate(s, Economy::Purchase::Level(line.floor));
        if (!std::isfinite(e.price) || !(e.gainPerHour > 0)) continue;
        // On equal payback the earlier line stays.
        if (upgrade.kind != Plan::Kind::None && e.paybackSeconds >= upgrade.payback) continue;
        upgrade.kind = Plan::Kind::Upgrade;
        upgrade.floor = line.floor;
        upgrade.price = e.price;
        upgrade.seconds = e.affordSeconds;
        upgrade.payback = e.paybackSeconds;
        upgrade.text = UpgradeLine(line.floor, e.paybackSeconds);
    }

    // The upgrade wins only if it is bought and paid back before the floor is due: 60 + 300
    // seconds beats a floor 900 away.
    const bool upgradeFirst = upgrade.kind != Plan::Kind::None &&
                              (floor.kind == Plan::Kind::None || upgrade.seconds + upgrade.payback < floor.seconds);
    Plan& chosen = upgradeFirst ? upgrade : floor;
    chosen.ratePerHour = plan.ratePerHour;
    return chosen;
}

void NextGoal::Start() { Refresh(); }

void NextGoal::Update() {
    // Unscaled time keeps the interval independent of the game's time scale.
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    if (sinceRefresh_ >= refreshEvery) Refresh();
}

void NextGoal::Refresh() {
    // Reset before the early return, so a missing object is looked for again after a full
    // interval, not on each frame.
    sinceRefresh_ = 0;
    const Lvl* lvl = Lvl::LV.get();
    const UpdateData* ud = UpdateData::UD.get();
    if (!lvl || !ud) return;
    Player player;
    player.level = lvl->currentLvl;
    player.exp = lvl->currentExp;
    player.expUpLvl = lvl->expUpLvl;
    player.levelEach = ud->openFloorEachAmountLvl;
    shown = Work(Economy::Read(), player);
    if (engine::Text* t = label.get()) t->text = shown.text;
    // A new player follows the tutorial's hints instead.
    const Tutorial* tutorial = Tutorial::T.get();
    const engine::GameObject* other = yieldTo.get();
    const bool visible = shown.kind != Plan::Kind::None && (!tutorial || tutorial->finished) && !(other && other->activeInHierarchy());
    if (engine::GameObject* b = body.get(); b && b->activeSelf() != visible) b->SetActive(visible);
}
