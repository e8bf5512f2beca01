#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// The samples of a clip synthesised on first use, and how to make them.
struct ClipSynth {
    std::function<std::vector<float>()> make;
    std::once_flag once;
    std::vector<float> samples;
};

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // The samples of a clip made with them; read through pcm(), which also covers a
    // clip synthesised on first use (synth set), so a run that plays nothing aloud
    // synthesises nothing.
    std::vector<float> samples;  // mono, -1..1
    std::shared_ptr<ClipSynth> synth = nullptr;

    const std::vector<float>& pcm() const {
        if (!synth) return samples;
        std::call_once(synth->once, [s = synth.get()] {
            s->samples = s->make();
            s->make = nullptr;
        });
        return synth->samples;
    }
    float length() const { return sampleRate > 0 ? static_cast<float>(pcm().size()) / sampleRate : 0.f; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What the host's mixer offers. The runtime's default only records.
class AudioOut {
public:
    struct Played {
        std::string clip;
        float volume;
        float pitch;
        int frame;
    };
    virtual ~AudioOut() = default;
    virtual void PlayOneShot(const AudioClipPtr& clip, float volume, float pitch);
    // A voice that loops until stopped (music); returns its id.
    virtual int StartVoice(const AudioClipPtr& clip, bool loop, float volume, float pitch);
    virtual void SetVoice(int id, float volume, float pitch);
    virtual void StopVoice(int id);

    // The latest one-shots and voice starts, for dumps and tests: a game plays sounds
    // for as long as it runs, so only the last kPlayedKept are kept, and a count of all.
    static constexpr std::size_t kPlayedKept = 1024;
    std::deque<Played> played;
    std::uint64_t playedTotal = 0;
    int voicesPlaying = 0;

protected:
    void Record(const AudioClipPtr& clip, float volume, float pitch);
    int nextVoice_ = 1;
};

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    // Over whatever already plays on this source; silent while muted.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
    bool isPlaying() const { return voice_ != 0; }
    // Pushes volume, pitch and mute to the playing voice.
    void Refresh();

    void Awake() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    int voice_ = 0;
};

}  // namespace engine
