// zarvello: the game in a window.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/desktop/App.h"
#include "hosts/desktop/Options.h"

// Parses the command line and runs the app, whose result becomes the exit code. A parse error, a
// help request or a version request returns before any app is built. The clock is read first, so
// the start time also covers the parsing.
int main(int argc, char** argv) {
    const auto started = std::chrono::system_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::Options options;
    std::string error;
    if (!desktop::ParseOptions(args, options, error)) {
        std::fprintf(stderr, "zarvello: %s\n", error.c_str());
        return desktop::kExitUsage;
    }
    if (options.help) {
        std::fputs(desktop::HelpText().c_str(), stdout);
        return desktop::kExitOk;
    }
    if (options.version) {
        std::printf("zarvello %s\n", ZV_VERSION);
        return desktop::kExitOk;
    }
    options.startedAtNs = std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    if (const char* t0 = std::getenv("ZV_T0")) {
        char* end = nullptr;
        const long long v = std::strtoll(t0, &end, 10);
        // Replaces the measured start only when the whole text is a positive number: "12x" stops
        // at the x, "-5" and "" fail v > 0.
        if (end && *end == 0 && v > 0) options.startedAtNs = v;
    }
    desktop::App app(std::move(options));
    return app.Run();
}
