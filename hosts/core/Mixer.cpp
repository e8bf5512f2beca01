/*
 * Plays clips by moving a fractional read position through the samples of each active voice. Play
 * fills a slot and returns an id, by which Set, Stop and IsPlaying find the voice later; once it
 * has ended or been replaced, the id matches nothing and Set and Stop do nothing. Ending a voice
 * only clears its active flag, and the clip is let go by Reclaim or when Play reuses the slot.
 */
#include "hosts/core/Mixer.h"

#include <algorithm>
#include <cmath>

namespace host {

void Mixer::SetPitch(Voice& v, float pitch) const {
    // A pitch of 0 or below would stall the voice forever; hold it in a useful range.
    float p = std::clamp(pitch, 0.05f, 8.f);
    // A 22050 Hz clip on a 44100 Hz output at pitch 2 advances 0.5 * 2 = 1 sample per frame.
    v.step = static_cast<double>(v.clip->sampleRate) / rate_ * p;
}

Mixer::Voice* Mixer::Find(int id) {
    for (Voice& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

int Mixer::Play(const engine::AudioClipPtr& clip, float volume, float pitch, bool loop) {
    // Mix relies on this check: an empty clip has no sample to read, and a zero rate would never
    // advance. Ids start at 1, so 0 matches no playing voice.
    if (!clip || clip->pcm().empty() || clip->sampleRate <= 0) return 0;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot) {
        double leastLeft = 1e300;
        for (Voice& v : voices_) {
            if (v.loop) continue;
            // Measured in output frames, not samples: 1000 samples left at step 2 last 500 frames
            // and are dropped before 600 samples at step 1.
            double left = (v.clip->pcm().size() - v.pos) / v.step;
            if (left < leastLeft) leastLeft = left, slot = &v;
        }
        if (!slot) return 0;  // every voice loops: keep the music
    }
    *slot = Voice{};
    slot->clip = clip;
    slot->volume = std::max(0.f, volume);
    slot->loop = loop;
    slot->id = nextId_++;
    slot->active = true;
    // Has to follow the clip assignment, since the step is derived from the clip's sample rate.
    SetPitch(*slot, pitch);
    return slot->id;
}

void Mixer::Set(int id, float volume, float pitch) {
    if (Voice* v = Find(id)) {
        v->volume = std::max(0.f, volume);
        SetPitch(*v, pitch);
    }
}

void Mixer::Stop(int id) {
    if (Voice* v = Find(id)) v->active = false;
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v.active = false;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.f);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        const std::vector<float>& s = v.clip->pcm();
        const double n = static_cast<double>(s.size());
        for (int f = 0; f < frames; ++f) {
            if (v.pos >= n) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: position 102.5 in a clip of 100
                // samples continues at 2.5.
                v.pos = std::fmod(v.pos, n);
            }
            // Linear interpolation; a looping voice wraps to its first sample.
            std::size_t i = static_cast<std::size_t>(v.pos);
            float frac = static_cast<float>(v.pos - static_cast<double>(i));
            float a = s[i];
            float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.f);
            float x = (a + (b - a) * frac) * v.volume;
            out[2 * f] += x;
            out[2 * f + 1] += x;
            v.pos += v.step;
        }
    }
    // Clamped after summing, so loud voices together are cut off at full scale: a sum of 1.6 at
    // master volume 0.8 is 1.28 and leaves as 1.
    for (int k = 0; k < 2 * frames; ++k) out[k] = std::clamp(out[k] * masterVolume, -1.f, 1.f);
}

void Mixer::Reclaim() {
    for (Voice& v : voices_)
        if (!v.active && v.clip) v.clip.reset();
}

int Mixer::activeVoices() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

bool Mixer::IsPlaying(int id) const {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.active && v.id == id; });
}

}  // namespace host
