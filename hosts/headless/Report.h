#pragma once
#include <string>
#include <vector>

#include "hosts/headless/Bot.h"

namespace host {

// One bot run as the report needs it: its measurements and its CSV.
struct BotRun {
    BotReport report;
    std::string csv;
};

// The gnuplot script that draws the runs' CSV files (DIR/NAME.csv) into DIR as PNG and
// SVG: coins and income on a log scale, floors and level, one line per strategy.
std::string ChartScript(const std::vector<BotRun>& runs);
// The index page that shows the charts and the balance table.
std::string IndexPage(const std::vector<BotRun>& runs);

// Writes DIR/<strategy>.csv, report.md, report.json, charts.gp and index.html, then runs
// gnuplot on charts.gp in DIR. False with a message when a file cannot be written or
// gnuplot is missing or fails.
bool WriteReport(const std::string& dir, const std::vector<BotRun>& runs, std::string& error);

}  // namespace host
