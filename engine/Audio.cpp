/*
 * Connects sound components to the runtime's audio output. The base output plays nothing: it logs
 * and counts requests. A source holds one voice id at a time, and 0 means none.
 */
#include "engine/Audio.h"

#include "engine/Runtime.h"

namespace engine {

void AudioOut::Record(const AudioClipPtr& clip, float volume, float pitch) {
    // Dropping the oldest entry first keeps the log within its limit.
    if (played.size() >= kPlayedKept) played.pop_front();
    played.push_back({clip ? clip->name : "", volume, pitch, Runtime::HasCurrent() ? Time::frameCount() : 0});
    ++playedTotal;
}

void AudioOut::PlayOneShot(const AudioClipPtr& clip, float volume, float pitch) { Record(clip, volume, pitch); }

int AudioOut::StartVoice(const AudioClipPtr& clip, bool, float volume, float pitch) {
    Record(clip, volume, pitch);
    ++voicesPlaying;
    return nextVoice_++;
}

void AudioOut::SetVoice(int, float, float) {}

void AudioOut::StopVoice(int) {
    if (voicesPlaying > 0) --voicesPlaying;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    // Stopping first keeps the old voice from being lost when its id is overwritten.
    Stop();
    if (!clip) return;
    // A muted voice still starts, at volume 0, so Refresh can unmute it later.
    voice_ = Runtime::Current().audio().StartVoice(clip, loop, mute ? 0.f : volume, pitch);
}

void AudioSource::Stop() {
    if (voice_ && Runtime::HasCurrent()) Runtime::Current().audio().StopVoice(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c || mute || !isActiveAndEnabled()) return;
    Runtime::Current().audio().PlayOneShot(c, volume * volumeScale, pitch);
}

void AudioSource::Refresh() {
    if (voice_) Runtime::Current().audio().SetVoice(voice_, mute ? 0.f : volume, pitch);
}

}  // namespace engine
