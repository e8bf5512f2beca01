#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "hosts/headless/Bot.h"

namespace host {

// The runner's tools beside scenario scripts: the player bot and its report, and the
// save's export and import as one line of text.
struct ToolFlags {
    std::vector<std::string> bot;
    double hours = 1;
    float botDt = 1.f / 20;
    std::string sessions;   // "NxM": N sessions of M minutes a day
    double videoSeconds = 30;
    // Strategies played at once, each in a process of its own; 0: all, up to the cores.
    int jobs = 0;
    std::string csv;
    std::string report;
    bool exportSave = false;
    std::string importSave;
    bool progress = true;
    bool achievements = true;
    bool Wanted() const { return !bot.empty() || exportSave || !importSave.empty(); }
};

inline void AddToolFlags(CLI::App& app, ToolFlags& t) {
    app.add_option("--bot", t.bot,
                   "Let a bot play a new game through the buttons: saver, greedy, video, smart or smartvideo "
                   "(fidget and idle are planted faults for the stall check); several, comma-separated, each "
                   "play their own game, at the same time")
        ->delimiter(',')
        ->check(CLI::IsMember(BotStrategyNames()));
    app.add_option("--hours", t.hours, "The player's hours the bot plays, the time between sessions included")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--bot-dt", t.botDt, "The bot's frame time in seconds")->check(CLI::Range(0.001f, 0.25f))->capture_default_str();
    app.add_option("--sessions", t.sessions,
                   "Play as a casual player: N sessions of M minutes a day (e.g. 5x7), the game paused between them")
        ->check(CLI::Validator(
            [](std::string& v) {
                BotSessions parsed;
                return ParseBotSessions(v, parsed) ? std::string()
                                                   : "'" + v + "' is not N sessions of M minutes a day (NxM, e.g. 5x7)";
            },
            "NxM"));
    app.add_option("--video-seconds", t.videoSeconds,
                   "The player's seconds a video takes; the bot does nothing meanwhile (0: the SDK answers at once)")
        ->check(CLI::Range(0.0, 600.0))
        ->capture_default_str();
    app.add_option("--jobs", t.jobs, "Strategies played at once (0: all, up to the processor's cores)")
        ->check(CLI::Range(0, 64))
        ->capture_default_str();
    app.add_option("--csv", t.csv, "The bot's state once a game minute, as CSV (one strategy)");
    app.add_option("--report", t.report, "Folder for the balance report: CSV per strategy, charts (PNG, SVG) and index.html");
    app.add_flag("!--no-progress", t.progress, "No progress bar, even on a terminal");
    app.add_flag("!--no-achievements", t.achievements,
                 "Play with no achievement earned or shown (the economy is the same either way)");
    app.add_flag("--export", t.exportSave, "Print the save as one line of text");
    app.add_option("--import", t.importSave,
                   "Replace the save by a line of text (given, or in a file); the old save is kept as a backup");
    app.get_option("--export")->excludes("--bot");
    app.get_option("--import")->excludes("--bot")->excludes("--export");
}

// Exit status: 0 done, 1 a check failed (a bad import line, an unsound balance, a
// stalled strategy), 2 an error.
int RunTools(const ToolFlags& t, const std::string& store, bool storeGiven, std::uint64_t seed,
             const std::string& sdkAuto, const std::string& dumpFile);

}  // namespace host
