/*
 * Checks the mixer by rendering short clips into a buffer and looking at the samples and at which
 * voices still play, so no sound device is needed. Play starts a voice and returns its id, and the
 * frames asked of MixFrames decide how far each voice gets. Tests that compare sample values set
 * the master volume to 1 first, so that only clip and voice volume count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hosts/core/Mixer.h"

using host::Mixer;

namespace {

// The default rate equals the output rate most tests use, so at pitch 1 one clip sample becomes
// one mixed frame.
engine::AudioClipPtr Clip(std::vector<float> samples, int rate = 100) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "c";
    c->sampleRate = rate;
    c->samples = std::move(samples);
    return c;
}

// Left channel of `frames` mixed frames.
std::vector<float> MixFrames(Mixer& m, int frames) {
    // Mix writes interleaved stereo, two floats for each frame.
    std::vector<float> out(2 * frames);
    m.Mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], out[2 * i + 1]);  // mono to both sides
        left.push_back(out[2 * i]);
    }
    return left;
}

}  // namespace

TEST(DesktopMixer, OneShotPlaysAtItsVolumeThenEnds) {
    Mixer m(100);
    m.masterVolume = 1;
    // Samples of 0.5 at volume 0.5 give 0.25 for ten frames, then silence.
    m.Play(Clip(std::vector<float>(10, 0.5f)), 0.5f, 1, false);
    std::vector<float> out = MixFrames(m, 14);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[i], 0.25f) << i;
    for (int i = 10; i < 14; ++i) EXPECT_FLOAT_EQ(out[i], 0) << i;
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(DesktopMixer, PitchAndSampleRateSetTheSpeed) {
    struct Case {
        int clipRate, outRate;
        float pitch;
        int framesToEnd;
    };
    // Frames to the end are samples * outRate / (clipRate * pitch): 40 samples at 50 Hz into 100
    // Hz last 80 frames, at 200 Hz only 20.
    const Case cases[] = {
        {100, 100, 1, 40}, {100, 100, 2, 20}, {100, 100, 0.5f, 80}, {50, 100, 1, 80}, {200, 100, 1, 20},
    };
    for (const Case& c : cases) {
        Mixer m(c.outRate);
        int id = m.Play(Clip(std::vector<float>(40, 0.1f), c.clipRate), 1, c.pitch, false);
        // One frame short of the end the voice must still play. The two frames after that go one
        // past the end, which leaves room for a voice that is only retired by the frame after its
        // last sample.
        MixFrames(m, c.framesToEnd - 1);
        EXPECT_TRUE(m.IsPlaying(id)) << c.clipRate << " " << c.pitch;
        MixFrames(m, 2);
        EXPECT_FALSE(m.IsPlaying(id)) << c.clipRate << " " << c.pitch;
    }
}

TEST(DesktopMixer, LoopsUntilStoppedAndSumsVoices) {
    Mixer m(100);
    m.masterVolume = 1;
    int music = m.Play(Clip({0.1f, 0.1f, 0.1f, 0.1f}), 1, 1, true);
    m.Play(Clip({0.3f, 0.3f}), 1, 1, false);
    // Frame 0 holds both voices, 0.1 + 0.3; by frame 199 the two-sample effect is long over and
    // only the loop is left.
    std::vector<float> out = MixFrames(m, 200);
    EXPECT_NEAR(out[0], 0.4f, 1e-6);
    EXPECT_NEAR(out[199], 0.1f, 1e-6);
    EXPECT_TRUE(m.IsPlaying(music));
    // Set acts on the running voice: 0.1 at volume 0.5 gives 0.05.
    m.Set(music, 0.5f, 1);
    EXPECT_NEAR(MixFrames(m, 1)[0], 0.05f, 1e-6);
    m.Stop(music);
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0);
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(DesktopMixer, AFullMixerDropsTheEffectNearestItsEndButNeverTheMusic) {
    Mixer m(100);
    // With ten samples the music is nearer its end than the effects of 101 samples and more, so
    // remaining length alone would pick it; being a loop is what spares it.
    int music = m.Play(Clip(std::vector<float>(10, 0.f)), 1, 1, true);
    std::vector<int> ids;
    for (int i = 1; i < Mixer::kVoices; ++i) ids.push_back(m.Play(Clip(std::vector<float>(100 + i, 0.f)), 1, 1, false));
    EXPECT_EQ(m.activeVoices(), Mixer::kVoices);
    int extra = m.Play(Clip(std::vector<float>(500, 0.f)), 1, 1, false);
    EXPECT_NE(extra, 0);
    EXPECT_TRUE(m.IsPlaying(music));
    EXPECT_FALSE(m.IsPlaying(ids.front()));  // the shortest had the least left
    EXPECT_TRUE(m.IsPlaying(ids.back()));
}

TEST(DesktopMixer, LoudSumsAreClippedNotWrapped) {
    Mixer m(100);
    m.masterVolume = 1;
    for (int i = 0; i < 4; ++i) m.Play(Clip(std::vector<float>(10, 0.9f)), 1, 1, false);
    // Four voices of 0.9 add up to 3.6, which is held at 1.
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 1.f);
}

namespace {

// The strongest frequency of a signal, by a plain DFT over whole-hertz candidates.
double DominantHz(const std::vector<float>& x, int rate, int fromHz, int toHz) {
    // Starting below zero lets the first candidate win even on silence; on a tie the lower
    // frequency stays.
    double bestHz = 0, best = -1;
    for (int hz = fromHz; hz <= toHz; ++hz) {
        double re = 0, im = 0;
        for (std::size_t n = 0; n < x.size(); ++n) {
            double a = 2 * 3.14159265358979 * hz * static_cast<double>(n) / rate;
            re += x[n] * std::cos(a);
            im -= x[n] * std::sin(a);
        }
        double power = re * re + im * im;
        if (power > best) best = power, bestHz = hz;
    }
    return bestHz;
}

}  // namespace

TEST(DesktopMixer, APitchResamplesTheSoundShorterAndHigher) {
    constexpr int kRate = 8000, kBuffer = 256;
    std::vector<float> tone(kRate);  // one second at 400 Hz
    for (int n = 0; n < kRate; ++n) tone[n] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 400 * n / kRate));
    struct Case {
        float pitch;
        double hz;
    };
    // At pitch 1.25 the tone rises from 400 to 500 Hz and shrinks from 8000 to 6400 frames, which
    // is 25 buffers.
    for (const Case& c : {Case{1, 400}, Case{1.25f, 500}}) {
        Mixer m(kRate);
        m.masterVolume = 1;
        int id = m.Play(Clip(tone, kRate), 1, c.pitch, false);
        std::vector<float> out;
        int buffers = 0;
        // The cap of 100 buffers ends the loop if a voice never finishes.
        while (m.IsPlaying(id) && buffers < 100) {
            std::vector<float> block = MixFrames(m, kBuffer);
            out.insert(out.end(), block.begin(), block.end());
            ++buffers;
        }
        const double expected = kRate / c.pitch;
        EXPECT_NEAR(buffers * kBuffer, expected, kBuffer) << c.pitch;
        // The last buffer is filled up with silence. Cutting the trailing zeros gives the sound's
        // own length and keeps the padding out of the frequency check.
        std::size_t last = out.size();
        while (last > 0 && out[last - 1] == 0) --last;
        EXPECT_NEAR(static_cast<double>(last), expected, kBuffer) << c.pitch;
        out.resize(last);
        EXPECT_EQ(DominantHz(out, kRate, 300, 600), c.hz) << c.pitch;
    }
}
