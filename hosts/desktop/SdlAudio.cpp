/*
 * Turns the engine's sound calls into voices of a Mixer, whose samples are pulled by an SDL
 * device's callback or, with no device, by the caller. Until Open succeeds or OpenSilent runs
 * there is no mixer, and calls are only recorded by the base class. An engine voice id leads to
 * its mixer voice through voices_, or waits in pending_ until Collect, run once a frame, finds its
 * clip made. The device's thread shares the mixer, hence the Lock and Unlock around its use.
 */
#include "hosts/desktop/SdlAudio.h"

#include <SDL.h>

#include <chrono>
#include <system_error>

namespace desktop {

SdlAudioOut::SdlAudioOut() = default;

SdlAudioOut::~SdlAudioOut() {
    // Closing the device ends its callback thread, which must happen before mixer_ is destroyed
    // with the other members.
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudioOut::Open(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOut::Callback;
    want.userdata = this;
    // The mixer needs float stereo; SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = SDL_GetError();
        return false;
    }
    // Built at the rate the device really took, the one property allowed to differ from the
    // request. SDL opens devices paused, so Callback cannot run before mixer_ is set.
    mixer_ = std::make_unique<host::Mixer>(have.freq);
    background_ = true;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Does nothing once a device is open, as its callback thread is using the mixer this would
// replace.
void SdlAudioOut::OpenSilent(int rate, bool renderInBackground) {
    if (device_) return;
    mixer_ = std::make_unique<host::Mixer>(rate);
    background_ = renderInBackground;
}

// The device's callback mixes on its own thread; without a device there is none.
void SdlAudioOut::Lock() {
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudioOut::Unlock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::Callback(void* self, unsigned char* stream, int len) {
    auto* me = static_cast<SdlAudioOut*>(self);
    // len counts bytes and a stereo float frame takes 8, so 8192 bytes ask for 1024 frames.
    me->mixer_->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOut::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOut::Collect() {
    if (!mixer_) return;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Polls without waiting. A stopped entry also stays until its clip is ready, because
        // destroying a std::async future blocks until its task ends.
        if (it->clip.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        engine::AudioClipPtr clip = it->clip.get();
        if (!it->stopped) {
            Lock();
            int m = mixer_->Play(clip, it->volume, it->pitch, it->loop);
            Unlock();
            if (m) voices_[it->id] = m;
        }
        it = pending_.erase(it);
    }
    Lock();
    mixer_->Reclaim();
    for (auto it = voices_.begin(); it != voices_.end();)
        it = mixer_->IsPlaying(it->second) ? std::next(it) : voices_.erase(it);
    Unlock();
}

void SdlAudioOut::PlayOneShot(const engine::AudioClipPtr& clip, float volume, float pitch) {
    AudioOut::PlayOneShot(clip, volume, pitch);
    if (!mixer_) return;
    Lock();
    mixer_->Play(clip, volume, pitch, false);
    Unlock();
}

int SdlAudioOut::StartVoice(const engine::AudioClipPtr& clip, bool loop, float volume, float pitch) {
    int id = AudioOut::StartVoice(clip, loop, volume, pitch);
    if (!mixer_) return id;
    // A looping clip made on first use is the music, long to synthesise: made off the
    // main thread (and outside the device's lock), started when ready.
    if (clip && clip->synth && loop && background_) {
        try {
            pending_.push_back({id, std::async(std::launch::async, [clip] {
                                    clip->pcm();
                                    return clip;
                                }),
                                loop, volume, pitch});
            return id;
        } catch (const std::system_error&) {
            // No thread to be had: made here instead.
        }
    }
    // Synthesised before the lock is taken, so the device's callback is not held up meanwhile.
    if (clip) clip->pcm();
    Lock();
    int m = mixer_->Play(clip, volume, pitch, loop);
    Unlock();
    if (m) voices_[id] = m;
    return id;
}

void SdlAudioOut::SetVoice(int id, float volume, float pitch) {
    AudioOut::SetVoice(id, volume, pitch);
    // A voice still pending keeps the newest values, and Collect starts it with them.
    for (Pending& p : pending_)
        if (p.id == id) p.volume = volume, p.pitch = pitch;
    auto it = voices_.find(id);
    if (!mixer_ || it == voices_.end()) return;
    Lock();
    mixer_->Set(it->second, volume, pitch);
    Unlock();
}

void SdlAudioOut::StopVoice(int id) {
    AudioOut::StopVoice(id);
    for (Pending& p : pending_)
        if (p.id == id) p.stopped = true;
    auto it = voices_.find(id);
    if (!mixer_ || it == voices_.end()) return;
    Lock();
    mixer_->Stop(it->second);
    Unlock();
    voices_.erase(it);
}

}  // namespace desktop
