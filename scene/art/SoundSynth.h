#pragma once
// The game's sound effects and music, synthesised in code at start-up from sine, triangle
// and square voices with envelopes and light filtering. Deterministic: the same samples on
// every run.
#include <string>
#include <vector>

namespace art {

struct Clip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
};

// The twelve effects ("OpenPanel", "ClosePanel", "ButtonClick", "OnLevelUp", "NotEnough",
// "BoosterActivated", "OnUpgrade", "OnFloorUnlocked", "OnGotMoneyFromTruck",
// "RateMePanelAppear", "GetCoinsReward", "OnVideoWatched"). Built once and kept.
const std::vector<Clip>& BuildSounds();

// Synthesises a fresh set on every call (BuildSounds caches the first one).
std::vector<Clip> SynthesizeSounds();

// "Music", the background loop (about 91 s, seamless). It costs more than all effects
// together, so it is kept apart and built only when something is to hear it.
const Clip& BuildMusic();
Clip SynthesizeMusic();

}  // namespace art
