#pragma once
#include <map>

#include "engine/Audio.h"
#include "hosts/core/Mixer.h"

namespace web {

// engine::AudioOut on the desktop's mixer; the page's WebAudio node pulls mixed
// frames from it (Mix) once the player's first tap has let sound start. Sounds
// asked for before that still go through the mixer, so music is there at once.
// Everything runs on the page's one thread: no locks.
class WebAudioOut final : public engine::AudioOut {
public:
    static constexpr int kRate = 48000;  // the page asks WebAudio for the same rate

    void PlayOneShot(const engine::AudioClipPtr& clip, float volume, float pitch) override;
    int StartVoice(const engine::AudioClipPtr& clip, bool loop, float volume, float pitch) override;
    void SetVoice(int id, float volume, float pitch) override;
    void StopVoice(int id) override;

    // Interleaved stereo frames for WebAudio; silence while paused.
    void Mix(float* out, int frames);
    // Frees finished voices; once a frame.
    void Collect();
    bool paused = false;

private:
    host::Mixer mixer_{kRate};
    std::map<int, int> voices_;  // engine voice id -> mixer voice id
};

}  // namespace web
