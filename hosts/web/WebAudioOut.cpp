/*
 * Plays the engine's sounds through mixer_, passing the play, change and stop calls to AudioOut as
 * well. voices_ joins the ids AudioOut gives out to the mixer's own numbers, and Collect drops the
 * pairs whose sound has ended.
 */
#include "hosts/web/WebAudioOut.h"

#include <algorithm>
#include <iterator>

namespace web {

void WebAudioOut::PlayOneShot(const engine::AudioClipPtr& clip, float volume, float pitch) {
    AudioOut::PlayOneShot(clip, volume, pitch);
    mixer_.Play(clip, volume, pitch, false);
}

int WebAudioOut::StartVoice(const engine::AudioClipPtr& clip, bool loop, float volume, float pitch) {
    int id = AudioOut::StartVoice(clip, loop, volume, pitch);
    // A 0 from the mixer is not recorded, so later calls with that id reach AudioOut alone.
    if (int m = mixer_.Play(clip, volume, pitch, loop)) voices_[id] = m;
    return id;
}

void WebAudioOut::SetVoice(int id, float volume, float pitch) {
    AudioOut::SetVoice(id, volume, pitch);
    if (auto it = voices_.find(id); it != voices_.end()) mixer_.Set(it->second, volume, pitch);
}

void WebAudioOut::StopVoice(int id) {
    AudioOut::StopVoice(id);
    if (auto it = voices_.find(id); it != voices_.end()) {
        mixer_.Stop(it->second);
        voices_.erase(it);
    }
}

void WebAudioOut::Mix(float* out, int frames) {
    // Two floats per frame, so 128 frames fill 256; while paused these zeros are the whole output.
    std::fill(out, out + 2 * frames, 0.f);
    if (!paused) mixer_.Mix(out, frames);
}

void WebAudioOut::Collect() {
    mixer_.Reclaim();
    for (auto it = voices_.begin(); it != voices_.end();)
        it = mixer_.IsPlaying(it->second) ? std::next(it) : voices_.erase(it);
}

}  // namespace web
