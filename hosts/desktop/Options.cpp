/*
 * Turns the command line into an Options struct, or into a one-line error. One parser definition
 * serves both uses: ParseOptions runs it on the arguments, and HelpText builds it again over
 * default values just to print it. The parser checks each value by itself and writes it straight
 * into the struct; ParseOptions then refuses combinations that make no sense together and fills in
 * the one default that depends on another option.
 */
#include "hosts/desktop/Options.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include <CLI/CLI.hpp>

#include "hosts/core/CliChecks.h"
#include "hosts/core/Session.h"

namespace desktop {

namespace {

// Every option is bound to a field of `o` by reference, so `o` must outlive the returned parser,
// and parsing writes into it directly. Fields whose option is not on the line keep the value they
// came with.
std::unique_ptr<CLI::App> MakeParser(Options& o) {
    auto app = std::make_unique<CLI::App>(
        "Plays Zarvello in a window. Mouse: press = touch, drag or wheel = scroll the tower;\n"
        "Escape = the back key. The window can be resized; the game keeps its portrait shape.\n\n"
        "Exit status: 0 on success, 1 when a script's expectation fails or a run fails,\n"
        "2 on a bad command line, a missing font or an unusable store.",
        "zarvello");
    // Help and version are answered by main, after the whole line has been checked.
    app->set_help_flag();
    // An ordinary flag: CLI11's own help flag would end the parse with an exception, which
    // ParseOptions would report as an error.
    app->add_flag("-h,--help", o.help, "Print this help and exit");
    app->add_flag("--version", o.version, "Print the version and exit");
    // A check returns its complaint, and an empty string means the value is accepted. An empty
    // path is refused because an empty `store` already stands for the default save.
    app->add_option("--store", o.store,
                    "The save: a SQLite file, or 'memory' for a game that is not kept (default: " +
                        host::Session::DefaultStorePath() + ")")
        ->check([](const std::string& v) { return v.empty() ? std::string("needs 'memory' or a file path") : std::string(); });
    app->add_flag("--reset", o.reset, "Start a new game; the old save, damaged or not, is first moved aside (kept beside it under a dated name)");
    app->add_option("--seed", o.seed, "Seed of the game's random numbers")->check(host::kWholeNumber);
    // capture_default_str reads the field now, so the default shown in the help is the one set in
    // Options and need not be repeated in the text.
    app->add_option("--sdk-auto", o.sdkAuto,
                    "How the simulated ad SDK answers a video request: ask (show the video overlay: watch it "
                    "or close it), complete, close, fail or none")
        ->check(CLI::IsMember({"ask", "complete", "close", "fail", "none"}))
        ->capture_default_str();
    app->add_option("--script", o.script, "Run a scenario script in the window, then keep playing");
    app->add_option("--font", o.font, "Font file (else $ZARVELLO_FONT, else fontconfig's Noto Sans CJK SC)");
    app->add_flag("--mute", o.mute, "No sound");
    app->add_flag("--fps", o.fps, "Show the frame time and rate (debug builds show them in the window anyway)");
    app->add_option("--screenshot", o.screenshot, "Render off-screen, write FILE (PNG) after --frames N frames, exit");
    // The range starts at 1, so a given value can never be mistaken for the -1 that means "not
    // given".
    app->add_option("--frames", o.frames, "Frames to run before the screenshot (default 1)")
        ->check(host::Count(1, host::kMaxFrames));
    app->add_option("--screenshot-scale", o.screenshotScale,
                    "With --screenshot: pixels per canvas unit, 1 (540x960, the default) to 4")
        ->check(host::Count(1, 4));
    app->add_option("--layout", o.layout, "With --screenshot: JSON with the pixel rect of every drawn element");
    app->add_option("--bench-frames", o.benchFrames, "Run N frames at 60 per second and print the CPU time per frame, beside N frames of an empty window")
        ->check(host::Count(1, host::kMaxFrames));
    app->add_flag("--no-draw", o.noDraw, "With --bench-frames: run the game but present empty frames");
    app->add_option("--renderer", o.renderer,
                    "How the window draws: gpu (OpenGL or another accelerated renderer), software (SDL's own, "
                    "redrawing only what changed) or auto (gpu, unless the driver is itself a software rasteriser)")
        ->check(CLI::IsMember({"auto", "gpu", "software"}))
        ->capture_default_str();
    app->add_option("--art-cache", o.artCache,
                    "Folder where the pictures drawn once are kept for the next start, or 'none' to draw them "
                    "every time (default: the 'art' folder beside the default save)")
        ->check([](const std::string& v) { return v.empty() ? std::string("needs 'none' or a folder") : std::string(); });
    app->add_flag("--preview-video", o.previewVideo, "Show the rewarded-video overlay once at start (to try it)");
    return app;
}

}  // namespace

// On false, `o` may already hold values from the line, so the caller should not go on to use it.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    auto app = MakeParser(o);
    // The parser takes its words last first.
    std::vector<std::string> words(args.rbegin(), args.rend());
    try {
        app->parse(words);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    // From here on the rules span several options. `frames` is still -1 unless --frames was given;
    // beside --bench-frames it is let through.
    if (o.frames > 0 && o.screenshot.empty() && o.benchFrames == 0) {
        error = "--frames goes with --screenshot FILE";
        return false;
    }
    if (!o.layout.empty() && o.screenshot.empty()) {
        error = "--layout goes with --screenshot FILE";
        return false;
    }
    if (!o.screenshot.empty() && o.benchFrames > 0) {
        error = "--screenshot and --bench-frames cannot be combined";
        return false;
    }
    // Compares the value, not the presence: --screenshot-scale 1 without a screenshot passes,
    // since it changes nothing.
    if (o.screenshotScale != 1 && o.screenshot.empty()) {
        error = "--screenshot-scale goes with --screenshot FILE";
        return false;
    }
    if (o.noDraw && o.benchFrames == 0) {
        error = "--no-draw goes with --bench-frames N";
        return false;
    }
    // Filled in only after the checks: a default of 1 in the struct would make the --frames rule
    // above refuse a plain start without any options.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
    return true;
}

// The parser refers to `scratch`, which outlives it here; its untouched fields supply the defaults
// that are printed.
std::string HelpText() {
    Options scratch;
    return MakeParser(scratch)->help();
}

}  // namespace desktop
