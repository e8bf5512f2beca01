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
//   saver   buys the next floor first; upgrades only with what is left over its price
//   greedy  the next floor when affordable, then MAX on every affordable track, best
//           value per coin first
//   video   as greedy, but takes every video the SDK grants: floors for a third, the
//           choice's locked offers, doubled bonuses and offline earnings
enum class BotStrategy { Saver, Greedy, Video };

bool ParseBotStrategy(const std::string& name, BotStrategy& out);
const char* BotStrategyName(BotStrategy s);

struct BotOptions {
    BotStrategy strategy = BotStrategy::Saver;
    double hours = 1;
    // The game's frame time; larger frames play a day faster at a little less detail.
    float dt = 1.f / 20;
    // Seconds of game time between two decisions.
    double thinkEvery = 1;
};

// What a run measured: the balance report.
struct BotReport {
    std::string strategy;
    double seconds = 0;                                // game time played
    std::vector<std::pair<int, double>> floorTimes;    // open floors -> first time reached
    std::vector<std::pair<int, double>> levelTimes;    // 10, 20, ... -> first time reached
    double longestWait = 0;       // longest stretch with nothing affordable, seconds
    double longestWaitFrom = 0;   // where it began
    double coinsPerHour = 0;      // coins earned over the last game hour (or the run, if shorter, per hour)
    double coinsEarned = 0;       // in all
    double coins = 0;             // at the end
    double incomePerSecond = 0;   // at the end
    int floors = 0;
    int level = 0;
    int presses = 0;
    int videos = 0;
    // Every balance the bot saw was finite and not negative.
    bool balanceSound = true;
    nlohmann::json ToJson() const;
};

class Bot {
public:
    Bot(Session& session, BotOptions options);
    // Plays from the session's current state (a new game on an empty store) for the
    // options' hours. Writes one CSV row a game minute to `csv` (with a header first);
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
// Game seconds as "1h 02m 03s".
std::string FormatDuration(double seconds);

}  // namespace host
