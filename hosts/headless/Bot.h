#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

class Session;

// A player that plays the game through its buttons only: it reads the state to decide,
// and acts by presses on objects of the scene, as a finger would.
//   saver       buys the next floor first, saving for it once it is within half an
//               hour at the present rate; until then it upgrades a level at a time
//   greedy      the next floor when affordable, then MAX on every affordable track that
//               brings something, best gain per coin first
//   video       as greedy, but takes every video the SDK grants: floors for a third, the
//               choice's locked offers, doubled bonuses, boosters, the time boost
//   smart       buys what pays back soonest, floors included, counting the time to
//               afford it: saves for it when that is sooner, within 12 hours of play
//   smartvideo  as smart, and takes the videos that bring coins (floors for a third,
//               doubled bonuses, the production and profit boosters, the winged box)
//   fidget      a planted fault for the stall check: opens and closes a panel forever
//   idle        a planted fault for the stall check: after the first floor, nothing
// What a track brings is the economy model's (game/upgrades/EconomyModel.h), from what
// deliveries pay: a delivery level brings nothing.
enum class BotStrategy { Saver, Greedy, Video, Smart, SmartVideo, Fidget, Idle };

bool ParseBotStrategy(const std::string& name, BotStrategy& out);
const char* BotStrategyName(BotStrategy s);
// The names a command line may give, the planted faults included.
std::vector<std::string> BotStrategyNames();

// Casual play: `perDay` sessions of `minutes` a day, evenly spread over the day; none
// (perDay 0) is one long session.
struct BotSessions {
    int perDay = 0;
    double minutes = 0;
};
// "NxM", e.g. "5x7"; false for anything else.
bool ParseBotSessions(const std::string& text, BotSessions& out);

struct BotOptions {
    BotStrategy strategy = BotStrategy::Saver;
    // The player's hours, the time between sessions included.
    double hours = 1;
    // The game's frame time; larger frames play a day faster at a little less detail.
    float dt = 1.f / 20;
    // Seconds of the player's time between two decisions.
    double thinkEvery = 1;
    // Seconds of the player's time a video takes, during which the game runs on and the
    // bot does nothing; 0 lets the SDK answer at once.
    double videoSeconds = 30;
    BotSessions sessions;
    // Seconds of play without a purchase while one is affordable that count as stalled,
    // unless the bot saves for something the model puts within reach by then.
    double stallSeconds = 3600;
    // Decisions in a row that press and change nothing that count as stalled.
    int futileDecisions = 60;
};

// What a run measured: the balance report. Times are the player's, gaps between
// sessions included, except where "play" says so.
struct BotReport {
    std::string strategy;
    double seconds = 0;                                // the player's time
    double playSeconds = 0;                            // of it in the game
    std::vector<std::pair<int, double>> floorTimes;    // open floors -> first time reached
    std::vector<std::pair<int, double>> levelTimes;    // 10, 20, ... -> first time reached
    double longestWait = 0;       // longest stretch with nothing worth buying affordable
    double longestWaitFrom = 0;   // where it began
    double longestIdle = 0;       // longest stretch without a purchase
    double longestIdleFrom = 0;
    double coinsPerHour = 0;      // what the trucks paid over the last hour of play of the last session (or less), per hour
    double modelCoinsPerHour = 0; // what the economy model says the floors pay at the end
    double coinsEarned = 0;       // in all
    double offlineCoins = 0;      // of them taken from the offline-earnings panel
    double coins = 0;             // at the end
    double incomePerSecond = 0;   // the income label's figure at the end
    int floors = 0;
    int level = 0;
    int presses = 0;
    int purchases = 0;  // levels and floors bought
    int videos = 0;
    int sessions = 0;
    // Every balance the bot saw was finite and not negative.
    bool balanceSound = true;
    // The bot stopped getting anywhere: why, and from when (play seconds).
    bool stalled = false;
    std::string stallReason;
    double stalledAt = 0;
    nlohmann::json ToJson() const;
    static BotReport FromJson(const nlohmann::json& j);
};

class Bot {
public:
    Bot(Session& session, BotOptions options);
    // Plays from the session's current state (a new game on an empty store) for the
    // options' hours. Writes one CSV row a minute of play to `csv` (with a header first);
    // `progress` gets the fraction done now and then.
    BotReport Run(std::ostream* csv, const std::function<void(double, const BotReport&)>& progress = {});

    static std::string CsvHeader();

private:
    struct Impl;
    Session& session_;
    BotOptions options_;
};

// The balance table of several runs, as Markdown.
std::string BalanceTable(const std::vector<BotReport>& reports);
// Seconds as "1h 02m 03s".
std::string FormatDuration(double seconds);

}  // namespace host
