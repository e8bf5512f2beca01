#pragma once
// The game's sound effects and music, synthesised in code from sine, triangle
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

// The names above, in that order, and one of them synthesised alone (an empty clip for
// an unknown name): what a game that synthesises a sound on first use needs.
const std::vector<std::string>& SoundNames();
Clip SynthesizeSound(const std::string& name);

}  // namespace art
