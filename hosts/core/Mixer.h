#pragma once
#include <array>
#include <cstdint>

#include "engine/Audio.h"

namespace host {

// A small software mixer: a fixed set of voices (one-shot effects and looping music)
// summed into interleaved stereo float frames. It does not lock: the SDL backing calls
// it under the audio device's lock. Mix never allocates or frees; finished voices keep
// their clip until Reclaim, which runs on the main thread.
class Mixer {
public:
    static constexpr int kVoices = 24;

    explicit Mixer(int outputRate) : rate_(outputRate > 0 ? outputRate : 44100) {}

    // Returns the new voice's id (> 0). A full mixer drops the one-shot closest to its end.
    int Play(const engine::AudioClipPtr& clip, float volume, float pitch, bool loop);
    void Set(int id, float volume, float pitch);
    void Stop(int id);
    void StopAll();

    // Adds nothing, writes `frames` stereo frames (2 floats each) to out.
    void Mix(float* out, int frames);
    // Releases the clips of finished voices.
    void Reclaim();

    int activeVoices() const;
    bool IsPlaying(int id) const;
    float masterVolume = 0.8f;

private:
    struct Voice {
        engine::AudioClipPtr clip;
        double pos = 0;     // in clip samples
        double step = 1;    // clip samples per output frame
        float volume = 1;
        int id = 0;
        bool loop = false;
        bool active = false;
    };
    void SetPitch(Voice& v, float pitch) const;
    Voice* Find(int id);

    std::array<Voice, kVoices> voices_{};
    int rate_;
    int nextId_ = 1;
};

}  // namespace host
