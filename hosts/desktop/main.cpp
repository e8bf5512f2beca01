// zarvello: the game in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/desktop/App.h"
#include "hosts/desktop/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::Options options;
    std::string error;
    // Bad arguments end here with a message on stderr and the usage exit code, before any App
    // exists.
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
    // The options are moved into the app, so help and version have to be answered above.
    desktop::App app(std::move(options));
    return app.Run();
}
