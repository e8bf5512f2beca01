#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

struct AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    // A long clip may come without samples and make them here, once something is to
    // hear it: a mixer calls Playable; hosts that only record never pay for it.
    std::function<AudioClipPtr()> render;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

// The clip with its samples: `clip` itself, or what its render makes.
AudioClipPtr Playable(const AudioClipPtr& clip);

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

    std::vector<Played> played;  // every one-shot and voice start, for dumps and tests
    int voicesPlaying = 0;

protected:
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
