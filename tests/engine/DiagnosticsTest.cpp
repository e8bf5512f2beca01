// What the animator and the audio output remember must not grow with the length of play.
#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"

using namespace engine;

TEST(Animator, CountsPlaysAndTriggersByName) {
    Runtime rt;
    auto* a = rt.scene().Create("A")->AddComponent<Animator>();
    for (int i = 0; i < 5000; ++i) {
        a->Play(i % 2 ? "Run" : "Idle");
        a->SetTrigger("Hit");
    }
    a->Play("Run");
    EXPECT_EQ(a->plays("Run"), 2501);
    EXPECT_EQ(a->plays("Idle"), 2500);
    EXPECT_EQ(a->plays("Hit"), 0);  // a trigger is not a state
    EXPECT_EQ(a->triggers("Hit"), 5000);
    EXPECT_EQ(a->currentState(), "Run");
    // Two states, one trigger name, one trigger waiting: the same after 10,000 calls as after 3.
    EXPECT_EQ(a->diagnosticEntries(), 4u);
}

TEST(Animator, ATriggerWaitsOnceUntilReset) {
    Runtime rt;
    auto* a = rt.scene().Create("A")->AddComponent<Animator>();
    a->SetTrigger("Hit");
    a->SetTrigger("Hit");
    a->SetTrigger("Jump");
    EXPECT_EQ(a->pendingTriggers, (std::vector<std::string>{"Hit", "Jump"}));
    a->ResetTrigger("Hit");
    EXPECT_EQ(a->pendingTriggers, (std::vector<std::string>{"Jump"}));
    a->SetTrigger("Hit");
    EXPECT_EQ(a->pendingTriggers, (std::vector<std::string>{"Jump", "Hit"}));
}

TEST(AudioOut, KeepsTheLatestSoundsAndCountsAll) {
    AudioOut out;
    auto clip = [](int i) {
        auto c = std::make_shared<AudioClip>();
        c->name = "c" + std::to_string(i);
        return AudioClipPtr(c);
    };
    const std::size_t total = AudioOut::kPlayedKept + 300;
    for (std::size_t i = 0; i < total; ++i) {
        if (i % 2) out.PlayOneShot(clip(static_cast<int>(i)), 1, 1);
        else out.StartVoice(clip(static_cast<int>(i)), false, 1, 1);
    }
    EXPECT_EQ(out.played.size(), AudioOut::kPlayedKept);
    EXPECT_EQ(out.playedTotal, total);
    EXPECT_EQ(out.played.front().clip, "c300");
    EXPECT_EQ(out.played.back().clip, "c" + std::to_string(total - 1));
}
