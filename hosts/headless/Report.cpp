/*
 * Turns finished bot runs into a report folder: one CSV per run, a Markdown and a JSON summary, a
 * gnuplot script and an HTML page, and then has gnuplot draw the charts. WriteReport drives it,
 * taking the script from ChartScript and the page from IndexPage. The strategy name ties the
 * pieces together: it names the CSV file, is a word in the script's list and a link in the page.
 * So it must be a single word, and two runs of one strategy would share a file.
 */
#include "hosts/headless/Report.h"

#include <filesystem>
#include <fstream>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program; it passes our environment on to gnuplot.
extern char** environ;
#endif

namespace host {

namespace {

// Every strategy's CSV file as a gnuplot word list.
std::string Files(const std::vector<BotRun>& runs) {
    std::string out;
    // Runs of saver and greedy give "saver greedy"; the plot lines append ".csv" themselves.
    for (const BotRun& r : runs) out += (out.empty() ? "" : " ") + r.report.strategy;
    return out;
}

// A column of the CSV for gnuplot; zero (the coins right after a purchase) has no place
// on a log scale.
std::string Column(int column, bool logScale) {
    // Column 3 on a log scale gives "($3 > 0 ? $3 : NaN)"; gnuplot skips a NaN point.
    const std::string c = "$" + std::to_string(column);
    return logScale ? "(" + c + " > 0 ? " + c + " : NaN)" : "(" + c + ")";
}

// One chart, PNG and SVG, over the player's hours of every run: `plot` is its plot line.
std::string Chart(const std::string& name, const std::string& title, const std::string& ylabel, bool logScale,
                  const std::string& plot, const std::string& key = "top left") {
    std::string body;
    body += "set title '" + title + "'\n";
    body += "set key " + key + "\n";
    body += "set ylabel '" + ylabel + "'\n";
    // Both cases set the scale and the format outright, because gnuplot keeps settings from one
    // chart to the next in the same script.
    body += logScale ? "set logscale y\nset format y '10^{%T}'\n" : "unset logscale y\nset format y '%g'\n";
    std::string out;
    // The same body and plot go out twice, so the PNG and the SVG cannot differ in content.
    out += "set terminal pngcairo size 900,540 font 'sans,11'\nset output '" + name + ".png'\n" + body + plot;
    out += "set terminal svg size 900,540 dynamic font 'sans,11'\nset output '" + name + ".svg'\n" + body + plot;
    return out;
}

// Column `y` of every run, one line each.
std::string Chart(const std::string& name, const std::string& title, const std::string& ylabel, int column, bool logScale,
                  const std::string& style = "lines", const std::string& key = "top left") {
    // The first CSV column is divided by 60 to reach the hours of the x axis: 90 draws at 1.5.
    return Chart(name, title, ylabel, logScale,
                 "plot for [s in strategies] s.'.csv' using ($1/60):" + Column(column, logScale) + " with " + style +
                     " lw 2 title s\n",
                 key);
}

// The CSV's columns the charts read.
constexpr int kIncomeColumn = 3, kLevelColumn = 4, kFloorsColumn = 6, kCoinsPerHourColumn = 34;

}  // namespace

// File names in the script are relative, so it must run inside the report folder. The rate chart
// brings the per-second income to hours with * 3600: 2 coins per second draws at 7200.
std::string ChartScript(const std::vector<BotRun>& runs) {
    std::string out =
        "# Draws the bot's runs; made by zarvello-sim --report.\n"
        "set datafile separator ','\n"
        "set grid\n"
        "set xlabel \"the player's hours (between sessions included)\"\n"
        "strategies = '" + Files(runs) + "'\n";
    // Floors climb from the bottom left: the key goes where they are not.
    out += Chart("floors", "Open floors", "floors", kFloorsColumn, false, "steps", "bottom right");
    out += Chart("coins", "Coins", "coins", 2, true);
    out += Chart("income", "Income per second (the label)", "coins per second", kIncomeColumn, true);
    // Each strategy's colour for both of its lines.
    out += Chart("rate", "Coins per hour: what the trucks paid (the last hour of play in the session), the income label dashed",
                 "coins per hour", true,
                 "plot for [i=1:words(strategies)] word(strategies, i).'.csv' using ($1/60):" +
                     Column(kCoinsPerHourColumn, true) + " with lines lw 2 lc i title word(strategies, i), " +
                     "for [i=1:words(strategies)] word(strategies, i).'.csv' using ($1/60):(($" +
                     std::to_string(kIncomeColumn) + ") > 0 ? $" + std::to_string(kIncomeColumn) +
                     " * 3600 : NaN) with lines lw 1 dt 2 lc i notitle\n");
    out += Chart("level", "Player level", "level", kLevelColumn, false);
    return out;
}

std::string IndexPage(const std::vector<BotRun>& runs) {
    std::string out =
        "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Zarvello balance report</title>\n"
        "<style>body{font-family:sans-serif;margin:2em;max-width:1000px}img{max-width:100%}"
        "table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:2px 8px;text-align:right}"
        "td:first-child{text-align:left}</style></head><body>\n<h1>Balance report</h1>\n<p>Strategies:";
    for (const BotRun& r : runs)
        out += " <a href=\"" + r.report.strategy + ".csv\">" + r.report.strategy + "</a> (" + FormatDuration(r.report.seconds) + ")";
    out += "</p>\n";
    // These names must match those ChartScript gives its charts, which become the image file
    // names. The page shows the PNG and links to the SVG.
    for (const char* chart : {"floors", "coins", "income", "rate", "level"})
        out += "<p><a href=\"" + std::string(chart) + ".svg\"><img src=\"" + chart + ".png\" alt=\"" + chart + "\"></a></p>\n";
    // The balance table, Markdown turned into rows.
    std::vector<BotReport> reports;
    for (const BotRun& r : runs) reports.push_back(r.report);
    const std::string table = BalanceTable(reports);
    out += "<table>\n";
    std::size_t pos = 0;
    for (int line = 0; pos < table.size(); ++line) {
        std::size_t end = table.find('\n', pos);
        // A last line without a newline still counts as a row.
        if (end == std::string::npos) end = table.size();
        const std::string row = table.substr(pos, end - pos);
        pos = end + 1;
        if (line == 1) continue;  // the Markdown rule
        const char* cell = line == 0 ? "th" : "td";
        out += "<tr>";
        // Starts past the leading bar. "| a | 1 |" yields the cells "a" and "1", and the closing
        // bar ends the loop.
        std::size_t c = 1;
        while (c < row.size()) {
            std::size_t next = row.find('|', c);
            // Text after the last bar is no cell and is dropped.
            if (next == std::string::npos) break;
            std::string text = row.substr(c, next - c);
            while (!text.empty() && text.front() == ' ') text.erase(0, 1);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            out += std::string("<") + cell + ">" + text + "</" + cell + ">";
            c = next + 1;
        }
        out += "</tr>\n";
    }
    out += "</table>\n</body></html>\n";
    return out;
}

// Everything is on disk before gnuplot starts, so a failure there still leaves the data and the
// script to draw by hand.
bool WriteReport(const std::string& dir, const std::vector<BotRun>& runs, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code the call reports failure without throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder " + dir + ": " + ec.message();
        return false;
    }
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream f(fs::path(dir) / name, std::ios::binary);
        f << text;
        // A file that failed to open is caught here too, since writing to it leaves the stream
        // failed.
        if (!f) error = "cannot write " + (fs::path(dir) / name).string();
        return static_cast<bool>(f);
    };
    std::vector<BotReport> reports;
    nlohmann::json all = nlohmann::json::array();
    for (const BotRun& r : runs) {
        if (!write(r.report.strategy + ".csv", r.csv)) return false;
        reports.push_back(r.report);
        all.push_back(r.report.ToJson());
    }
    // The chain stops at the first failure, so the message names that file.
    if (!write("report.md", BalanceTable(reports)) || !write("report.json", all.dump(2) + "\n") ||
        !write("charts.gp", ChartScript(runs)) || !write("index.html", IndexPage(runs)))
        return false;
#ifdef __EMSCRIPTEN__
    error = "this build cannot run gnuplot; the CSV files and charts.gp are in " + dir;
    return false;
#else
    // gnuplot runs in the folder on a fixed script name; no shell sees the folder's name.
    posix_spawn_file_actions_t actions;
    // The child carries out these actions in the order added, before gnuplot starts; our own
    // working folder and output stay untouched.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The full path serves the messages only; gnuplot gets the bare name, which resolves after the
    // change of folder.
    const std::string gp = (fs::absolute(dir) / "charts.gp").string();
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char* argv[] = {const_cast<char*>("gnuplot"), const_cast<char*>("charts.gp"), nullptr};
    pid_t pid = 0;
    // Searches PATH and returns the error number itself, with 0 for success.
    const int rc = posix_spawnp(&pid, "gnuplot", &actions, nullptr, argv, environ);
    // Freed before the result is checked, so both outcomes release it.
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot run gnuplot (apt-get install gnuplot-nox); the CSV files and " + gp + " are written";
        return false;
    }
    int status = 0;
    // Waits until the charts are drawn and reaps the child.
    waitpid(pid, &status, 0);
    // The exit code means something only after a normal exit, hence the order; death by a signal
    // counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "gnuplot failed on " + gp;
        return false;
    }
    return true;
#endif
}

}  // namespace host
