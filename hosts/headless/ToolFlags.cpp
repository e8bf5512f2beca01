/*
 * Carries out the runner's side jobs: bots that play the game, and a save moved in or out as a
 * line of text. RunTools picks the job and turns exceptions into an exit status. RunBots has
 * PlayOne play each strategy on a Session of its own, either in turn in this process or in forked
 * children that send their results back through pipes. Both ways fill the same slots of runs, from
 * which the table, the CSV and the report are made. Import works on a Session it opens, while
 * export reads the store without one.
 */
#include "hosts/headless/ToolFlags.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <algorithm>
#include <functional>
#include <new>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "engine/Clock.h"
#include "engine/Store.h"
#include "game/persistence/SaveText.h"
#include "hosts/headless/Bot.h"
#include "hosts/headless/Report.h"
#include "hosts/core/Session.h"
#include "platform/PortableFiles.h"

namespace host {

namespace {

// A redirected stderr gives false, so a log file gets no carriage returns from the bar.
bool StderrIsTerminal() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// Where each strategy stands, as the progress bar shows it.
struct Progress {
    // Share of the play that is over, from 0 to 1.
    double done = 0;
    double seconds = 0;
    int floors = 0;
    int level = 0;
};

// Overwrites the current terminal line: the leading carriage return goes back to its start and no
// newline is written, so the caller ends the line once the play is over. One name gets a bar with
// details, several get a short percentage and floor count each. at needs an entry for each name,
// under the same index.
void DrawProgress(const std::vector<std::string>& names, const std::vector<Progress>& at) {
    std::string line = "\r";
    if (names.size() == 1) {
        constexpr int kWidth = 30;
        // Rounds to the nearest cell: done 0.42 gives 12.6 + 0.5, cut to 13 marks, and resize
        // fills the other 17 cells with dots. done has to stay within 0 to 1 for this.
        const int filled = static_cast<int>(at[0].done * kWidth + 0.5);
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(kWidth, '.');
        char text[160];
        std::snprintf(text, sizeof text, "%-10s [%s] %3d%%  %s  floors %d  level %d ", names[0].c_str(), bar.c_str(),
                      static_cast<int>(at[0].done * 100 + 0.5), FormatDuration(at[0].seconds).c_str(), at[0].floors,
                      at[0].level);
        line += text;
    } else {
        for (std::size_t i = 0; i < names.size(); ++i) {
            char text[80];
            std::snprintf(text, sizeof text, "%s %3d%% f%d  ", names[i].c_str(), static_cast<int>(at[i].done * 100 + 0.5),
                          at[i].floors);
            line += text;
        }
    }
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// One strategy's game, start to end.
BotRun PlayOne(const ToolFlags& t, const std::string& name, const std::string& store, bool storeGiven, std::uint64_t seed,
               const std::string& sdkAuto, const std::function<void(const Progress&)>& progress) {
    BotOptions o;
    // No failure is handled here, nor for the sessions below: AddToolFlags has already checked the
    // name against BotStrategyNames and tried the sessions text with ParseBotSessions.
    ParseBotStrategy(name, o.strategy);
    o.hours = t.hours;
    o.dt = t.botDt;
    o.videoSeconds = t.videoSeconds;
    if (!t.sessions.empty()) ParseBotSessions(t.sessions, o.sessions);
    // A bot never plays the player's own save unless told to.
    SessionOptions options{storeGiven ? store : "memory", seed, sdkAuto, false, false};
    options.achievements = t.achievements;
    Session session(options);
    for (const std::string& notice : session.TakeNotices()) std::fprintf(stderr, "zarvello-sim: %s\n", notice.c_str());
    std::ostringstream csv;
    Bot bot(session, o);
    BotRun run;
    // The callback passes on just the numbers a bar needs. PlayOne's caller decides where they go:
    // to the terminal in a serial run, into shared memory in a child.
    run.report = bot.Run(&csv, [&](double done, const BotReport& r) {
        if (progress) progress({done, r.seconds, r.floors, r.level});
    });
    run.csv = csv.str();
    return run;
}

#ifndef __EMSCRIPTEN__
// Every strategy in a process of its own, `jobs` at a time: the game's static slots are
// per runtime, but a few statics are still the process's. Each child sends its run back
// as MessagePack (doubles exact), so the report is the serial one byte for byte.
bool PlayInChildren(const ToolFlags& t, const std::string& store, bool storeGiven, std::uint64_t seed,
                    const std::string& sdkAuto, int jobs, bool bar, std::vector<BotRun>& runs, std::string& error) {
    const std::size_t n = t.bot.size();
    // The children's progress, in memory they share with the parent.
    void* shared = mmap(nullptr, sizeof(Progress) * n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = "cannot share memory with the strategies' processes";
        return false;
    }
    // Each slot starts at zero, so a strategy that has no process yet shows as 0%. Progress holds
    // plain numbers and no pointers, so it means the same in both processes. It feeds the bar
    // alone; results travel through the pipes.
    auto* progress = new (shared) Progress[n];
    // The parent's side of one process. fd is the read end of its pipe, and -1 before the start
    // and after the end; data gathers what has arrived, to be decoded once the pipe has closed.
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string data;
        bool done = false;
    };
    std::vector<Child> children(n);
    // next is the first strategy not yet started, running counts the processes not yet reaped, and
    // finished those that are. When a start or a child fails, ok turns false: no more are started,
    // but those already running are still read to their end.
    std::size_t next = 0, running = 0, finished = 0;
    bool ok = true;
    // Forks a child that plays strategy i and writes its result to a pipe. The child does not
    // return from here but leaves through _exit; the parent notes the pid and the read end.
    auto start = [&](std::size_t i) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        // The child gets a copy of stdio's buffers, so text still waiting in them could come out
        // twice, once from each process.
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (pid == 0) {
            close(fds[0]);
            nlohmann::json out;
            int code = 0;
            try {
                // Slot i belongs to this child alone, so children never overwrite each other's
                // progress.
                BotRun run = PlayOne(t, t.bot[i], store, storeGiven, seed, sdkAuto, [&](const Progress& p) { progress[i] = p; });
                out = {{"report", run.report.ToJson()}, {"csv", run.csv}};
            } catch (const std::exception& e) {
                // An exception cannot cross into the parent, so its text is sent as data and the
                // parent puts the strategy's name before it.
                out = {{"error", e.what()}};
                code = 2;
            }
            const std::vector<std::uint8_t> bytes = nlohmann::json::to_msgpack(out);
            std::size_t sent = 0;
            // write may take fewer bytes than asked, so the loop goes on from sent: if 65536 of
            // 100000 bytes went out, the next call offers the other 34464. A call interrupted by a
            // signal is tried again.
            while (sent < bytes.size()) {
                const ssize_t w = write(fds[1], bytes.data() + sent, bytes.size() - sent);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) _exit(2);
                sent += static_cast<std::size_t>(w);
            }
            close(fds[1]);
            // _exit and not exit: the child must not run exit handlers or flush buffers it
            // inherited from the parent.
            _exit(code);
        }
        // The parent gives up its write end at once. While a copy stayed open here or in a child
        // forked later, read would not report the end of the data.
        close(fds[1]);
        children[i].pid = pid;
        children[i].fd = fds[0];
        ++running;
        return true;
    };
    while (finished < n) {
        // Fills the free places: with 4 jobs and 6 strategies the first pass starts 4, and each
        // one that ends makes room for the next.
        while (ok && next < n && running < static_cast<std::size_t>(jobs)) {
            if (!start(next)) {
                error = "cannot start a process for " + t.bot[next];
                ok = false;
                break;
            }
            ++next;
        }
        // Reached when a start has failed and no child is left; finished could then never come up
        // to n.
        if (running == 0) break;
        // poll gets the open pipes packed together, and which leads back to the child: if child 0
        // has ended while 1 and 2 play, fds[0] belongs to child 1.
        std::vector<pollfd> fds;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < n; ++i)
            if (children[i].fd >= 0) {
                fds.push_back({children[i].fd, POLLIN, 0});
                which.push_back(i);
            }
        // Waits 200 ms at most, so the bar keeps moving although the children send nothing until
        // their game is over. A signal that cuts the wait short is no error.
        if (poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) {
            error = "cannot wait for the strategies' processes";
            ok = false;
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            // A hang-up counts as well: a child that died without writing must still be read to
            // its end and reaped.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = children[which[k]];
            char buffer[65536];
            const ssize_t got = read(c.fd, buffer, sizeof buffer);
            if (got > 0) {
                c.data.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            close(c.fd);
            c.fd = -1;
            int status = 0;
            // The wait comes after the pipe's end on purpose. A child with more to send than a
            // pipe holds blocks in write until the parent reads, so waiting for it first would
            // stop both.
            waitpid(c.pid, &status, 0);
            --running;
            ++finished;
            c.done = true;
            const std::string& name = t.bot[which[k]];
            // Parsed without exceptions: an empty or cut-off message comes back as discarded, so a
            // crashed child is reported below and the other children are still collected.
            nlohmann::json in = nlohmann::json::from_msgpack(c.data, true, false);
            if (in.is_discarded() || !in.is_object()) {
                // The first failure keeps its message; a child that fails later does not replace
                // it.
                if (ok) error = "the process of " + name + " ended without its run" +
                                (WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : "");
                ok = false;
            } else if (in.contains("error")) {
                if (ok) error = name + ": " + in["error"].get<std::string>();
                ok = false;
            } else {
                // Stored under the strategy's index and not in order of finishing, so the reports
                // follow the order given to --bot.
                runs[which[k]].report = BotReport::FromJson(in.at("report"));
                runs[which[k]].csv = in.at("csv").get<std::string>();
            }
        }
        if (bar) DrawProgress(t.bot, std::vector<Progress>(progress, progress + n));
    }
    munmap(shared, sizeof(Progress) * n);
    return ok;
}
#endif

// Plays the strategies, prints the balance table and writes the files asked for. The verdict comes
// last, so a run that ends with 1 for a bad balance or a stall still leaves its CSV and report to
// look at.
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
    std::vector<BotRun> runs(t.bot.size());
    // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1. With --jobs 0,
    // 8 cores and 3 strategies this gives 8, and the next line makes it 3. A single strategy gives
    // 1 and is played in this process.
    int jobs = t.jobs > 0 ? t.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    jobs = std::min<int>(jobs, static_cast<int>(t.bot.size()));
#ifdef __EMSCRIPTEN__
    jobs = 1;
#endif
    if (jobs > 1) {
#ifndef __EMSCRIPTEN__
        std::string error;
        const bool ok = PlayInChildren(t, store, storeGiven, seed, sdkAuto, jobs, bar, runs, error);
        if (bar) std::fprintf(stderr, "\n");
        if (!ok) {
            std::fprintf(stderr, "zarvello-sim: %s\n", error.c_str());
            return 2;
        }
#endif
    } else {
        for (std::size_t i = 0; i < t.bot.size(); ++i) {
            std::vector<Progress> at(1);
            runs[i] = PlayOne(t, t.bot[i], store, storeGiven, seed, sdkAuto, [&](const Progress& p) {
                at[0] = p;
                // One name per call, so each strategy gets the wide bar, on a line of its own.
                if (bar) DrawProgress({t.bot[i]}, at);
            });
            if (bar) std::fprintf(stderr, "\n");
        }
    }
    bool sound = true;
    for (const BotRun& run : runs) sound = sound && run.report.balanceSound;
    if (!t.csv.empty()) {
        std::ofstream f(t.csv, std::ios::binary);
        // The front run is the only one here, since --csv with several strategies was turned away
        // above.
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
    int code = 0;
    if (!sound) {
        std::fprintf(stderr, "zarvello-sim: a balance went negative or not finite\n");
        code = 1;
    }
    for (const BotReport& r : reports)
        if (r.stalled) {
            std::fprintf(stderr, "zarvello-sim: %s stalled at %s of play: %s\n", r.strategy.c_str(),
                         FormatDuration(r.stalledAt).c_str(), r.stallReason.c_str());
            code = 1;
        }
    return code;
}

// The argument itself when it looks like a save line, else the file it names.
bool ReadImportArgument(const std::string& arg, std::string& line, std::string& error) {
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    if (arg.rfind("ZV.", 0) == 0) {
        line = arg;
        return true;
    }
    std::error_code ec;
    // With an error code a missing path gives false and does not throw; a folder is refused too.
    // The message shortens a long argument: 60 characters show as the first 40 and three dots.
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

// Replaces the store's save by the given line. The order protects the old save: read the argument,
// open the session, test the line, write the backup, and change the store last. A bad line returns
// 1; an unreadable argument, a damaged save or a failed backup returns 2.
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
    // An empty spec means the default save, whose real path is needed to name the backup beside
    // it.
    const std::string path = storeSpec.empty() ? Session::DefaultStorePath() : storeSpec;
    // A store in memory has no path to put a backup beside, and an empty one has nothing to keep.
    if (storeSpec != "memory" && !session.store().Entries().empty()) {
        std::string backup = path + ".before-import.txt";
        // Takes the first free name, so an earlier backup is kept: for save.db that is
        // save.db.before-import.txt, then save.db.before-import-2.txt, then -3.
        for (int n = 2; std::filesystem::exists(backup); ++n) backup = path + ".before-import-" + std::to_string(n) + ".txt";
        // Whole or not at all: a kill leaves no half a line under the backup's name.
        std::string why;
        if (!platform::StoreFiles().WriteWhole(backup, savetext::Export(session.store()) + "\n", why)) {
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
        // With replace, bytes that are not valid UTF-8 become the replacement character; the
        // default handler would throw.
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

// A look at the save: nothing is written and no file is made, so a running game's save
// exports too (its last landed state).
int ExportSave(const std::string& storeSpec) {
    std::string error;
    bool damaged = false, missing = false;
    // The damaged flag sets a save that cannot be read apart from other failures, as it gets
    // advice of its own.
    auto store = Session::ReadStore(storeSpec, error, &damaged, &missing);
    if (!store && damaged) {
        std::fprintf(stderr, "zarvello-sim: --export: the save is damaged (%s); it stays as it is, and --reset starts a new game keeping it aside\n",
                     error.c_str());
        return 1;
    }
    if (!store) {
        std::fprintf(stderr, "zarvello-sim: --export: %s\n", error.c_str());
        return 1;
    }
    // An empty store is a failure too, so the caller learns from the status that stdout holds no
    // save line.
    if (store->Entries().empty()) {
        std::fprintf(stderr, "zarvello-sim: --export: the store holds no save\n");
        return 1;
    }
    std::printf("%s\n", savetext::Export(*store).c_str());
    return 0;
}

}  // namespace

// To be called when ToolFlags::Wanted is true: export is what remains when neither a bot nor an
// import was asked for, and is not tested itself. AddToolFlags keeps the three from being
// combined.
int RunTools(const ToolFlags& t, const std::string& store, bool storeGiven, std::uint64_t seed, const std::string& sdkAuto,
             const std::string& dumpFile) {
    try {
        if (!t.bot.empty()) return RunBots(t, store, storeGiven, seed, sdkAuto);
        if (!t.importSave.empty()) return Import(t, store, seed, sdkAuto, dumpFile);
        return ExportSave(store);
    } catch (const SaveInUse& e) {
        // Handlers are tried in order, so a save in use ends with 1 here before the general
        // handler could make it 2.
        std::fprintf(stderr, "zarvello-sim: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvello-sim: %s\n", e.what());
        return 2;
    }
}

}  // namespace host
