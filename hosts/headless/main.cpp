// zarvello-sim: the game without a window. Runs scenario scripts or a short demo and
// dumps the whole state as JSON.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "hosts/core/Script.h"
#include "hosts/core/CliChecks.h"
#include "hosts/core/Session.h"
#include "hosts/headless/ToolFlags.h"

// Reads the command line and then goes one of two ways: to RunTools for a bot, an import or an
// export, or through a Session of its own that runs a script or plain frames and can dump the
// state. A normal end gives the script's status, or 0 without a script.
int main(int argc, char** argv) {
    CLI::App app{"zarvello-sim: runs Zarvello headless, with fixed frames, a fake clock and a\n"
                 "simulated SDK; executes scenario scripts and dumps the state as JSON."};
    app.set_version_flag("--version", std::string("zarvello-sim ") + ZV_VERSION);
    // An empty store stands for the user's own save. Whether --store was given is therefore asked
    // of app.count, which matters to the bots: without it they play in memory.
    std::string script, dumpFile, store, sdkAuto = "complete";
    std::uint64_t seed = 1;
    double runSeconds = 10;
    bool verbose = false, reset = false;
    app.add_option("--script", script, "Scenario script to run (see docs/runner.md for its commands)")->check(CLI::ExistingFile);
    app.add_option("--dump", dumpFile, "Write the final state as JSON to this file ('-' for standard output)");
    app.add_option("--seed", seed, "Seed of the game's random numbers")->check(host::kWholeNumber)->capture_default_str();
    app.add_option("--store", store, "'memory', or the path of a save database (default: the user's save, " +
                                           host::Session::DefaultStorePath() + ")");
    app.add_option("--sdk-auto", sdkAuto, "How the simulated SDK answers videos: complete, close, fail or none")
        ->check(CLI::IsMember({"complete", "close", "fail", "none"}))
        ->capture_default_str();
    app.add_option("--run", runSeconds, "Without a script: seconds of play to simulate")
        ->check(host::Amount(0, host::kMaxRunSeconds))
        ->capture_default_str();
    app.add_flag("--reset", reset, "Start a new game; the old save, damaged or not, is first moved aside (kept beside it)");
    app.add_flag("-v,--verbose", verbose, "Print the game's log lines to standard error");
    host::ToolFlags tools;
    host::AddToolFlags(app, tools);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Success is itself a kind of ParseError, so it has to be caught first; app.exit prints
        // the text asked for and gives 0.
        return app.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        // One line; --help is where the rest is.
        std::fprintf(stderr, "zarvello-sim: %s\n", e.what());
        return 2;  // the usual status for a bad command line
    }

    // The bot, export and import are tools of their own, not a game run.
    if (tools.Wanted()) return host::RunTools(tools, store, app.count("--store") > 0, seed, sdkAuto, dumpFile);

    // Parsed before the Session exists, so a mistake in the script ends the run with its line
    // number and without opening the save.
    std::vector<host::ScriptLine> lines;
    if (!script.empty()) {
        std::ifstream in(script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        host::ScriptError err;
        auto parsed = host::ParseScript(text.str(), err);
        if (!parsed) {
            std::fprintf(stderr, "%s:%d: %s\n", script.c_str(), err.line, err.message.c_str());
            return 2;
        }
        lines = std::move(*parsed);
    }

    try {
        host::SessionOptions options{store, seed, sdkAuto, false, reset};
        // Registered among the tool flags, but plain runs and scripts obey it as well.
        options.achievements = tools.achievements;
        host::Session session(options);
        session.verbose = verbose;
        for (const std::string& notice : session.TakeNotices()) std::fprintf(stderr, "zarvello-sim: %s\n", notice.c_str());
        int code = 0;
        if (!script.empty()) {
            host::ScriptRunner runner(session);
            // The status is held until the dump is written, so a script that fails can still leave
            // its final state to look at.
            code = runner.Run(lines, script);
        } else {
            session.Start();
            // A part of a frame is dropped: the default 10 seconds give 600 frames, and 0.99
            // seconds give 59.4, cut to 59. The fixed step keeps the frame time free of the
            // machine's speed.
            int frames = static_cast<int>(runSeconds * 60);
            for (int i = 0; i < frames; ++i) session.Step(1.f / 60);
            // A plain run with no --dump prints its state to stdout; after a script nothing is
            // dumped unless asked for.
            if (dumpFile.empty()) dumpFile = "-";
        }
        if (!dumpFile.empty()) {
            // Bytes that are not valid UTF-8 become the replacement character, where dump's
            // default would throw and lose the whole output.
            std::string text = session.Dump().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
            if (dumpFile == "-") {
                std::fwrite(text.data(), 1, text.size(), stdout);
            } else {
                std::ofstream f(dumpFile, std::ios::binary);
                f << text;
                if (!f) {
                    std::fprintf(stderr, "zarvello-sim: cannot write %s\n", dumpFile.c_str());
                    return 2;
                }
            }
        }
        return code;
    } catch (const host::SaveInUse& e) {
        // Another game holds the save: nothing was changed.
        std::fprintf(stderr, "zarvello-sim: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvello-sim: %s\n", e.what());
        return 2;
    }
}
