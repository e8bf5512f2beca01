#include "hosts/headless/ToolFlags.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "engine/Clock.h"
#include "engine/Store.h"
#include "game/persistence/SaveText.h"
#include "hosts/headless/Bot.h"
#include "hosts/headless/Report.h"
#include "hosts/core/Session.h"

namespace host {

namespace {

bool StderrIsTerminal() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

void DrawProgress(const std::string& strategy, double done, const BotReport& r) {
    constexpr int kWidth = 30;
    const int filled = static_cast<int>(done * kWidth + 0.5);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    std::fprintf(stderr, "\r%-6s [%s] %3d%%  %s  floors %d  level %d ", strategy.c_str(), bar.c_str(),
                 static_cast<int>(done * 100 + 0.5), FormatDuration(r.seconds).c_str(), r.floors, r.level);
    std::fflush(stderr);
}

int RunBots(const ToolFlags& t, const std::string& store, bool storeGiven, std::uint64_t seed, const std::string& sdkAuto) {
    if (t.bot.size() > 1 && storeGiven && store != "memory") {
        std::fprintf(stderr, "zarvello-sim: several strategies play on a store in memory each; leave --store out\n");
        return 2;
    }
    if (!t.csv.empty() && t.bot.size() > 1) {
        std::fprintf(stderr, "zarvello-sim: --csv takes one strategy; --report writes one CSV per strategy\n");
        return 2;
    }
    const bool bar = t.progress && StderrIsTerminal();
    std::vector<BotRun> runs;
    bool sound = true;
    for (const std::string& name : t.bot) {
        BotOptions o;
        ParseBotStrategy(name, o.strategy);
        o.hours = t.hours;
        o.dt = t.botDt;
        // A bot never plays the player's own save unless told to.
        SessionOptions options{storeGiven ? store : "memory", seed, sdkAuto, false, false};
        options.achievements = t.achievements;
        Session session(options);
        for (const std::string& notice : session.TakeNotices()) std::fprintf(stderr, "zarvello-sim: %s\n", notice.c_str());
        std::ostringstream csv;
        Bot bot(session, o);
        BotRun run;
        run.report = bot.Run(&csv, [&](double done, const BotReport& r) {
            if (bar) DrawProgress(name, done, r);
        });
        if (bar) std::fprintf(stderr, "\n");
        run.csv = csv.str();
        sound = sound && run.report.balanceSound;
        runs.push_back(std::move(run));
    }
    if (!t.csv.empty()) {
        std::ofstream f(t.csv, std::ios::binary);
        f << runs.front().csv;
        if (!f) {
            std::fprintf(stderr, "zarvello-sim: cannot write %s\n", t.csv.c_str());
            return 2;
        }
    }
    std::vector<BotReport> reports;
    for (const BotRun& r : runs) reports.push_back(r.report);
    std::fputs(BalanceTable(reports).c_str(), stdout);
    if (!t.report.empty()) {
        std::string error;
        if (!WriteReport(t.report, runs, error)) {
            std::fprintf(stderr, "zarvello-sim: %s\n", error.c_str());
            return 2;
        }
        std::fprintf(stderr, "zarvello-sim: report in %s\n", (std::filesystem::path(t.report) / "index.html").c_str());
    }
    if (!sound) {
        std::fprintf(stderr, "zarvello-sim: a balance went negative or not finite\n");
        return 1;
    }
    return 0;
}

// The argument itself when it looks like a save line, else the file it names.
bool ReadImportArgument(const std::string& arg, std::string& line, std::string& error) {
    if (arg.rfind("ZV.", 0) == 0) {
        line = arg;
        return true;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(arg, ec)) {
        error = "'" + (arg.size() > 40 ? arg.substr(0, 40) + "..." : arg) + "' is neither a save line nor a file";
        return false;
    }
    std::ifstream in(arg, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    line = text.str();
    return true;
}

int Import(const ToolFlags& t, const std::string& storeSpec, std::uint64_t seed, const std::string& sdkAuto,
           const std::string& dumpFile) {
    std::string line, error;
    if (!ReadImportArgument(t.importSave, line, error)) {
        std::fprintf(stderr, "zarvello-sim: --import: %s\n", error.c_str());
        return 2;
    }
    Session session({storeSpec, seed, sdkAuto, false, false});
    if (session.damagedSave()) {
        std::fprintf(stderr, "zarvello-sim: --import: the save cannot be read; start a new game first (--reset)\n");
        return 2;
    }
    // Checked before the backup, so a bad line leaves no file behind either.
    if (!savetext::Decode(line, error)) {
        std::fprintf(stderr, "zarvello-sim: --import: %s; the save is unchanged\n", error.c_str());
        return 1;
    }
    const std::string path = storeSpec.empty() ? Session::DefaultStorePath() : storeSpec;
    if (storeSpec != "memory" && !session.store().Entries().empty()) {
        std::string backup = path + ".before-import.txt";
        for (int n = 2; std::filesystem::exists(backup); ++n) backup = path + ".before-import-" + std::to_string(n) + ".txt";
        std::ofstream f(backup, std::ios::binary);
        f << savetext::Export(session.store()) << "\n";
        if (!f) {
            std::fprintf(stderr, "zarvello-sim: --import: cannot write the backup %s; the save is unchanged\n", backup.c_str());
            return 2;
        }
        std::fprintf(stderr, "zarvello-sim: the old save is kept as %s\n", backup.c_str());
    }
    if (!savetext::Import(session.store(), line, error)) {
        std::fprintf(stderr, "zarvello-sim: --import: %s; the save is unchanged\n", error.c_str());
        return 1;
    }
    if (!dumpFile.empty()) {
        // The game as it starts on the imported save, before its first frame.
        session.Start();
        const std::string text = session.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        if (dumpFile == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
        } else {
            std::ofstream f(dumpFile, std::ios::binary);
            f << text;
        }
    }
    return 0;
}

}  // namespace

int RunTools(const ToolFlags& t, const std::string& store, bool storeGiven, std::uint64_t seed, const std::string& sdkAuto,
             const std::string& dumpFile) {
    try {
        if (!t.bot.empty()) return RunBots(t, store, storeGiven, seed, sdkAuto);
        if (!t.importSave.empty()) return Import(t, store, seed, sdkAuto, dumpFile);
        Session session({store, seed, sdkAuto, false, false});
        if (session.store().Entries().empty()) {
            std::fprintf(stderr, "zarvello-sim: --export: the store holds no save\n");
            return 1;
        }
        std::printf("%s\n", savetext::Export(session.store()).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvello-sim: %s\n", e.what());
        return 2;
    }
}

}  // namespace host
