#include "hosts/desktop/SdlAudio.h"

#include <SDL.h>

namespace desktop {

SdlAudioOut::SdlAudioOut() = default;

SdlAudioOut::~SdlAudioOut() {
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
    mixer_ = std::make_unique<Mixer>(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOut::Callback(void* self, unsigned char* stream, int len) {
    auto* me = static_cast<SdlAudioOut*>(self);
    me->mixer_->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOut::SetPaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOut::Collect() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->Reclaim();
    for (auto it = voices_.begin(); it != voices_.end();)
        it = mixer_->IsPlaying(it->second) ? std::next(it) : voices_.erase(it);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::PlayOneShot(const engine::AudioClipPtr& clip, float volume, float pitch) {
    AudioOut::PlayOneShot(clip, volume, pitch);
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->Play(clip, volume, pitch, false);
    SDL_UnlockAudioDevice(device_);
}

int SdlAudioOut::StartVoice(const engine::AudioClipPtr& clip, bool loop, float volume, float pitch) {
    int id = AudioOut::StartVoice(clip, loop, volume, pitch);
    if (!device_) return id;
    SDL_LockAudioDevice(device_);
    int m = mixer_->Play(clip, volume, pitch, loop);
    SDL_UnlockAudioDevice(device_);
    if (m) voices_[id] = m;
    return id;
}

void SdlAudioOut::SetVoice(int id, float volume, float pitch) {
    AudioOut::SetVoice(id, volume, pitch);
    auto it = voices_.find(id);
    if (!device_ || it == voices_.end()) return;
    SDL_LockAudioDevice(device_);
    mixer_->Set(it->second, volume, pitch);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOut::StopVoice(int id) {
    AudioOut::StopVoice(id);
    auto it = voices_.find(id);
    if (!device_ || it == voices_.end()) return;
    SDL_LockAudioDevice(device_);
    mixer_->Stop(it->second);
    SDL_UnlockAudioDevice(device_);
    voices_.erase(it);
}

}  // namespace desktop
