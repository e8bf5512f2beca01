#pragma once
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "hosts/core/Mixer.h"

namespace desktop {

// engine::AudioOut backed by an SDL audio device and the Mixer. Every call still
// records into AudioOut::played, so dumps look the same as headless runs. Without an
// audio device it only records.
class SdlAudioOut : public engine::AudioOut {
public:
    SdlAudioOut();
    ~SdlAudioOut() override;
    SdlAudioOut(const SdlAudioOut&) = delete;
    SdlAudioOut& operator=(const SdlAudioOut&) = delete;

    // Opens the default device; false (with the reason) when there is none.
    bool Open(std::string& error);
    // Mixes without a device at `rate`: the caller pulls samples through mixer().Mix.
    // The music is synthesised at once unless `renderInBackground`, as with a device.
    void OpenSilent(int rate, bool renderInBackground = false);
    // Voices whose clip is still being synthesised.
    std::size_t pendingVoices() const { return pending_.size(); }
    host::Mixer* mixer() { return mixer_.get(); }
    bool open() const { return device_ != 0; }
    // Silences the device while the game is paused (minimised).
    void SetPaused(bool paused);
    // Frees finished voices' clips and starts the voices whose clip is ready; call once
    // a frame.
    void Collect();

    void PlayOneShot(const engine::AudioClipPtr& clip, float volume, float pitch) override;
    int StartVoice(const engine::AudioClipPtr& clip, bool loop, float volume, float pitch) override;
    void SetVoice(int id, float volume, float pitch) override;
    void StopVoice(int id) override;

private:
    static void Callback(void* self, unsigned char* stream, int len);
    void Lock();
    void Unlock();

    // A voice waiting for its clip (the music is synthesised off the main thread, so the
    // first frame does not wait for it).
    struct Pending {
        int id;
        std::future<engine::AudioClipPtr> clip;
        bool loop;
        float volume, pitch;
        bool stopped = false;
    };

    std::unique_ptr<host::Mixer> mixer_;
    unsigned device_ = 0;
    bool background_ = false;
    std::map<int, int> voices_;  // engine voice id -> mixer voice id
    std::vector<Pending> pending_;
};

}  // namespace desktop
