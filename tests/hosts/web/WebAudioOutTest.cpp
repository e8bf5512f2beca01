#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "hosts/web/WebAudioOut.h"

using web::WebAudioOut;

namespace {

// A clip made on first use, which counts how often it was made here.
struct Lazy {
    std::shared_ptr<engine::AudioClip> clip = std::make_shared<engine::AudioClip>();
    // Shared with the function below, which may be copied or dropped along with the clip while the
    // count stays readable.
    std::shared_ptr<int> madeHere = std::make_shared<int>(0);
    explicit Lazy(const std::string& name, float level = 0.5f) {
        clip->name = name;
        clip->sampleRate = WebAudioOut::kRate;
        clip->synth = std::make_shared<engine::ClipSynth>();
        clip->synth->make = [n = madeHere, level] {
            ++*n;
            return std::vector<float>(4800, level);
        };
    }
    // The make function is emptied once the clip has its samples, whoever made them, so this does
    // not tell the page's work from ours; madeHere does.
    bool made() const { return !clip->synth->make; }
};

// What the page does with a clip its worker made: the samples into the game's buffer.
bool Deliver(WebAudioOut& out, const std::string& name, float level, int count = 4800, int rate = WebAudioOut::kRate) {
    float* at = out.SamplesBuffer(name, count, rate);
    if (!at) return false;
    std::fill(at, at + count, level);
    return out.SamplesWritten(name);
}

// The loudest left sample of some mixed frames.
float Peak(WebAudioOut& out, int frames = 256) {
    // Frames are interleaved in stereo, two floats each, so the left samples sit at the even
    // places.
    std::vector<float> mix(2 * frames);
    out.Mix(mix.data(), frames);
    float peak = 0;
    for (int i = 0; i < frames; ++i) peak = std::max(peak, std::abs(mix[2 * i]));
    return peak;
}

struct Page {
    WebAudioOut out;
    std::vector<std::string> asked;
    Page() {
        // The callback holds this object's address, so a Page must stay where it was made and not
        // be copied.
        out.requestSamples = [this](const std::string& n) { asked.push_back(n); };
    }
};

TEST(WebAudioOut, MusicStartedBeforeItsClipIsMadeWaitsForThePageAndPlaysItsSamples) {
    Page p;
    Lazy music("Music");
    const int id = p.out.StartVoice(music.clip, true, 1, 1);
    EXPECT_EQ(p.asked, std::vector<std::string>{"Music"});
    EXPECT_EQ(p.out.waitingVoices(), 1);
    EXPECT_EQ(p.out.mixerVoices(), 0);
    EXPECT_FALSE(music.made());
    // Starting it again asks nothing more.
    p.out.StopVoice(id);
    const int again = p.out.StartVoice(music.clip, true, 0.5f, 1);
    // Stopping the voice does not take back the request, so the second start waits for the same
    // samples.
    EXPECT_EQ(p.asked.size(), 1u);

    ASSERT_TRUE(Deliver(p.out, "Music", 0.8f));
    EXPECT_TRUE(music.made());
    EXPECT_EQ(*music.madeHere, 0) << "made by the page, not here";
    EXPECT_EQ(music.clip->pcm(), std::vector<float>(4800, 0.8f));
    EXPECT_EQ(p.out.waitingVoices(), 0);
    EXPECT_EQ(p.out.mixerVoices(), 1) << "only the voice still playing";
    EXPECT_GT(Peak(p.out), 0.f);
    p.out.StopVoice(again);
    EXPECT_EQ(p.out.mixerVoices(), 0);
}

TEST(WebAudioOut, AWaitingVoiceTakesItsLatestVolumeAndAStoppedOneNeverStarts) {
    Page p;
    Lazy music("Music");
    const int id = p.out.StartVoice(music.clip, true, 1, 1);
    p.out.SetVoice(id, 0.25f, 1);
    // Samples at full level make the expected peak the bare product of the volumes: 1 * 0.25 * 0.8
    // = 0.2. At the volume it started with, it would be 0.8.
    Deliver(p.out, "Music", 1.f);
    // The desktop's mixer at volume 0.25 and its master volume.
    EXPECT_NEAR(Peak(p.out), 0.25f * 0.8f, 1e-3);

    Page q;
    Lazy other("Music");
    const int stopped = q.out.StartVoice(other.clip, true, 1, 1);
    // Stopping has to reach voices that are still waiting, or the delivery below would start music
    // nobody wants any more.
    q.out.StopVoice(stopped);
    Deliver(q.out, "Music", 1.f);
    EXPECT_EQ(q.out.mixerVoices(), 0);
    EXPECT_EQ(Peak(q.out), 0.f);
}

TEST(WebAudioOut, OneShotsBeforeSoundRunsAreDroppedAndAfterItPlay) {
    Page p;
    Lazy click("ButtonClick");
    p.out.PlayOneShot(click.clip, 1, 1);
    EXPECT_EQ(p.out.mixerVoices(), 0) << "nobody could hear it";
    EXPECT_EQ(p.asked, std::vector<std::string>{"ButtonClick"}) << "asked for, for later";
    EXPECT_EQ(p.out.playedTotal, 1u) << "the game's record still has it";
    // A one-shot voice (not looping) likewise.
    p.out.StartVoice(click.clip, false, 1, 1);
    EXPECT_EQ(p.out.mixerVoices(), 0);
    EXPECT_EQ(p.out.waitingVoices(), 0);

    p.out.audible = true;
    // Not made by the page yet: a short effect is made here rather than kept waiting.
    p.out.PlayOneShot(click.clip, 1, 1);
    EXPECT_EQ(*click.madeHere, 1);
    EXPECT_EQ(p.out.mixerVoices(), 1);
    // The page's late samples are then let go.
    EXPECT_TRUE(Deliver(p.out, "ButtonClick", 0.1f));
    // Still the 0.5 made here, not the 0.1 delivered: a clip that may already be sounding must not
    // have its samples changed.
    EXPECT_EQ(click.clip->pcm(), std::vector<float>(4800, 0.5f));
}

TEST(WebAudioOut, SamplesThatComeBeforeTheClipIsPlayedAreTakenAtItsFirstPlay) {
    Page p;
    // No clip of this name has been seen yet, so the samples are kept under the name until one is
    // played.
    ASSERT_TRUE(Deliver(p.out, "OnLevelUp", 0.3f));
    p.out.audible = true;
    Lazy levelUp("OnLevelUp");
    p.out.PlayOneShot(levelUp.clip, 1, 1);
    EXPECT_TRUE(p.asked.empty());
    EXPECT_EQ(*levelUp.madeHere, 0);
    EXPECT_EQ(levelUp.clip->pcm(), std::vector<float>(4800, 0.3f));
    EXPECT_EQ(p.out.mixerVoices(), 1);
}

TEST(WebAudioOut, WhatThePageCannotMakeIsMadeHere) {
    Page p;
    Lazy music("Music");
    p.out.StartVoice(music.clip, true, 1, 1);
    // Making the clip also starts the voice that was waiting for it, as a delivery would.
    p.out.MakeHere("Music");
    EXPECT_EQ(*music.madeHere, 1);
    EXPECT_EQ(p.out.mixerVoices(), 1);
    p.out.MakeHere("Music");  // twice, or for a clip never asked for: nothing
    p.out.MakeHere("Nothing");
    EXPECT_EQ(*music.madeHere, 1);

    // Samples at another rate than the clip's are not taken as they are.
    Page q;
    Lazy other("Music");
    q.out.StartVoice(other.clip, true, 1, 1);
    // The delivery itself succeeds, but played at the clip's rate these samples would sound at the
    // wrong speed and pitch, so the clip is made here instead.
    ASSERT_TRUE(Deliver(q.out, "Music", 0.9f, 4800, 22050));
    EXPECT_EQ(*other.madeHere, 1);
    EXPECT_EQ(other.clip->pcm(), std::vector<float>(4800, 0.5f));
    EXPECT_EQ(q.out.mixerVoices(), 1);
}

TEST(WebAudioOut, RefusesBuffersOutOfRangeAndWritesNobodyAskedFor) {
    WebAudioOut out;
    // The counts lie just outside the range at both ends, and the last pair has a good count with
    // a rate of zero.
    for (const auto& [count, rate] : {std::pair{0, 48000}, {-1, 48000}, {WebAudioOut::kMaxSamples + 1, 48000}, {10, 0}})
        EXPECT_EQ(out.SamplesBuffer("Music", count, rate), nullptr) << count << " at " << rate;
    EXPECT_FALSE(out.SamplesWritten("Music"));
}

TEST(WebAudioOut, WithoutAPageToAskItMakesClipsAtOnceAsBefore) {
    // With no requestSamples set, a waiting voice would wait for ever, so the clip is made inside
    // StartVoice.
    WebAudioOut out;
    Lazy music("Music");
    out.StartVoice(music.clip, true, 1, 1);
    EXPECT_EQ(*music.madeHere, 1);
    EXPECT_EQ(out.mixerVoices(), 1);
    EXPECT_EQ(out.waitingVoices(), 0);
}

TEST(WebAudioOut, PlainClipsNeedNothingMade) {
    Page p;
    auto plain = std::make_shared<engine::AudioClip>();
    plain->name = "plain";
    plain->sampleRate = WebAudioOut::kRate;
    // The samples are there from the start and no synth is set, so the voice goes straight to the
    // mixer even though there is a page to ask.
    plain->samples.assign(100, 0.5f);
    p.out.StartVoice(plain, true, 1, 1);
    EXPECT_TRUE(p.asked.empty());
    EXPECT_EQ(p.out.mixerVoices(), 1);
}

}  // namespace
