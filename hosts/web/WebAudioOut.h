#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "hosts/core/Mixer.h"

namespace web {

// engine::AudioOut on the desktop's mixer; the page's WebAudio node pulls mixed
// frames from it (Mix) once the player's first tap has let sound start.
//
// A clip synthesised on first use is not synthesised here when the page can make it
// elsewhere (requestSamples set): the page makes it in a worker, writes it into
// SamplesBuffer and calls SamplesWritten, and voices started before that begin then.
// So the music, the longest clip, costs the page's thread nothing before the first
// frame. One-shots asked for before sound runs (audible) are dropped: nobody could
// hear them, and they would all sound at once at the first tap. Everything runs on
// the page's one thread: no locks.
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

    // Asks the page, once per clip, for the samples of a clip not made yet.
    std::function<void(const std::string& name)> requestSamples;
    // Room for `count` mono samples of the clip `name` at `sampleRate`, for the page to
    // write into; null for a count out of range. A clip not seen yet takes them when it
    // is first played.
    float* SamplesBuffer(const std::string& name, int count, int sampleRate);
    // The samples written: the clip takes them (unless it was made meanwhile) and its
    // waiting voices start. False if no buffer was asked for under that name.
    bool SamplesWritten(const std::string& name);
    // Makes a clip that was asked for here after all (when the page cannot make it).
    void MakeHere(const std::string& name);

    bool paused = false;
    bool audible = false;  // the page's sound runs

    int waitingVoices() const { return static_cast<int>(waiting_.size()); }
    int mixerVoices() const { return mixer_.activeVoices(); }
    static constexpr int kMaxSamples = 1 << 24;  // 5.8 minutes at 48 kHz

private:
    struct Waiting {
        engine::AudioClipPtr clip;
        bool loop;
        float volume, pitch;
    };
    struct Made {
        std::vector<float> samples;
        int sampleRate = 0;
        bool written = false;
    };
    // True when the clip's samples exist; otherwise asks for them (once).
    bool Ready(const engine::AudioClipPtr& clip);
    void Start(int id, const Waiting& w);
    void StartWaiting(const engine::AudioClipPtr& clip);

    host::Mixer mixer_{kRate};
    std::map<int, int> voices_;                  // engine voice id -> mixer voice id
    std::map<int, Waiting> waiting_;             // engine voice id -> voice waiting for its clip
    std::map<std::string, engine::AudioClipPtr> asked_;  // clips asked for, by name
    std::map<std::string, Made> made_;           // samples from the page, by clip name
};

}  // namespace web
