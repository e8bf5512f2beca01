// The game's sound synthesiser on its own, for the page's worker (shell/synth-worker.js):
// it makes the clips off the page's thread, the same samples the game would make itself.
#include <emscripten.h>

#include <string>
#include <vector>

#include "scene/art/SoundSynth.h"

namespace {
std::string g_names;
art::Clip g_clip;
}  // namespace

extern "C" {

// The clip names, one a line.
EMSCRIPTEN_KEEPALIVE const char* zv_synth_names() {
    g_names.clear();
    for (const std::string& n : art::SoundNames()) g_names += n + "\n";
    return g_names.c_str();
}

// Makes the named clip; its samples stay valid until the next call. An unknown name
// gives 0 samples.
EMSCRIPTEN_KEEPALIVE const float* zv_synth(const char* name) {
    g_clip = art::SynthesizeSound(name);
    return g_clip.samples.data();
}
EMSCRIPTEN_KEEPALIVE int zv_synth_count() { return static_cast<int>(g_clip.samples.size()); }
EMSCRIPTEN_KEEPALIVE int zv_synth_rate() { return g_clip.sampleRate; }

}  // extern "C"
