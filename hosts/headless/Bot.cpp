#include "hosts/headless/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/boosters/Timer.h"
#include "game/boosters/UITimeBehaviorBoost.h"
#include "game/core/GameManager.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/Lvl.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/EconomyModel.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "hosts/core/Session.h"
#include "sdk/SimulatedSdk.h"

namespace host {

namespace {
const char* const kDeliveryKey = "运货";
constexpr int kFloors = 20;
const std::string kFloorsPath = "Canvas/Game/Content/Tower/Floors/Floor";
const char* const kBoosters[] = {"BoosterProductionSpeed", "BoosterProfitValue", "BoosterTruckSpeed"};
const std::string kTimeBoostWindow = "Canvas/TimeBoost/Window";
constexpr double kInf = std::numeric_limits<double>::infinity();
// How far ahead the saver and the smart player save for something, in play time: a
// longer saving would count as a stall.
constexpr double kSaverHorizon = 30 * 60;
constexpr double kSmartHorizon = 12 * 3600;
// Saving excuses a stretch without purchases until the model's time for it and a margin.
constexpr double kSavingMargin = 0.1;
constexpr double kSavingGrace = 120;
// Purchases one decision of the smart player makes at most.
constexpr int kSmartBuysPerDecision = 200;

std::string Num(double v) { return engine::FormatGeneral(v); }

struct Named {
    BotStrategy strategy;
    const char* name;
};
constexpr Named kStrategies[] = {{BotStrategy::Saver, "saver"},   {BotStrategy::Greedy, "greedy"},
                                 {BotStrategy::Video, "video"},   {BotStrategy::Smart, "smart"},
                                 {BotStrategy::SmartVideo, "smartvideo"}, {BotStrategy::Fidget, "fidget"},
                                 {BotStrategy::Idle, "idle"}};
}  // namespace

bool ParseBotStrategy(const std::string& name, BotStrategy& out) {
    for (const Named& n : kStrategies)
        if (name == n.name) {
            out = n.strategy;
            return true;
        }
    return false;
}

const char* BotStrategyName(BotStrategy s) {
    for (const Named& n : kStrategies)
        if (n.strategy == s) return n.name;
    return "?";
}

std::vector<std::string> BotStrategyNames() {
    std::vector<std::string> out;
    for (const Named& n : kStrategies) out.push_back(n.name);
    return out;
}

bool ParseBotSessions(const std::string& text, BotSessions& out) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    const std::string count = text.substr(0, x), minutes = text.substr(x + 1);
    if (count.find_first_not_of("0123456789") != std::string::npos || count.size() > 3) return false;
    if (minutes.find_first_not_of("0123456789.") != std::string::npos || minutes.size() > 8) return false;
    const int n = std::stoi(count);
    double m = 0;
    try {
        std::size_t used = 0;
        m = std::stod(minutes, &used);
        if (used != minutes.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    // The sessions must fit in a day, with time between them.
    if (n < 1 || !(m > 0) || n * m >= 24 * 60) return false;
    out = {n, m};
    return true;
}

// Rounds to whole seconds and treats negatives as zero: 3725.4 becomes 1h 02m 05s.
std::string FormatDuration(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ldh %02ldm %02lds", s / 3600, s / 60 % 60, s % 60);
    return text;
}

nlohmann::json BotReport::ToJson() const {
    nlohmann::json floorsJ = nlohmann::json::object(), levelsJ = nlohmann::json::object();
    for (auto& [n, t] : floorTimes) floorsJ[std::to_string(n)] = t;
    for (auto& [n, t] : levelTimes) levelsJ[std::to_string(n)] = t;
    return {{"strategy", strategy},
            {"seconds", seconds},
            {"playSeconds", playSeconds},
            {"floorTimes", floorsJ},
            {"levelTimes", levelsJ},
            {"longestWait", longestWait},
            {"longestWaitFrom", longestWaitFrom},
            {"longestIdle", longestIdle},
            {"longestIdleFrom", longestIdleFrom},
            {"coinsPerHour", coinsPerHour},
            {"modelCoinsPerHour", modelCoinsPerHour},
            {"coinsEarned", coinsEarned},
            {"offlineCoins", offlineCoins},
            {"coins", coins},
            {"incomePerSecond", incomePerSecond},
            {"floors", floors},
            {"level", level},
            {"presses", presses},
            {"purchases", purchases},
            {"videos", videos},
            {"sessions", sessions},
            {"balanceSound", balanceSound},
            {"stalled", stalled},
            {"stallReason", stallReason},
            {"stalledAt", stalledAt}};
}

BotReport BotReport::FromJson(const nlohmann::json& j) {
    BotReport r;
    r.strategy = j.at("strategy").get<std::string>();
    r.seconds = j.at("seconds").get<double>();
    r.playSeconds = j.at("playSeconds").get<double>();
    auto pairs = [](const nlohmann::json& o) {
        std::vector<std::pair<int, double>> out;
        for (auto it = o.begin(); it != o.end(); ++it) out.push_back({std::stoi(it.key()), it.value().get<double>()});
        std::sort(out.begin(), out.end());
        return out;
    };
    r.floorTimes = pairs(j.at("floorTimes"));
    r.levelTimes = pairs(j.at("levelTimes"));
    r.longestWait = j.at("longestWait").get<double>();
    r.longestWaitFrom = j.at("longestWaitFrom").get<double>();
    r.longestIdle = j.at("longestIdle").get<double>();
    r.longestIdleFrom = j.at("longestIdleFrom").get<double>();
    r.coinsPerHour = j.at("coinsPerHour").get<double>();
    r.modelCoinsPerHour = j.at("modelCoinsPerHour").get<double>();
    r.coinsEarned = j.at("coinsEarned").get<double>();
    r.offlineCoins = j.at("offlineCoins").get<double>();
    r.coins = j.at("coins").get<double>();
    r.incomePerSecond = j.at("incomePerSecond").get<double>();
    r.floors = j.at("floors").get<int>();
    r.level = j.at("level").get<int>();
    r.presses = j.at("presses").get<int>();
    r.purchases = j.at("purchases").get<int>();
    r.videos = j.at("videos").get<int>();
    r.sessions = j.at("sessions").get<int>();
    r.balanceSound = j.at("balanceSound").get<bool>();
    r.stalled = j.at("stalled").get<bool>();
    r.stallReason = j.at("stallReason").get<std::string>();
    r.stalledAt = j.at("stalledAt").get<double>();
    return r;
}

std::string Bot::CsvHeader() {
    std::string h = "minute,coins,income_per_s,level,exp,floors,delivery";
    for (int i = 0; i < kFloors; ++i) h += ",floor" + std::to_string(i + 1);
    h += ",speed_boost,profit_boost";
    for (const char* b : kBoosters) h += std::string(",") + b;
    h += ",time_boost_s,coins_per_hour,model_coins_per_hour,purchases,play_minute";
    return h;
}

// The run's working state; everything it does to the game goes through Press/Pointer.
struct Bot::Impl {
    Session& s;
    BotOptions o;
    BotReport r;
    double earned = 0;
    double lastCoins = 0;
    // Coins the trucks paid, at every minute of play in this session, for the last hour's rate.
    std::deque<double> deliveredByMinute;
    int unlockSlot = -1;  // a choice slot unlocked by a video, to pick next

    // The player's time: play (the runtime's unscaled time, since the welcome holds the
    // game's clock) and the gaps between sessions.
    double playStart = 0;
    double gaps = 0;
    double play() const { return const_cast<Session&>(s).runtime().time().unscaledTime - playStart; }
    double now() const { return play() + gaps; }

    // A video in progress: the player watches until then.
    double busyUntil = -1;
    int videoPlacement = -1;  // shown to the player, answered when the time is up
    bool presented = false;

    // Things tried that did not work wait before the next try, longer each time.
    struct Attempt {
        double retryAt = 0;
        double backoff = 0;
    };
    std::map<std::string, Attempt> attempts;
    // Tries, checked once their video (if any) is over.
    std::vector<std::pair<std::string, std::function<bool()>>> tries;
    // How often each modal panel was answered while it stayed open.
    std::map<std::string, int> answers;

    // Stall checks: purchases, and decisions that press without any effect.
    double lastPurchasePlay = 0, lastPurchaseAt = 0;
    double affordableSince = -1;  // play seconds; -1 while nothing worth buying is affordable
    // Saving for something the model says is affordable by then (play seconds), or -1;
    // set when the bot starts saving for a purchase, never beyond the horizon's length
    // after the last purchase, so a wrong estimate runs out.
    double savingUntil = -1;
    std::string savingFor;
    void SaveFor(const std::string& what, double seconds, double horizon) {
        if (what == savingFor && savingUntil >= 0) return;
        savingFor = what;
        const double cap = lastPurchasePlay + std::max(o.stallSeconds, horizon * (1 + kSavingMargin) + kSavingGrace);
        savingUntil = std::min(play() + seconds * (1 + kSavingMargin) + kSavingGrace, cap);
    }
    double waitFrom = -1;
    int futile = 0;
    std::set<std::string> futilePresses;
    std::vector<std::string> pressed;  // this decision's

    Impl(Session& session, BotOptions options) : s(session), o(options) {}

    engine::Runtime& rt() { return s.runtime(); }
    bool watchesVideos() const {
        return o.strategy == BotStrategy::Video || o.strategy == BotStrategy::SmartVideo;
    }
    bool smart() const { return o.strategy == BotStrategy::Smart || o.strategy == BotStrategy::SmartVideo; }

    engine::GameObject* Active(const std::string& path) {
        engine::GameObject* obj = rt().scene().Find(path);
        return obj && obj->activeInHierarchy() ? obj : nullptr;
    }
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
        if (c > lastCoins) earned += c - lastCoins;
        lastCoins = c;
    }
    bool Press(const std::string& path) {
        engine::GameObject* obj = Active(path);
        if (!obj) return false;
        Observe();
        const bool reached = rt().Press(*obj);
        if (reached) {
            ++r.presses;
            pressed.push_back(path);
        }
        lastCoins = GameManager::GM->coins;
        if (!std::isfinite(lastCoins) || lastCoins < 0) r.balanceSound = false;
        return reached;
    }
    bool Pointer(const std::string& path) {
        engine::GameObject* obj = Active(path);
        if (!obj) return false;
        Observe();
        const bool reached = rt().PointerDownOn(*obj);
        if (reached) {
            ++r.presses;
            pressed.push_back(path);
        }
        return reached;
    }
    // A press that asks for a video: the player then watches it for videoSeconds.
    bool Video(const std::string& path) {
        presented = false;
        if (!Press(path)) return false;
        if (o.videoSeconds <= 0) {
            ++r.videos;
            return true;
        }
        if (presented) {
            ++r.videos;
            busyUntil = now() + o.videoSeconds;
        }
        return true;
    }
    bool busy() const { return busyUntil >= 0; }

    // A try of `key` that `check` tells worked, once its video (if any) is over.
    bool May(const std::string& key) { return now() >= attempts[key].retryAt; }
    void Try(const std::string& key, std::function<bool()> check) { tries.emplace_back(key, std::move(check)); }
    // A try that failed waits, twice as long as the last (a minute to an hour); one
    // that reached what it was for starts over.
    void JudgeTries() {
        for (auto& [key, check] : std::exchange(tries, {}))
            if (!check()) Penalize(key);
    }
    void Penalize(const std::string& key) {
        Attempt& a = attempts[key];
        a.backoff = std::min(3600.0, a.backoff > 0 ? a.backoff * 2 : 60);
        a.retryAt = now() + a.backoff;
    }
    bool Worked(const std::string& key, bool ok) {
        if (ok) attempts[key].backoff = 0;
        return ok;
    }

    bool FloorOpen(int i) {
        SaveManager& sm = *SaveManager::SM;
        // An index out of range or an empty slot counts as closed; otherwise the floor is open
        // when its worker component is enabled.
        if (i < 0 || static_cast<std::size_t>(i) >= sm.workersMachinery.size() || !sm.workersMachinery[i]) return false;
        auto* line = sm.workersMachinery[i]->GetComponent<WorkerMachineryBehavior>();
        return line && line->enabled();
    }

    // A modal panel that stays open however it is answered is left alone for a while
    // (the bot's presses reach what lies behind it): true while it may be answered.
    bool Answer(const std::string& panel, int answersToClose = 3) {
        if (!Active(panel)) {
            answers.erase(panel);
            return false;
        }
        const std::string key = "panel " + panel;
        if (!May(key)) return false;
        if (++answers[panel] > answersToClose) {
            answers.erase(panel);
            Penalize(key);
            return false;
        }
        return true;
    }

    // The modal things first: each answered by the button a player would take.
    bool Panels() {
        if (Answer("Canvas/Tutorial/Step0") && Press("Canvas/Tutorial/Step0/Card/Start")) return true;
        for (const char* panel : {"Canvas/PanelOfflineEarnings", "Canvas/PanelBonusLvlUp"}) {
            if (!Active(panel)) continue;
            const std::string body = std::string(panel) + "/Body/";
            // Still opening: wait.
            if (!Pressable(body + "Simple") && !Pressable(body + "Ads")) return true;
            if (!Answer(panel)) continue;
            // The offline offer as taken: doubled after a video.
            const UIGetBonusCoins* offer = std::string(panel) == "Canvas/PanelOfflineEarnings"
                                               ? Active(panel)->GetComponent<UIGetBonusCoins>()
                                               : nullptr;
            if (watchesVideos() && Pressable(body + "Ads") && May(body + "Ads") && Video(body + "Ads")) {
                const double before = GameManager::GM->coins, offered = offer ? offer->adsCoins : 0;
                // Counted once it has come: trucks alone bring far less while a video runs.
                Try(body + "Ads", [this, before, offered, counted = offer != nullptr] {
                    const bool paid = GameManager::GM->coins - before >= offered;
                    if (paid && counted) r.offlineCoins += offered;
                    return paid;
                });
                return true;
            }
            const double free = offer ? offer->freeCoins : 0;
            // The panel hides at once when its button takes the offer.
            if (Press(body + "Simple") && offer && !Active(panel)) r.offlineCoins += free;
            return true;
        }
        if (Answer(kTimeBoostWindow)) {
            const std::string boost = kTimeBoostWindow + "/Body/Boost";
            if (o.strategy == BotStrategy::Video && Pressable(boost) && May("time boost")) {
                const int before = Boosters::UITimeBehaviorBoost::totalSecons;
                if (Video(boost)) {
                    Try("time boost", [this, before] { return Worked("time boost", Boosters::UITimeBehaviorBoost::totalSecons > before); });
                    return true;
                }
            }
            // Nothing to gain there now: closed, and not opened again for a while.
            Press(kTimeBoostWindow + "/Body/Close");
            Penalize("time boost");
            return true;
        }
        if (Answer("Canvas/RewardPanel")) {
            Press("Canvas/RewardPanel/Background/Close");
            return true;
        }
        // A choice takes a few pages.
        if (Answer("Canvas/PanelChooseItem", 12)) {
            Choose();
            return true;
        }
        return false;
    }

    void Choose() {
        const std::string slots = "Canvas/PanelChooseItem/Body/Slots/Slot";
        if (unlockSlot >= 0) {
            const std::string slot = slots + std::to_string(unlockSlot);
            if (Active(slot + "/Lock")) return;  // the video is still playing
            Press(slot);
            unlockSlot = -1;
        } else if (o.strategy == BotStrategy::Video) {
            for (int k = 0; k < 6; ++k) {
                const std::string lock = slots + std::to_string(k) + "/Lock/Video";
                if (Pressable(lock) && May(lock) && Video(lock)) {
                    unlockSlot = k;
                    return;
                }
            }
        }
        if (Press("Canvas/PanelChooseItem/Body/Next")) return;
        Press("Canvas/PanelChooseItem/Body/Done");
    }

    // The next floor when the level already allows it: its index and price (a third,
    // after a video, for the strategies that watch them), else none.
    bool NextFloor(int& index, double& price) {
        const UpdateData& ud = *UpdateData::UD;
        index = GameManager::GM->openFloors;
        if (index <= 0 || index >= kFloors) return false;
        if (Lvl::LV->currentLvl < ud.openFloorEachAmountLvl * index) return false;
        price = ud.costsFloors.at(static_cast<std::size_t>(index - 1));
        if (watchesVideos()) price /= ud.adsFloorDivider;
        return true;
    }

    // What flies by: the drone's coins for a tap; the winged box's after a video, and the
    // boosters, for the strategies that watch videos.
    bool Extras() {
        if (Press("Canvas/DroneBox/MoveDroneBox")) return true;
        if (!watchesVideos()) return false;
        if (Pressable("Canvas/BoxWings/MoveBoxWings") && Video("Canvas/BoxWings/MoveBoxWings")) return true;
        for (const char* b : kBoosters) {
            // The truck's booster only hurries the truck: it brings nothing.
            if (o.strategy == BotStrategy::SmartVideo && std::string(b) == "BoosterTruckSpeed") continue;
            const std::string path = std::string("Canvas/BoosterBar/") + b;
            if (!Active(path + "/Ready") || !Pressable(path) || !May(path)) continue;
            if (Video(path)) {
                Boosters::Timer* timer = rt().scene().Find(path)->GetComponent<Boosters::Timer>();
                engine::Ref<Boosters::Timer> t(timer);
                Try(path, [this, t, path] { return Worked(path, t && t->state == Boosters::Timer::State::Activated); });
                return true;
            }
        }
        if (o.strategy != BotStrategy::Video) return false;
        const std::string reload = "Canvas/BoosterBar/ReloadBoosters";
        if (Pressable(reload) && May(reload) && Video(reload)) {
            Try(reload, [this, reload] { return Worked(reload, !Pressable(reload)); });
            return true;
        }
        // Topped up when less than 20 hours are left, as the window allows: the button
        // should open it, and the window's answer is judged there.
        if (Boosters::UITimeBehaviorBoost::totalSecons < 20 * 3600 && May("time boost") &&
            Press("Canvas/BoosterBar/TimeBoostButton")) {
            Try("time boost", [this] { return Active(kTimeBoostWindow) != nullptr; });
            return true;
        }
        return false;
    }

    bool BuyFloor() {
        int index;
        double price;
        if (!NextFloor(index, price)) return false;
        const std::string cover = kFloorsPath + std::to_string(index) + "/Cover/";
        if (watchesVideos()) return Pressable(cover + "Ads") && Video(cover + "Ads");
        return Pressable(cover + "Simple") && Press(cover + "Simple");
    }

    struct Offer {
        int floor;  // -1: delivery
        std::string sign;  // the object whose pointer-down opens its panel
        double cost;
        double gain;  // coins per hour it adds
    };

    std::string Sign(int floor) const {
        if (floor < 0) return std::string("Canvas/Game/Content/Ground/") + kDeliveryKey;
        return kFloorsPath + std::to_string(floor) + "/FLOOR" + std::to_string(floor);
    }

    // Open tracks with their next level's price and what it brings.
    std::vector<Offer> Offers(const Economy::State& e) {
        std::vector<Offer> out;
        for (int i = 0; i < kFloors && i < static_cast<int>(e.lines.size()); ++i) {
            if (!e.lines[static_cast<std::size_t>(i)].open) continue;
            const Economy::Purchase p = Economy::Purchase::Level(i);
            const double cost = Economy::Price(e, p);
            if (std::isfinite(cost)) out.push_back({i, Sign(i), cost, Economy::Gain(e, p)});
        }
        const double cost = Economy::Price(e, Economy::Purchase::Delivery());
        if (std::isfinite(cost)) out.push_back({-1, Sign(-1), cost, 0});
        return out;
    }

    Economy::State Model() {
        Economy::State e = Economy::Read(o.dt);
        e.boxes.clear();  // the bot judges the long run only
        return e;
    }

    // Opens the track's panel, picks the multiplier, buys up to `times` when the shown
    // price fits the budget, closes the panel. Levels bought.
    int Upgrade(int floor, const char* multiplier, double budget, int times = 1) {
        if (!Pointer(Sign(floor))) return 0;
        const std::string body = floor < 0 ? "Canvas/PanelUpdateDelivery/Body/" : "Canvas/PanelUpdateFloor/Body/";
        int bought = 0;
        if (Active(body + "Buy")) {
            Press(body + "Multipliers/" + multiplier);
            for (int n = 0; n < times; ++n) {
                UIUpdateBehavior* ub = UIUpdateBehavior::UB.get();
                const double price = ub ? ub->currentCostUpdate : kInf;
                const int before = ub && ub->updateData ? ub->updateData->currentUpdate : 0;
                if (!(price <= budget) || !Pressable(body + "Buy") || !Press(body + "Buy")) break;
                budget -= price;
                bought += ub->updateData->currentUpdate - before;
            }
            Press(body + "Close");
        }
        return bought;
    }

    // Saver, greedy, video: the floor first, then levels by gain per coin.
    void PlainBuying() {
        if (BuyFloor()) return;
        double reserve = 0;
        int index;
        double price;
        const Economy::State e = Model();
        if (o.strategy == BotStrategy::Saver && NextFloor(index, price)) {
            // Saving only pays for what comes within reach.
            const double rate = Economy::CoinsPerHour(e) / 3600;
            const double missing = price - GameManager::GM->coins;
            if (rate > 0 && missing / rate <= kSaverHorizon) {
                reserve = price;
                if (missing > 0) SaveFor("floor " + std::to_string(index), missing / rate, kSaverHorizon);
            }
        }
        std::vector<Offer> offers = Offers(e);
        std::stable_sort(offers.begin(), offers.end(),
                         [](const Offer& a, const Offer& b) { return a.gain / a.cost > b.gain / b.cost; });
        for (const Offer& offer : offers) {
            if (!(offer.gain > 0)) continue;
            const double budget = GameManager::GM->coins - reserve;
            if (offer.cost > budget) continue;
            // The saver climbs a level at a time, so the leftover spreads over the tracks.
            Upgrade(offer.floor, o.strategy == BotStrategy::Saver ? "1" : "0", budget);
        }
    }

    // Smart: the purchase that has paid for itself soonest from now, counting the wait to
    // afford it; bought when affordable, saved for when within the horizon, else the best
    // affordable one meanwhile.
    void SmartBuying() {
        Economy::State e = Model();
        const bool video = o.strategy == BotStrategy::SmartVideo;
        for (int n = 0; n < kSmartBuysPerDecision; ++n) {
            e.coins = GameManager::GM->coins;
            const double rate = Economy::CoinsPerHour(e) / 3600;
            struct Candidate {
                Economy::Purchase p;
                double price, score, payback;
            };
            std::vector<Candidate> all;
            for (const Offer& offer : Offers(e))
                if (offer.gain > 0) all.push_back({Economy::Purchase::Level(offer.floor), offer.cost, 0, offer.cost * 3600 / offer.gain});
            int index;
            double price;
            if (NextFloor(index, price)) {
                const Economy::Purchase p = Economy::Purchase::Open(index, 0, video);
                const double gain = Economy::Gain(e, p);
                if (gain > 0) all.push_back({p, price, 0, price * 3600 / gain});
            }
            if (all.empty()) return;
            for (Candidate& c : all) {
                const double missing = c.price - e.coins;
                const double wait = missing <= 0 ? 0 : rate > 0 ? missing / rate : kInf;
                c.score = wait + c.payback;
            }
            auto best = std::min_element(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
            if (best->price > e.coins) {
                const double wait = rate > 0 ? (best->price - e.coins) / rate : kInf;
                if (wait <= kSmartHorizon) {
                    SaveFor((best->p.kind == Economy::Purchase::Kind::Floor ? "floor " : "level of ") + std::to_string(best->p.floor),
                            wait, kSmartHorizon);
                    return;
                }
                auto affordable = std::stable_partition(all.begin(), all.end(), [&](const Candidate& c) { return c.price <= e.coins; });
                if (affordable == all.begin()) return;
                best = std::min_element(all.begin(), affordable, [](const Candidate& a, const Candidate& b) { return a.payback < b.payback; });
            }
            if (best->p.kind == Economy::Purchase::Kind::Floor) {
                BuyFloor();
                return;  // the choice comes first
            }
            // The same track as long as its next level stays the best.
            const int floor = best->p.floor;
            int levels = 1;
            Economy::State ahead = Economy::After(e, best->p);
            while (levels < kSmartBuysPerDecision - n) {
                const Economy::Purchase next = Economy::Purchase::Level(floor);
                const double nextPrice = Economy::Price(ahead, next);
                const double gain = Economy::Gain(ahead, next);
                if (!(nextPrice <= ahead.coins) || !(gain > 0)) break;
                const double payback = nextPrice * 3600 / gain;
                bool stillBest = true;
                for (const Candidate& c : all)
                    if (c.p.floor != floor && c.payback < payback && c.price <= ahead.coins) stillBest = false;
                if (!stillBest) break;
                ahead = Economy::After(ahead, next);
                ++levels;
            }
            const int bought = Upgrade(floor, "1", GameManager::GM->coins, levels);
            if (bought <= 0) return;
            n += bought - 1;
            e = Model();
        }
    }

    void Think() {
        Observe();
        if (busy()) {
            if (now() < busyUntil) return;
            // The video is over: its reward reaches the game in the next frames.
            if (videoPlacement >= 0) s.sdk().activity().FinishVideo(videoPlacement, true);
            videoPlacement = -1;
            busyUntil = -1;
            return;
        }
        JudgeTries();
        if (o.strategy == BotStrategy::Fidget) {
            if (Panels()) return;
            if (GameManager::GM->openFloors == 0) return;
            if (Active("Canvas/PanelUpdateDelivery/Body/Close")) Press("Canvas/PanelUpdateDelivery/Body/Close");
            else Pointer(Sign(-1));
            return;
        }
        if (Panels()) return;
        if (o.strategy == BotStrategy::Idle) return;
        if (Pressable("Canvas/Hud/Level/LvlUp")) {
            Press("Canvas/Hud/Level/LvlUp");
            return;
        }
        // Buying first: a video (30 s of the player's) comes after, never instead.
        if (smart()) SmartBuying();
        else PlainBuying();
        if (!busy() && !Active("Canvas/PanelChooseItem")) Extras();
    }

    // Levels of every track and open floors: what purchases raise.
    long Bought() {
        long n = GameManager::GM->openFloors;
        for (const auto& [key, track] : UpdateData::updates) n += track->currentUpdate;
        return n;
    }

    // What counts as the game changing: purchases, the player's level, the tutorial, a
    // booster started, the time credit topped up, coins from a press, a video started.
    struct Mark {
        long bought;
        int level;
        int tutorial;
        int boosters;
        int credit;
        bool operator==(const Mark&) const = default;
    };
    Mark Now() {
        Mark m{Bought(), Lvl::LV->currentLvl, Tutorial::T ? static_cast<int>(Tutorial::T->currentStep) : 0, 0,
               Boosters::UITimeBehaviorBoost::totalSecons};
        for (const char* b : kBoosters) {
            engine::GameObject* obj = rt().scene().Find(std::string("Canvas/BoosterBar/") + b);
            auto* timer = obj ? obj->GetComponent<Boosters::Timer>() : nullptr;
            m.boosters = m.boosters * 2 + (timer && timer->state == Boosters::Timer::State::Activated ? 1 : 0);
        }
        return m;
    }

    void Decide() {
        pressed.clear();
        const Mark before = Now();
        const double coinsBefore = GameManager::GM->coins;
        const bool wasBusy = busy();
        Think();
        const Mark after = Now();
        const long bought = after.bought - before.bought;
        if (bought > 0) {
            r.purchases += static_cast<int>(bought);
            lastPurchasePlay = play();
            lastPurchaseAt = now();
            affordableSince = -1;
            savingUntil = -1;
            savingFor.clear();
        }
        // A decision that pressed and changed nothing; in a row, with the same presses, a loop.
        Mark same = after;
        same.credit = before.credit;  // the credit runs down by itself; only a top-up counts
        const bool effect = !(same == before) || GameManager::GM->coins > coinsBefore || (busy() && !wasBusy) ||
                            after.credit > before.credit;
        if (pressed.empty() || effect) {
            futile = 0;
            futilePresses.clear();
        } else {
            ++futile;
            futilePresses.insert(pressed.begin(), pressed.end());
            if (futile >= o.futileDecisions && !r.stalled) {
                std::string list;
                for (const std::string& p : futilePresses) list += (list.empty() ? "" : ", ") + p;
                Stall("the same presses repeat with no effect (" + list + ")");
            }
        }
    }

    void Stall(const std::string& why) {
        r.stalled = true;
        r.stallReason = why;
        r.stalledAt = play();
    }

    // Worth buying and affordable: a level that brings something, or the next floor.
    bool AnythingAffordable() {
        const double coins = GameManager::GM->coins;
        int index;
        double price;
        if (NextFloor(index, price) && coins >= price) return true;
        const Economy::State e = Model();
        for (const Offer& offer : Offers(e))
            if (offer.gain > 0 && offer.cost <= coins) return true;
        return false;
    }

    void Measure() {
        const double t = now();
        const int floors = GameManager::GM->openFloors;
        if (floors > r.floors) {
            for (int n = r.floors + 1; n <= floors; ++n) r.floorTimes.push_back({n, t});
            r.floors = floors;
        }
        const int level = Lvl::LV->currentLvl;
        for (int n = (r.level / 10 + 1) * 10; n <= level; n += 10) r.levelTimes.push_back({n, t});
        r.level = std::max(r.level, level);
        // Waiting means a game that runs (the first choice made) with nothing to buy.
        const bool running = floors > 0 && !Active("Canvas/PanelChooseItem");
        const bool affordable = running && AnythingAffordable();
        const bool waiting = running && !affordable;
        if (waiting && waitFrom < 0) waitFrom = t;
        if (!waiting && waitFrom >= 0) EndWait(t);
        if (running && t - lastPurchaseAt > r.longestIdle) {
            r.longestIdle = t - lastPurchaseAt;
            r.longestIdleFrom = lastPurchaseAt;
        }
        // Something affordable for a game-hour of play, and nothing bought.
        if (!affordable) {
            affordableSince = -1;
        } else {
            if (affordableSince < 0) affordableSince = play();
            const double since = play() - std::max(affordableSince, lastPurchasePlay);
            const bool saving = savingUntil >= play();
            if (since > o.stallSeconds && !saving && !r.stalled)
                Stall("no purchase for " + FormatDuration(since) + " of play while something was affordable");
        }
    }
    void EndWait(double t) {
        if (t - waitFrom > r.longestWait) {
            r.longestWait = t - waitFrom;
            r.longestWaitFrom = waitFrom;
        }
        waitFrom = -1;
    }

    // One frame; a truck's payout is the rise of the coins in the frame it empties the storage.
    double delivered = 0;
    void Step() {
        GameManager& gm = *GameManager::GM;
        const double boxes = gm.amountBoxesStore, coins = gm.coins;
        s.Step(o.dt);
        GameManager& after = *GameManager::GM;
        if (boxes > 0 && after.amountBoxesStore < boxes && after.coins > coins) delivered += after.coins - coins;
    }

    double LastHourRate() const {
        if (deliveredByMinute.size() < 2) return 0;
        const double span = static_cast<double>(deliveredByMinute.size() - 1) * 60;
        return (delivered - deliveredByMinute.front()) * 3600 / span;
    }

    void Row(std::ostream& csv, double minute) {
        GameManager& gm = *GameManager::GM;
        const Lvl& lvl = *Lvl::LV;
        std::string row = Num(minute) + "," + Num(gm.coins) + "," + Num(gm.offlineEarningsOneSecond) + "," +
                          std::to_string(lvl.currentLvl) + "," + Num(lvl.currentExp) + "," + std::to_string(gm.openFloors);
        auto level = [](const std::string& key) {
            UpdateData::Update* t = UpdateData::updates.Find(key);
            return t ? t->currentUpdate : 0;
        };
        row += "," + std::to_string(level(kDeliveryKey));
        for (int i = 0; i < kFloors; ++i) row += "," + std::to_string(level("FLOOR" + std::to_string(i)));
        row += "," + Num(gm.speedBoost) + "," + Num(gm.profitBoost);
        // 1 while the booster's effect runs.
        for (const char* b : kBoosters) {
            engine::GameObject* obj = rt().scene().Find(std::string("Canvas/BoosterBar/") + b);
            auto* timer = obj ? obj->GetComponent<Boosters::Timer>() : nullptr;
            row += timer && timer->state == Boosters::Timer::State::Activated ? ",1" : ",0";
        }
        row += "," + std::to_string(Boosters::UITimeBehaviorBoost::totalSecons);
        row += "," + Num(LastHourRate()) + "," + Num(Economy::CoinsPerHour(Model())) + "," + std::to_string(r.purchases);
        row += "," + Num(std::round(play() / 60)) + "\n";
        csv << row;
    }

    // Between sessions: the game is paused, the clock moves on, the game resumes. A video
    // under way is watched to its end first, and its reward taken.
    void Away(double seconds) {
        if (videoPlacement >= 0) {
            s.sdk().activity().FinishVideo(videoPlacement, true);
            for (int n = 0; n < 10; ++n) Step();
        }
        videoPlacement = -1;
        busyUntil = -1;
        JudgeTries();
        rt().Pause(true);
        if (engine::FakeClock* clock = s.fakeClock()) clock->Advance(seconds);
        gaps += seconds;
        rt().Pause(false);
        ++r.sessions;
        // The rate is measured within a session: the hour before spans days of growth.
        deliveredByMinute.assign(1, delivered);
    }
};

Bot::Bot(Session& session, BotOptions options) : session_(session), options_(options) {}

BotReport Bot::Run(std::ostream* csv, const std::function<void(double, const BotReport&)>& progress) {
    Impl m(session_, options_);
    m.r.strategy = BotStrategyName(options_.strategy);
    // A video shown to the player is answered when the player's time for it is up.
    sdk::SimulatedActivity& sdk = session_.sdk().activity();
    // Given back as it was when the run ends: the hook points into this run.
    struct Restore {
        sdk::SimulatedActivity& sdk;
        std::string policy;
        std::function<void(int)> present;
        ~Restore() {
            sdk.policy = policy;
            sdk.presentVideo = std::move(present);
        }
    } restore{sdk, sdk.policy, sdk.presentVideo};
    if (options_.videoSeconds > 0 && sdk.policy == "complete") {
        sdk.policy = "ask";
        sdk.presentVideo = [&m](int placement) {
            m.videoPlacement = placement;
            m.presented = true;
        };
    }
    session_.Start();
    session_.Step(options_.dt);
    m.playStart = session_.runtime().time().unscaledTime;
    m.lastCoins = GameManager::GM->coins;
    m.r.sessions = 1;
    const double total = options_.hours * 3600;
    const BotSessions& sessions = options_.sessions;
    const double day = 24 * 3600;
    const double sessionLength = sessions.perDay > 0 ? sessions.minutes * 60 : kInf;
    double sessionStart = 0;
    int sessionIndex = 0;
    m.deliveredByMinute.push_back(0);
    if (csv) *csv << CsvHeader() << "\n";
    if (csv) m.Row(*csv, 0);
    double nextThink = 0, nextMinute = 60, nextRow = 60;
    while (m.now() < total) {
        if (m.now() - sessionStart >= sessionLength) {
            ++sessionIndex;
            const double next = std::floor(sessionIndex / static_cast<double>(sessions.perDay)) * day +
                                (sessionIndex % sessions.perDay) * (day / sessions.perDay);
            if (next >= total) break;
            m.Observe();
            m.Away(next - m.now());
            sessionStart = m.now();
            nextThink = m.play();
            nextRow = std::floor(m.now() / 60) * 60 + 60;
            continue;
        }
        if (m.play() >= nextThink) {
            // What the player faces before acting: right after buying, nothing is affordable.
            m.Measure();
            m.Decide();
            nextThink += options_.thinkEvery;
        }
        m.Step();
        if (m.play() >= nextMinute) {
            m.Observe();
            nextMinute += 60;
            m.deliveredByMinute.push_back(m.delivered);
            if (m.deliveredByMinute.size() > 61) m.deliveredByMinute.pop_front();
            if (progress) {
                m.r.seconds = m.now();
                progress(std::min(1.0, m.now() / total), m.r);
            }
        }
        if (m.now() >= nextRow) {
            m.Observe();
            if (csv) m.Row(*csv, std::round(m.now() / 60));
            nextRow += 60;
        }
    }
    m.Observe();
    m.Measure();
    if (m.waitFrom >= 0) m.EndWait(m.now());
    GameManager& gm = *GameManager::GM;
    m.r.seconds = m.now();
    m.r.playSeconds = m.play();
    m.r.coins = gm.coins;
    m.r.coinsEarned = m.earned;
    m.r.incomePerSecond = gm.offlineEarningsOneSecond;
    m.r.coinsPerHour = m.LastHourRate();
    m.r.modelCoinsPerHour = Economy::CoinsPerHour(m.Model());
    m.r.level = Lvl::LV->currentLvl;
    m.r.floors = gm.openFloors;
    return m.r;
}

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
    auto at = [](const std::vector<std::pair<int, double>>& list, int n) -> std::string {
        for (auto& [k, t] : list)
            if (k == n) return FormatDuration(t);
        return "-";
    };
    for (int n = 1; n <= kFloors; ++n) row("floor " + std::to_string(n), [&](const BotReport& r) { return at(r.floorTimes, n); });
    int maxLevel = 0;
    for (const BotReport& r : reports) maxLevel = std::max(maxLevel, r.level);
    for (int n = 10; n <= maxLevel; n += 10)
        row("level " + std::to_string(n), [&](const BotReport& r) { return at(r.levelTimes, n); });
    row("longest wait, nothing affordable", [](const BotReport& r) {
        return FormatDuration(r.longestWait) + " (from " + FormatDuration(r.longestWaitFrom) + ")";
    });
    row("longest time without a purchase", [](const BotReport& r) {
        return FormatDuration(r.longestIdle) + " (from " + FormatDuration(r.longestIdleFrom) + ")";
    });
    auto money = [](double v) {
        char t[32];
        std::snprintf(t, sizeof t, "%.4g", v);
        return std::string(t);
    };
    row("coins per hour at the end: the trucks' over the last hour of play (of the session)",
        [&](const BotReport& r) { return money(r.coinsPerHour); });
    row("coins per hour at the end: the model's long run", [&](const BotReport& r) { return money(r.modelCoinsPerHour); });
    row("income label at the end, per hour", [&](const BotReport& r) { return money(r.incomePerSecond * 3600); });
    row("coins earned in all (offline)", [&](const BotReport& r) { return money(r.coinsEarned) + " (" + money(r.offlineCoins) + ")"; });
    row("floors, level at the end", [](const BotReport& r) { return std::to_string(r.floors) + ", " + std::to_string(r.level); });
    row("purchases, presses, videos", [](const BotReport& r) {
        return std::to_string(r.purchases) + ", " + std::to_string(r.presses) + ", " + std::to_string(r.videos);
    });
    row("sessions, time played", [](const BotReport& r) { return std::to_string(r.sessions) + ", " + FormatDuration(r.playSeconds); });
    row("balance always finite and >= 0", [](const BotReport& r) { return std::string(r.balanceSound ? "yes" : "NO"); });
    row("stalled", [](const BotReport& r) {
        return r.stalled ? "STALLED at " + FormatDuration(r.stalledAt) + " of play: " + r.stallReason : std::string("no");
    });
    return out;
}

}  // namespace host
