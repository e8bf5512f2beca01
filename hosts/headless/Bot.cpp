/*
 * Plays the game through a Session by pressing its scene objects as a player would, and reports
 * how progress went. Run steps the session, and at each thinking interval calls Measure to record
 * milestones and waits, then Think to act by strategy; once a played minute it takes an income
 * sample and can write a CSV row. Income is the sum of the balance's rises between presses, so
 * Observe and Press share lastCoins and must keep it current. BalanceTable sets finished reports
 * side by side.
 */
#include "hosts/headless/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/NumberText.h"
#include "game/boosters/Timer.h"
#include "game/boosters/UITimeBehaviorBoost.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/progression/Lvl.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "hosts/core/Session.h"

namespace host {

namespace {
const char* const kDeliveryKey = "运货";
// Scene paths and track keys count floors from 0, up to FLOOR19, while the CSV and the reports
// count from 1.
constexpr int kFloors = 20;
const std::string kFloorsPath = "Canvas/Game/Content/Tower/Floors/Floor";
const char* const kBoosters[] = {"BoosterProductionSpeed", "BoosterProfitValue", "BoosterTruckSpeed"};

std::string Num(double v) { return engine::FormatGeneral(v); }
}  // namespace

// An unknown name returns false and leaves `out` untouched.
bool ParseBotStrategy(const std::string& name, BotStrategy& out) {
    if (name == "saver") out = BotStrategy::Saver;
    else if (name == "greedy") out = BotStrategy::Greedy;
    else if (name == "video") out = BotStrategy::Video;
    else return false;
    return true;
}

// The names are those ParseBotStrategy accepts, so a reported strategy can be passed back in.
const char* BotStrategyName(BotStrategy s) {
    switch (s) {
        case BotStrategy::Saver: return "saver";
        case BotStrategy::Greedy: return "greedy";
        case BotStrategy::Video: return "video";
    }
    return "?";
}

// Rounds to whole seconds and treats negatives as zero: 3725.4 becomes 1h 02m 05s.
std::string FormatDuration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ldh %02ldm %02lds", s / 3600, s / 60 % 60, s % 60);
    return text;
}

nlohmann::json BotReport::ToJson() const {
    // JSON object keys are strings, so floor and level numbers are written as text, each with its
    // time in seconds.
    nlohmann::json floorsJ = nlohmann::json::object(), levelsJ = nlohmann::json::object();
    for (auto& [n, t] : floorTimes) floorsJ[std::to_string(n)] = t;
    for (auto& [n, t] : levelTimes) levelsJ[std::to_string(n)] = t;
    return {{"strategy", strategy}, {"seconds", seconds}, {"floorTimes", floorsJ}, {"levelTimes", levelsJ},
            {"longestWait", longestWait}, {"longestWaitFrom", longestWaitFrom}, {"coinsPerHour", coinsPerHour},
            {"coinsEarned", coinsEarned}, {"coins", coins}, {"incomePerSecond", incomePerSecond}, {"floors", floors},
            {"level", level}, {"presses", presses}, {"videos", videos}, {"balanceSound", balanceSound}};
}

// The column order has to match what Row writes, as nothing else ties the two together.
std::string Bot::CsvHeader() {
    std::string h = "minute,coins,income_per_s,level,exp,floors,delivery";
    for (int i = 0; i < kFloors; ++i) h += ",floor" + std::to_string(i + 1);
    h += ",speed_boost,profit_boost";
    for (const char* b : kBoosters) h += std::string(",") + b;
    h += ",time_boost_s";
    return h;
}

// The run's working state; everything it does to the game goes through Press/Pointer.
struct Bot::Impl {
    Session& s;
    BotOptions o;
    BotReport r;
    // Sum of the rises in the balance seen so far; spending does not reduce it.
    double earned = 0;
    // The balance at the last look, the base from which the next rise is counted.
    double lastCoins = 0;
    // Earned coins at every minute, for the last hour's rate.
    std::deque<double> earnedByMinute;
    // When the current wait began, or -1 while the bot is not waiting.
    double waitFrom = -1;
    int unlockSlot = -1;  // a choice slot unlocked by a video, to pick next

    Impl(Session& session, BotOptions options) : s(session), o(options) {}

    engine::Runtime& rt() { return s.runtime(); }
    // The player's time: the welcome holds the game's clock, not the player's.
    double now() const { return const_cast<Session&>(s).runtime().time().unscaledTime; }

    // Null for a missing object and for one hidden by itself or a parent, so callers can read null
    // as "not on screen".
    engine::GameObject* Active(const std::string& path) {
        engine::GameObject* obj = rt().scene().Find(path);
        return obj && obj->activeInHierarchy() ? obj : nullptr;
    }
    // Press does not test for an interactable button itself, so callers ask here first where a
    // disabled one must be skipped.
    bool Pressable(const std::string& path) {
        engine::GameObject* obj = Active(path);
        if (!obj) return false;
        auto* b = obj->GetComponent<engine::Button>();
        return b && b->interactable;
    }
    // Every change of the balance between two presses is the game's own doing (trucks,
    // bonuses); a drop right at a press is spending.
    void Observe() {
        const double c = GameManager::GM->coins;
        if (!std::isfinite(c) || c < 0) r.balanceSound = false;
        // From 100 to 130 adds 30. From 100 to 90 adds nothing but lowers the base, so a later
        // climb back to 100 counts as 10.
        if (c > lastCoins) earned += c - lastCoins;
        lastCoins = c;
    }
    bool Press(const std::string& path) {
        engine::GameObject* obj = Active(path);
        if (!obj) return false;
        // Income since the last look is counted before the press can change the balance.
        Observe();
        const bool reached = rt().Press(*obj);
        if (reached) ++r.presses;
        // Read again so that whatever the press itself did to the balance, up or down, stays out
        // of `earned`.
        lastCoins = GameManager::GM->coins;
        if (!std::isfinite(lastCoins) || lastCoins < 0) r.balanceSound = false;
        return reached;
    }
    // Sends just the pointer-down, which is what opens an upgrade panel from its sign. It counts
    // as a press in the report.
    bool Pointer(const std::string& path) {
        engine::GameObject* obj = Active(path);
        if (!obj) return false;
        Observe();
        const bool reached = rt().PointerDownOn(*obj);
        if (reached) ++r.presses;
        return reached;
    }
    bool Video(const std::string& path) {
        // Counts a video only when the press got through.
        if (!Press(path)) return false;
        ++r.videos;
        return true;
    }
    bool video() const { return o.strategy == BotStrategy::Video; }

    bool FloorOpen(int i) {
        SaveManager& sm = *SaveManager::SM;
        // An index out of range or an empty slot counts as closed; otherwise the floor is open
        // when its worker component is enabled.
        if (i < 0 || static_cast<std::size_t>(i) >= sm.workersMachinery.size() || !sm.workersMachinery[i]) return false;
        auto* line = sm.workersMachinery[i]->GetComponent<WorkerMachineryBehavior>();
        return line && line->enabled();
    }

    // The modal things first: each answered by the button a player would take.
    bool Panels() {
        // A true result means something modal has taken this turn, so Think does nothing else,
        // even if no button could be pressed yet.
        if (Press("Canvas/Tutorial/Step0/Card/Start")) return true;
        for (const char* panel : {"Canvas/PanelOfflineEarnings", "Canvas/PanelBonusLvlUp"}) {
            if (!Active(panel)) continue;
            const std::string body = std::string(panel) + "/Body/";
            // The video player tries the ad button first and takes the plain one when the ad
            // cannot be pressed.
            if (video() && Pressable(body + "Ads") && Video(body + "Ads")) return true;
            if (Press(body + "Simple")) return true;
            return true;  // still opening: wait
        }
        if (Active("Canvas/TimeBoost/Window")) {
            if (video() && Pressable("Canvas/TimeBoost/Window/Body/Boost") && Video("Canvas/TimeBoost/Window/Body/Boost")) return true;
            // Reached when no boost was started. The turn is spent whether or not the close press
            // gets through, because the window is still in front.
            Press("Canvas/TimeBoost/Window/Body/Close");
            return true;
        }
        if (Active("Canvas/RewardPanel")) {
            Press("Canvas/RewardPanel/Background/Close");
            return true;
        }
        if (Active("Canvas/PanelChooseItem")) {
            Choose();
            return true;
        }
        return false;
    }

    // Spreads one choice over several turns for the video player: one turn starts the video on a
    // locked slot, later ones wait for the lock to go, and then the slot is picked. The other
    // strategies go straight to the Next or Done button.
    void Choose() {
        const std::string slots = "Canvas/PanelChooseItem/Body/Slots/Slot";
        if (unlockSlot >= 0) {
            const std::string slot = slots + std::to_string(unlockSlot);
            if (Active(slot + "/Lock")) return;  // the video is still playing
            Press(slot);
            // Cleared in the same turn as the pick, after which the code falls through to confirm
            // it.
            unlockSlot = -1;
        } else if (video()) {
            // Takes the first slot whose video lock can be pressed and returns, so nothing is
            // confirmed while that video plays.
            for (int k = 0; k < 6; ++k) {
                const std::string lock = slots + std::to_string(k) + "/Lock/Video";
                if (Pressable(lock) && Video(lock)) {
                    unlockSlot = k;
                    return;
                }
            }
        }
        // Done is tried only when Next could not be pressed.
        if (Press("Canvas/PanelChooseItem/Body/Next")) return;
        Press("Canvas/PanelChooseItem/Body/Done");
    }

    // The next floor's price when the level already allows it, else none.
    bool NextFloor(int& index, double& price) {
        const UpdateData& ud = *UpdateData::UD;
        // The number of open floors is also the index of the first closed one. Zero means the
        // opening choice is still to be made, so there is no floor to price. `price` is set only
        // when the result is true.
        index = GameManager::GM->openFloors;
        if (index <= 0 || index >= kFloors) return false;
        // The needed level grows with the index: at 5 levels per floor, index 3 needs level 15.
        if (Lvl::LV->currentLvl < ud.openFloorEachAmountLvl * index) return false;
        // The list starts with the second floor, so index 1 reads element 0.
        price = ud.costsFloors.at(static_cast<std::size_t>(index - 1));
        if (video()) price /= ud.adsFloorDivider;
        return true;
    }

    // What flies by: the drone's coins for a tap, the winged box's after a video; the
    // video player also starts every booster that is ready, and adds truck time.
    bool Extras() {
        // Takes at most one extra a turn. The drone's coins are free to every strategy; what
        // follows is for the video player alone.
        if (Press("Canvas/DroneBox/MoveDroneBox")) return true;
        if (!video()) return false;
        if (Pressable("Canvas/BoxWings/MoveBoxWings") && Video("Canvas/BoxWings/MoveBoxWings")) return true;
        for (const char* b : kBoosters) {
            const std::string path = std::string("Canvas/BoosterBar/") + b;
            // The booster must show its ready mark and also accept a press. The first one that
            // does takes the turn.
            if (Active(path + "/Ready") && Pressable(path) && Video(path)) return true;
        }
        if (Pressable("Canvas/BoosterBar/ReloadBoosters") && Video("Canvas/BoosterBar/ReloadBoosters")) return true;
        // Topped up when less than a day is left, as the window allows.
        if (Boosters::UITimeBehaviorBoost::totalSecons < 20 * 3600 && Press("Canvas/BoosterBar/TimeBoostButton")) return true;
        return false;
    }

    bool BuyFloor() {
        int index;
        double price;
        if (!NextFloor(index, price)) return false;
        const std::string cover = kFloorsPath + std::to_string(index) + "/Cover/";
        // The video player uses the ad button alone and never falls back to the plain one. The
        // price is not compared here: whether the button is interactable decides.
        if (video()) return Pressable(cover + "Ads") && Video(cover + "Ads");
        return Pressable(cover + "Simple") && Press(cover + "Simple");
    }

    struct Offer {
        std::string key;
        std::string sign;  // the object whose pointer-down opens its panel
        // The price of the next single level, even if the panel is later set to buy more.
        double cost;
        double value;  // income gained per coin, roughly
    };

    // Open tracks with their next level's price and an estimate of what it brings.
    std::vector<Offer> Offers() {
        // Ranks the tracks by estimated income gained per coin, best first.
        std::vector<Offer> out;
        double rates = 0;
        std::vector<Offer> floors;
        for (int i = 0; i < kFloors; ++i) {
            if (!FloorOpen(i)) continue;
            const std::string key = "FLOOR" + std::to_string(i);
            UpdateData::Update* t = UpdateData::updates.Find(key);
            // Closed floors, unknown keys and tracks already at their maximum make no offer.
            if (!t || t->currentUpdate >= t->maxUpdate) continue;
            // The second argument picks the current level (0) or the next one (1). If the ratio
            // goes from 10 / 5 = 2 to 12 / 4 = 3 at a cost of 50, the value is (3 - 2) / 50 =
            // 0.02.
            const double rateNow = t->GetData(1, 0) / t->GetData(0, 0);
            const double rateNext = t->GetData(1, 1) / t->GetData(0, 1);
            rates += rateNow;
            const double cost = t->allCostUpdates.at(static_cast<std::size_t>(t->currentUpdate));
            out.push_back({key, kFloorsPath + std::to_string(i) + "/" + key, cost, (rateNext - rateNow) / cost});
        }
        // Has to follow the floor loop, because the gain is a share of the summed rates.
        if (UpdateData::Update* t = UpdateData::updates.Find(kDeliveryKey); t && t->currentUpdate < t->maxUpdate) {
            // With rates of 6 and a trip going from 10 to 8, the gain is 6 * (10 / 8 - 1) = 1.5,
            // which is then divided by this cost.
            const double cost = t->allCostUpdates.at(static_cast<std::size_t>(t->currentUpdate));
            // A shorter round trip pays the same boxes sooner.
            const double gain = rates * (t->GetData(0, 0) / t->GetData(0, 1) - 1);
            out.push_back({kDeliveryKey, std::string("Canvas/Game/Content/Ground/") + kDeliveryKey, cost, gain / cost});
        }
        // A stable sort keeps ties in floor order with delivery last, so repeated runs choose
        // alike.
        std::stable_sort(out.begin(), out.end(), [](const Offer& a, const Offer& b) { return a.value > b.value; });
        return out;
    }

    // Opens the track's panel, picks the multiplier, buys when the shown price fits the
    // budget, closes the panel.
    bool Upgrade(const Offer& offer, const char* multiplier, double budget) {
        if (!Pointer(offer.sign)) return false;
        const bool delivery = offer.key == kDeliveryKey;
        const std::string body = delivery ? "Canvas/PanelUpdateDelivery/Body/" : "Canvas/PanelUpdateFloor/Body/";
        bool bought = false;
        // If the panel did not open on the pointer-down, nothing is bought and there is nothing to
        // close.
        if (Active(body + "Buy")) {
            // Pressed before the price is read, since the multiplier decides how many levels
            // currentCostUpdate covers. The offer's own cost could be too low for that comparison.
            Press(body + "Multipliers/" + multiplier);
            UIUpdateBehavior* ub = UIUpdateBehavior::UB.get();
            if (ub && ub->currentCostUpdate <= budget && Pressable(body + "Buy")) bought = Press(body + "Buy");
            // Closed whether or not anything was bought, so the panel does not stay in front of
            // the next offer.
            Press(body + "Close");
        }
        return bought;
    }

    // Acts in a fixed order: open panels, the level-up button, extras, a new floor, then upgrades.
    // Any of the first four ends the turn when it acts, while the upgrade step can buy on several
    // tracks at once.
    void Think() {
        Observe();
        if (Panels()) return;
        if (Pressable("Canvas/Hud/Level/LvlUp")) {
            Press("Canvas/Hud/Level/LvlUp");
            return;
        }
        if (Extras()) return;
        if (BuyFloor()) return;
        double reserve = 0;
        int index;
        double price;
        // The saver sets the next floor's price aside once the level allows that floor: with 1000
        // coins and a price of 800, upgrades may use 200. Before that, or for the other
        // strategies, the reserve is zero.
        if (o.strategy == BotStrategy::Saver && NextFloor(index, price)) reserve = price;
        for (const Offer& offer : Offers()) {
            // Worked out again for each offer, because the purchase before it lowered the balance.
            // The list itself is made once, so a track gets at most one try a turn.
            const double budget = GameManager::GM->coins - reserve;
            if (offer.cost > budget) continue;
            // The saver climbs a level at a time, so the leftover spreads over the tracks.
            Upgrade(offer, o.strategy == BotStrategy::Saver ? "1" : "0", budget);
        }
    }

    // Ignores the saver's reserve: coins held back on purpose do not count as having nothing to
    // buy.
    bool AnythingAffordable() {
        const double coins = GameManager::GM->coins;
        int index;
        double price;
        if (NextFloor(index, price) && coins >= price) return true;
        for (const Offer& offer : Offers())
            if (offer.cost <= coins) return true;
        return false;
    }

    void Measure() {
        const double t = now();
        const int floors = GameManager::GM->openFloors;
        if (floors > r.floors) {
            // Floors opened since the last look all get the same time, one entry for each number.
            for (int n = r.floors + 1; n <= floors; ++n) r.floorTimes.push_back({n, t});
            r.floors = floors;
        }
        const int level = Lvl::LV->currentLvl;
        // Records multiples of ten passed since the last look: going from 17 to 32 starts at (17 /
        // 10 + 1) * 10 = 20 and adds 20 and 30.
        for (int n = (r.level / 10 + 1) * 10; n <= level; n += 10) r.levelTimes.push_back({n, t});
        r.level = std::max(r.level, level);
        // Waiting means a game that runs (the first choice made) with nothing to buy.
        const bool waiting = floors > 0 && !Active("Canvas/PanelChooseItem") && !AnythingAffordable();
        // A wait starts at the first look with nothing affordable and ends at the first look with
        // something, so its length is only as fine as the thinking interval.
        if (waiting && waitFrom < 0) waitFrom = t;
        if (!waiting && waitFrom >= 0) {
            if (t - waitFrom > r.longestWait) {
                r.longestWait = t - waitFrom;
                r.longestWaitFrom = waitFrom;
            }
            waitFrom = -1;
        }
    }

    void Row(std::ostream& csv, int minute) {
        GameManager& gm = *GameManager::GM;
        const Lvl& lvl = *Lvl::LV;
        std::string row = std::to_string(minute) + "," + Num(gm.coins) + "," + Num(gm.offlineEarningsOneSecond) + "," +
                          std::to_string(lvl.currentLvl) + "," + Num(lvl.currentExp) + "," + std::to_string(gm.openFloors);
        auto level = [](const std::string& key) {
            // A track that does not exist yet is written as level 0, which keeps the columns
            // aligned.
            UpdateData::Update* t = UpdateData::updates.Find(key);
            return t ? t->currentUpdate : 0;
        };
        row += "," + std::to_string(level(kDeliveryKey));
        for (int i = 0; i < kFloors; ++i) row += "," + std::to_string(level("FLOOR" + std::to_string(i)));
        row += "," + Num(gm.speedBoost) + "," + Num(gm.profitBoost);
        // 1 while the booster's effect runs.
        for (const char* b : kBoosters) {
            // Looked up whether or not it is visible; a booster without a timer is written as 0.
            engine::GameObject* obj = rt().scene().Find(std::string("Canvas/BoosterBar/") + b);
            auto* timer = obj ? obj->GetComponent<Boosters::Timer>() : nullptr;
            row += timer && timer->state == Boosters::Timer::State::Activated ? ",1" : ",0";
        }
        row += "," + std::to_string(Boosters::UITimeBehaviorBoost::totalSecons) + "\n";
        csv << row;
    }
};

Bot::Bot(Session& session, BotOptions options) : session_(session), options_(options) {}

// Plays for the set number of hours and returns the report. Both the CSV stream and the progress
// callback may be left out.
BotReport Bot::Run(std::ostream* csv, const std::function<void(double, const BotReport&)>& progress) {
    Impl m(session_, options_);
    m.r.strategy = BotStrategyName(options_.strategy);
    session_.Start();
    session_.Step(options_.dt);
    // Taken as the base, so the opening balance does not count as earned.
    m.lastCoins = GameManager::GM->coins;
    // Taken after the first step, so that step is not part of the played time.
    const double start = m.now();
    const double total = options_.hours * 3600;
    if (csv) *csv << CsvHeader() << "\n";
    if (csv) m.Row(*csv, 0);
    m.earnedByMinute.push_back(0);
    double nextThink = 0, nextMinute = 60;
    int minute = 0;
    // The loop follows the player's clock rather than counting steps, so time goes on while the
    // game's own clock is held.
    for (double played = 0; played < total;) {
        if (played >= nextThink) {
            // What the player faces before acting: right after buying, nothing is affordable.
            m.Measure();
            m.Think();
            // Advances by a fixed amount instead of from `played`, so late steps do not stretch
            // the average interval. There is at most one turn per step.
            nextThink += options_.thinkEvery;
        }
        session_.Step(options_.dt);
        played = m.now() - start;
        if (played >= nextMinute) {
            // Brings `earned` up to the minute before it is written and sampled.
            m.Observe();
            ++minute;
            nextMinute += 60;
            if (csv) m.Row(*csv, minute);
            m.earnedByMinute.push_back(m.earned);
            // Sixty-one samples mark the ends of sixty minutes, so the front one is at most an
            // hour old.
            if (m.earnedByMinute.size() > 61) m.earnedByMinute.pop_front();
            if (progress) {
                // The report is still partial here: final coins, income and hourly rate are filled
                // in after the loop. The share is capped at 1 because the last step may overshoot.
                m.r.seconds = played;
                progress(std::min(1.0, played / total), m.r);
            }
        }
    }
    m.Observe();
    // Catches floors and levels reached after the last turn.
    m.Measure();
    // A wait still open when time runs out was never closed by Measure, so it is compared here.
    if (m.waitFrom >= 0 && m.now() - m.waitFrom > m.r.longestWait) {
        m.r.longestWait = m.now() - m.waitFrom;
        m.r.longestWaitFrom = m.waitFrom;
    }
    GameManager& gm = *GameManager::GM;
    m.r.seconds = m.now() - start;
    m.r.coins = gm.coins;
    m.r.coinsEarned = m.earned;
    m.r.incomePerSecond = gm.offlineEarningsOneSecond;
    // One gap fewer than samples: 31 samples span 1800 seconds, so 5000 coins earned over them
    // give 10000 an hour. A run shorter than a minute has one sample and reports 0.
    const double span = (m.earnedByMinute.size() - 1) * 60.0;
    m.r.coinsPerHour = span > 0 ? (m.earned - m.earnedByMinute.front()) * 3600 / span : 0;
    m.r.level = Lvl::LV->currentLvl;
    m.r.floors = gm.openFloors;
    return m.r;
}

// Builds a Markdown table with one column per report. Each call to `row` adds a line and asks
// `cell` for the text of every report in turn.
std::string BalanceTable(const std::vector<BotReport>& reports) {
    std::string out = "| |";
    for (const BotReport& r : reports) out += " " + r.strategy + " |";
    out += "\n|---|";
    for (std::size_t i = 0; i < reports.size(); ++i) out += "---|";
    out += "\n";
    auto row = [&](const std::string& name, const std::function<std::string(const BotReport&)>& cell) {
        out += "| " + name + " |";
        for (const BotReport& r : reports) out += " " + cell(r) + " |";
        out += "\n";
    };
    // A floor or level that was not reached shows as a dash.
    auto at = [](const std::vector<std::pair<int, double>>& list, int n) -> std::string {
        for (auto& [k, t] : list)
            if (k == n) return FormatDuration(t);
        return "-";
    };
    for (int n = 1; n <= kFloors; ++n) row("floor " + std::to_string(n), [&](const BotReport& r) { return at(r.floorTimes, n); });
    int maxLevel = 0;
    // The highest level of any report sets the rows: with 34 and 12 there are rows for 10, 20 and
    // 30, and the second report has dashes in the last two.
    for (const BotReport& r : reports) maxLevel = std::max(maxLevel, r.level);
    for (int n = 10; n <= maxLevel; n += 10)
        row("level " + std::to_string(n), [&](const BotReport& r) { return at(r.levelTimes, n); });
    row("longest wait, nothing affordable", [](const BotReport& r) {
        return FormatDuration(r.longestWait) + " (from " + FormatDuration(r.longestWaitFrom) + ")";
    });
    auto money = [](double v) {
        char t[32];
        // Four significant digits keep large sums narrow: 1234567 is written as 1.235e+06.
        std::snprintf(t, sizeof t, "%.4g", v);
        return std::string(t);
    };
    row("coins per hour at the end", [&](const BotReport& r) { return money(r.coinsPerHour); });
    row("income per second at the end", [&](const BotReport& r) { return money(r.incomePerSecond); });
    row("coins earned in all", [&](const BotReport& r) { return money(r.coinsEarned); });
    row("floors, level at the end", [](const BotReport& r) { return std::to_string(r.floors) + ", " + std::to_string(r.level); });
    row("presses, videos", [](const BotReport& r) { return std::to_string(r.presses) + ", " + std::to_string(r.videos); });
    // Once a bad balance has been seen the flag is never set back, so "yes" covers all the checks
    // made during the run.
    row("balance always finite and >= 0", [](const BotReport& r) { return std::string(r.balanceSound ? "yes" : "NO"); });
    return out;
}

}  // namespace host
