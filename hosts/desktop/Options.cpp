#include "hosts/desktop/Options.h"

#include <charconv>

#include "hosts/headless/Session.h"

namespace desktop {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}


}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--reset") {
            o.reset = true;
        } else if (a == "--no-draw") {
            o.noDraw = true;
        } else if (a == "--preview-video") {
            o.previewVideo = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--store") {
            if (!value(o.store)) return false;
            if (o.store.empty()) {
                error = "--store needs 'memory' or a file path";
                return false;
            }
        } else if (a == "--sdk-auto") {
            if (!value(v)) return false;
            if (!host::Session::ValidSdkPolicy(v)) {
                error = "--sdk-auto must be ask, complete, close, fail or none, not '" + v + "'";
                return false;
            }
            o.sdkAuto = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--layout") {
            if (!value(o.layout)) return false;
        } else if (a == "--frames" || a == "--bench-frames") {
            if (!value(v)) return false;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                error = a + " needs a whole number of at least 1, not '" + v + "'";
                return false;
            }
            (a == "--frames" ? o.frames : o.benchFrames) = n;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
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
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
    return true;
}

std::string HelpText() {
    return R"(Usage: zarvello [OPTION]...
Plays Zarvello in a window. Mouse: press = touch, drag or wheel = scroll the tower;
Escape = the back key. The window can be resized; the game keeps its portrait shape.

  --store PATH         the save: a SQLite file, or 'memory' for a game that is not kept
                       (default: $XDG_DATA_HOME/zarvello/zarvello.db)
  --reset              start a new game; the old save is first copied beside it
  --seed N             seed of the game's random numbers
  --sdk-auto POLICY    how the simulated ad SDK answers a video request: ask (show
                       the video overlay: watch it or close it), complete, close,
                       fail or none (default ask)
  --script FILE        run a scenario script in the window, then keep playing
  --font PATH          font file (else $ZARVELLO_FONT, else fontconfig's Noto Sans CJK SC)
  --mute               no sound
  --screenshot FILE    render off-screen, write FILE (PNG) after --frames N frames, exit
  --frames N           frames to run before the screenshot (default 1)
  --layout FILE        with --screenshot: JSON with the pixel rect of every drawn element
  --bench-frames N     run N frames at 60 per second and print the CPU time per frame
  --no-draw            with --bench-frames: run the game but present empty frames
  --preview-video      show the rewarded-video overlay once at start (to try it)
  --version            print the version and exit
  --help               print this help and exit

Exit status: 0 on success, 1 when a script's expectation fails or a run fails,
2 on a bad command line, a missing font or an unusable store.
)";
}

}  // namespace desktop
