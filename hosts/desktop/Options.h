#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Everything the command line of `zarvello` can say.
struct Options {
    bool help = false;
    bool version = false;
    std::string store;            // "memory", a path, or empty for the default save
    bool reset = false;           // start a new game, keeping a copy of the old store
    std::string sdkAuto = "ask";
    std::uint64_t seed = 1;
    std::string screenshot;       // PNG to write after `frames` frames, then exit
    int frames = -1;              // -1: not given
    int screenshotScale = 1;      // the picture's pixels per canvas unit
    std::string layout;           // JSON with the rect of every drawn element (with --screenshot)
    std::string script;           // scenario script run in the window
    std::string font;             // font file; else ZARVELLO_FONT, else fontconfig
    int benchFrames = 0;          // > 0: measure CPU time per frame over that many frames
    bool noDraw = false;          // benchmark baseline: the window presents an empty frame
    bool previewVideo = false;    // shows the rewarded-video overlay once at start
    bool mute = false;
    bool fps = false;             // frame counter (always on in debug builds)
    std::string renderer = "auto";  // auto, gpu or software (see --renderer)
    std::string artCache;         // folder of the kept pictures, "none", or empty for the data folder's
};

// Parses argv[1..]; false with a one-line message in `error` on a bad command line.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

std::string HelpText();

}  // namespace desktop
