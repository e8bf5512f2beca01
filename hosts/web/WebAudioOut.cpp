/*
 * Plays clips through the mixer, holding back looping voices whose samples are still being made. A
 * play first asks Ready, which takes finished samples from made_, or notes the clip in asked_ and
 * sends a request. A loop that cannot start yet sits in waiting_ until SamplesWritten or MakeHere
 * supplies its clip, then moves to voices_. The engine's voice id stays the key throughout, so
 * callers need not know which stage a voice has reached.
 */
#include "hosts/web/WebAudioOut.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace web {

namespace {

bool Unmade(const engine::AudioClipPtr& clip) { return clip && clip->synth && clip->synth->make; }

// Gives a clip made on first use the samples made elsewhere, unless it was made meanwhile.
void Fill(const engine::AudioClipPtr& clip, std::vector<float>&& samples) {
    engine::ClipSynth* s = clip->synth.get();
    // Only the first call through this flag stores samples; a later one leaves the clip as it is.
    // Clearing make is what turns Unmade false.
    std::call_once(s->once, [s, &samples] {
        s->samples = std::move(samples);
        s->make = nullptr;
    });
}

}  // namespace

bool WebAudioOut::Ready(const engine::AudioClipPtr& clip) {
    if (!Unmade(clip)) {
        if (clip && !made_.empty()) made_.erase(clip->name);  // samples that came too late
        return true;
    }
    auto made = made_.find(clip->name);
    // A buffer handed out but not yet written, or filled at another rate, does not count as made.
    if (made != made_.end() && made->second.written && made->second.sampleRate == clip->sampleRate) {
        Fill(clip, std::move(made->second.samples));
        made_.erase(made);
        return true;
    }
    if (!requestSamples) {
        clip->pcm();  // nobody else makes it: here, at once
        return true;
    }
    // emplace inserts only when the name is absent, so repeated plays during the wait send no
    // second request.
    if (asked_.emplace(clip->name, clip).second) requestSamples(clip->name);
    return false;
}

void WebAudioOut::Start(int id, const Waiting& w) {
    // A zero from the mixer means no voice, and the id then stays unmapped.
    if (int m = mixer_.Play(w.clip, w.volume, w.pitch, w.loop)) voices_[id] = m;
}

void WebAudioOut::PlayOneShot(const engine::AudioClipPtr& clip, float volume, float pitch) {
    AudioOut::PlayOneShot(clip, volume, pitch);
    // Asked before the audible test, so even a dropped effect gets its samples under way for a
    // later play.
    const bool ready = Ready(clip);
    if (!audible) return;
    if (!ready) clip->pcm();  // a short effect the player is waiting to hear
    mixer_.Play(clip, volume, pitch, false);
}

int WebAudioOut::StartVoice(const engine::AudioClipPtr& clip, bool loop, float volume, float pitch) {
    const int id = AudioOut::StartVoice(clip, loop, volume, pitch);
    const bool ready = Ready(clip);
    if (!loop && !audible) return id;  // a one-shot: dropped like one
    const Waiting w{clip, loop, volume, pitch};
    if (ready) {
        Start(id, w);
    } else if (!loop) {
        clip->pcm();
        Start(id, w);
    } else {
        // Loops wait even while sound is not audible, since they should still be running once it
        // is.
        waiting_.emplace(id, w);
    }
    return id;
}

void WebAudioOut::SetVoice(int id, float volume, float pitch) {
    AudioOut::SetVoice(id, volume, pitch);
    if (auto w = waiting_.find(id); w != waiting_.end()) {
        // Kept with the waiting voice, so it starts at the latest volume and pitch.
        w->second.volume = volume;
        w->second.pitch = pitch;
    } else if (auto it = voices_.find(id); it != voices_.end()) {
        mixer_.Set(it->second, volume, pitch);
    }
}

void WebAudioOut::StopVoice(int id) {
    AudioOut::StopVoice(id);
    waiting_.erase(id);
    if (auto it = voices_.find(id); it != voices_.end()) {
        mixer_.Stop(it->second);
        voices_.erase(it);
    }
}

float* WebAudioOut::SamplesBuffer(const std::string& name, int count, int sampleRate) {
    if (count <= 0 || count > kMaxSamples || sampleRate <= 0) return nullptr;
    Made& m = made_[name];
    m.samples.assign(static_cast<std::size_t>(count), 0.f);
    m.sampleRate = sampleRate;
    // Keeps Ready from taking a half-filled buffer; asking again under the same name also
    // invalidates the earlier contents.
    m.written = false;
    return m.samples.data();
}

bool WebAudioOut::SamplesWritten(const std::string& name) {
    auto made = made_.find(name);
    if (made == made_.end()) return false;
    made->second.written = true;
    auto asked = asked_.find(name);
    if (asked == asked_.end()) return true;  // kept for the clip's first play
    // A copy, because erasing the entry destroys the pointer held in the map.
    const engine::AudioClipPtr clip = asked->second;
    asked_.erase(asked);
    if (Unmade(clip)) {
        if (made->second.sampleRate == clip->sampleRate) Fill(clip, std::move(made->second.samples));
        else clip->pcm();  // made for another rate: made here instead
    }
    made_.erase(made);
    // Comes last: the voices need the clip's samples in place before they reach the mixer.
    StartWaiting(clip);
    return true;
}

void WebAudioOut::MakeHere(const std::string& name) {
    auto asked = asked_.find(name);
    if (asked == asked_.end()) return;
    const engine::AudioClipPtr clip = asked->second;
    asked_.erase(asked);
    clip->pcm();
    StartWaiting(clip);
}

void WebAudioOut::StartWaiting(const engine::AudioClipPtr& clip) {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.clip != clip) {
            ++it;
            continue;
        }
        Start(it->first, it->second);
        // Several voices may wait for one clip, so the walk goes on from the iterator erase
        // returns.
        it = waiting_.erase(it);
    }
}

void WebAudioOut::Mix(float* out, int frames) {
    // Two floats a frame: 128 frames clear 256 values.
    std::fill(out, out + 2 * frames, 0.f);
    if (!paused) mixer_.Mix(out, frames);
}

void WebAudioOut::Collect() {
    mixer_.Reclaim();
    for (auto it = voices_.begin(); it != voices_.end();)
        it = mixer_.IsPlaying(it->second) ? std::next(it) : voices_.erase(it);
}

}  // namespace web
