/*
 * Follows the boosters through their cycle: a cooldown, ready and waiting, the running effect, and
 * back to the cooldown. The bar holds three of them, which act on shared game state: production on
 * the time scale and music pitch, profit on profitBoost, truck on speedBoost. Since their clocks
 * run on game time, the production effect also shortens the others. Tests step an exact number of
 * frames, because a phase ends in the frame after its clock has fallen below zero. The last two
 * tests cover the reload button, which acts on the boosters together.
 */
#include <gtest/gtest.h>

#include "game/boosters/BoosterFixture.h"

namespace {

using Boosters::Timer;
using fixture::BoosterBar;
using State = Timer::State;

// Records what reaches the host's voices.
struct VoiceLog : engine::AudioOut {
    std::vector<float> pitches;
    // Keeps the pitch alone, so a test can tell whether a voice that is already playing was
    // retuned and not just the field of its source.
    void SetVoice(int, float, float pitch) override { pitches.push_back(pitch); }
};

}  // namespace

TEST(BoostersTimer, StartsInACooldownOfTwoFramesThenWaitsReady) {
    BoosterBar f;
    f.Frame();
    for (auto* b : {&f.production, &f.profit, &f.truck}) {
        EXPECT_EQ(b->timer->state, State::Timer);
        // A length of zero still takes two frames: the first takes the clock below zero, the
        // second notices it and ends the phase.
        EXPECT_EQ(b->timer->timerDuration, 0);
        EXPECT_FLOAT_EQ(b->image->alpha(), 0.75f);
        EXPECT_FALSE(b->button->interactable);
        EXPECT_EQ(b->text->text, "00:00");
        EXPECT_FALSE(b->ready->activeSelf());
    }
    f.Frame();
    for (auto* b : {&f.production, &f.profit, &f.truck}) {
        EXPECT_EQ(b->timer->state, State::WaitingToActivate);
        EXPECT_FLOAT_EQ(b->image->alpha(), 1);
        EXPECT_TRUE(b->button->interactable);
        EXPECT_EQ(b->text->text, "");
        EXPECT_TRUE(b->ready->activeSelf());
        EXPECT_FALSE(b->bar()->activeSelf());
    }
    // Nothing is cooling down or running, so there is nothing to reload.
    EXPECT_FALSE(f.reload->buttonImage->gameObject()->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(f.Played("BoosterActivated"), 0);
}

// Covers the whole path from the click through the video to the effect. The click by itself
// changes no state; the booster switches when the completion report arrives a few frames later.
TEST(BoostersTimer, AWatchedVideoStartsTheEffectAndNothingElseDoes) {
    BoosterBar f;
    f.Frames(2);
    EXPECT_TRUE(f.profit.button->Click());
    EXPECT_EQ(f.profit.timer->state, State::WaitingToActivate);  // the video is still on
    f.Frames(10);
    ASSERT_EQ(f.profit.timer->state, State::Activated);
    EXPECT_FLOAT_EQ(f.gm->profitBoost, 3);
    EXPECT_TRUE(f.profit.bar()->activeSelf());
    EXPECT_FALSE(f.profit.ready->activeSelf());
    EXPECT_TRUE(f.profit.button->interactable);  // a further video restarts it
    EXPECT_TRUE(f.profit.fireworks->gameObject()->activeSelf());
    EXPECT_EQ(f.profit.fireworks->playCount(), 1);
    EXPECT_EQ(f.Played("BoosterActivated"), 1);
    EXPECT_EQ(f.info->description->text, "BoosterProfitValue used");
    EXPECT_EQ(f.info->icon->spriteName(), "BoosterProfitValueIcon");
    EXPECT_EQ(f.info->gameObject()->GetComponent<engine::Animator>()->triggers("Show"), 1);
    // A running effect can be restarted by a reload, so the button opens.
    EXPECT_TRUE(f.reload->buttonImage->gameObject()->GetComponent<engine::Button>()->interactable);
}

TEST(BoostersTimer, RefusedOrInterruptedVideosChangeNothing) {
    for (const char* policy : {"close", "fail", "none"}) {
        BoosterBar f(policy);
        f.Frames(2);
        for (auto* b : {&f.production, &f.profit, &f.truck}) {
            b->button->Click();
            // The lock between ad requests lasts ten seconds. A shorter wait would have the next
            // booster's click dropped, and the test would pass without trying it.
            f.Run(11);  // past the bridge's lock
        }
        for (auto* b : {&f.production, &f.profit, &f.truck}) EXPECT_EQ(b->timer->state, State::WaitingToActivate) << policy;
        EXPECT_FLOAT_EQ(f.gm->profitBoost, 1) << policy;
        EXPECT_FLOAT_EQ(f.gm->speedBoost, 1) << policy;
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << policy;
        EXPECT_FLOAT_EQ(f.music->pitch, 1) << policy;
        EXPECT_EQ(f.Played("BoosterActivated"), 0) << policy;
    }
}

TEST(BoostersTimer, ThePhaseEndsOneFrameAfterReachingZeroAndTheCooldownLastsTwoFrames) {
    BoosterBar f;
    // A step of 0.25 is exact in binary, so the clock hits 0 precisely and the frame at zero can
    // be tested.
    f.Frames(2, 0.25f);
    f.truck.timer->effectDuration = 0.5f;
    f.truck.timer->OnClick_Activate();
    // The bar shows the share that is left, 0.25 / 0.5 = 0.5, while the text drops the fraction.
    f.Frame(0.25f);  // 0.5 -> 0.25
    EXPECT_EQ(f.truck.text->text, "00:00");
    EXPECT_FLOAT_EQ(f.truck.fill->fillAmount(), 0.5f);
    f.Frame(0.25f);  // 0.25 -> 0
    f.Frame(0.25f);  // 0 is not yet below zero: -> -0.25
    EXPECT_EQ(f.truck.timer->state, State::Activated);
    EXPECT_FLOAT_EQ(f.gm->speedBoost, 2);
    // The fourth frame ends the effect: 0.25, 0, -0.25, then the check that finds it below zero.
    // The boost is taken back in that same frame.
    f.Frame(0.25f);  // ends
    EXPECT_EQ(f.truck.timer->state, State::Timer);
    EXPECT_FLOAT_EQ(f.gm->speedBoost, 1);
    EXPECT_FALSE(f.truck.button->interactable);
    // The cooldown of length zero follows, again with one frame in between before the booster is
    // ready.
    f.Frame(0.25f);
    EXPECT_EQ(f.truck.timer->state, State::Timer);
    f.Frame(0.25f);
    EXPECT_EQ(f.truck.timer->state, State::WaitingToActivate);
    EXPECT_TRUE(f.truck.button->interactable);
}

TEST(BoostersTimer, TheCountdownShowsEveryFrameFromFiftyNineSeconds) {
    BoosterBar f;
    f.Frames(2);
    f.profit.timer->OnClick_Activate();
    EXPECT_EQ(f.profit.text->text, "");  // until the next frame
    f.Frame();
    // One frame has passed, 60 - 1/60 = 59.98, and fractions are cut, so 01:00 is not seen.
    EXPECT_EQ(f.profit.text->text, "00:59");
    f.Run(30);
    EXPECT_EQ(f.profit.text->text, "00:29");
    EXPECT_NEAR(f.profit.fill->fillAmount(), 29.98f / 60, 0.001f);
    f.Run(29.9f);
    // About 0.08 s are left, which reads as 00:00 although the effect is still on.
    EXPECT_EQ(f.profit.text->text, "00:00");
    EXPECT_EQ(f.profit.timer->state, State::Activated);
    // Twelve frames: about seven finish the effect and two more the cooldown, so the booster is
    // already ready again.
    f.Run(0.2f);
    EXPECT_EQ(f.profit.timer->state, State::WaitingToActivate);
}

// The effect lasts 60 s of game time, but it sets the scale to 2 itself, so 30 s of real time use
// it up.
TEST(BoostersTimer, ProductionSpeedDoublesTheGameAndRaisesTheMusicForHalfAMinute) {
    auto voices = std::make_shared<VoiceLog>();
    BoosterBar f;
    // The host is attached before the music starts, so the voice plays through the log.
    f.rt.SetAudio(voices);
    f.music->Play();
    f.Frames(2);
    f.production.timer->OnClick_Activate();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
    EXPECT_FLOAT_EQ(f.music->pitch, 1.25f);
    ASSERT_FALSE(voices->pitches.empty());
    EXPECT_FLOAT_EQ(voices->pitches.back(), 1.25f);  // the playing voice is retuned
    EXPECT_FLOAT_EQ(f.gm->speedBoost, 1);
    EXPECT_FLOAT_EQ(f.gm->profitBoost, 1);
    // The other boosters' clocks run at double speed too.
    f.profit.timer->OnClick_Activate();
    // 29.9 s at double speed are 59.8 s of game time, so both effects have about 0.2 s left.
    f.Run(29.9f);
    EXPECT_EQ(f.production.timer->state, State::Activated);
    EXPECT_EQ(f.profit.timer->state, State::Activated);
    f.Run(0.2f);
    EXPECT_EQ(f.production.timer->state, State::WaitingToActivate);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(f.music->pitch, 1);
    EXPECT_FLOAT_EQ(voices->pitches.back(), 1);
    EXPECT_FALSE(f.production.fireworks->isPlaying());
    EXPECT_TRUE(f.production.fireworks->gameObject()->activeSelf());  // stopped, still shown
}

// The second argument leaves the music object out; the time scale must still go up and come back.
TEST(BoostersTimer, WithoutAMusicObjectTheProductionBoostStillRuns) {
    BoosterBar f("complete", false);
    f.Frames(2);
    f.production.timer->OnClick_Activate();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2);
    f.Run(31);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// The two effects write different fields, so neither end may reset the other. Profit starts at 0 s
// and truck at 10 s; at 60.5 s profit is over while truck has about 9.5 s left, and ten seconds
// later truck is over too.
TEST(BoostersTimer, ProfitAndTruckRunTogetherAndEndingOneLeavesTheOther) {
    BoosterBar f;
    f.Frames(2);
    f.profit.timer->OnClick_Activate();
    f.Run(10);
    f.truck.timer->OnClick_Activate();
    EXPECT_FLOAT_EQ(f.gm->profitBoost, 3);
    EXPECT_FLOAT_EQ(f.gm->speedBoost, 2);
    // The wheels show while the truck effect runs, through both their own component and the image
    // beside it.
    EXPECT_TRUE(f.wheels->enabled());
    EXPECT_TRUE(f.wheels->gameObject()->GetComponent<engine::Image>()->enabled());
    f.Run(50.5f);
    EXPECT_FLOAT_EQ(f.gm->profitBoost, 1);
    EXPECT_FLOAT_EQ(f.gm->speedBoost, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    f.Run(10);
    EXPECT_FLOAT_EQ(f.gm->speedBoost, 1);
    EXPECT_FALSE(f.wheels->enabled());
    EXPECT_FALSE(f.wheels->gameObject()->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(f.truck.fireworks->isPlaying());
}

// What the running effects ask of the time scale and the truck speed, for the other
// writers of those fields: each factor follows its own booster only, while its effect runs.
TEST(BoostersTimer, TheRunningFactorsFollowTheirOwnBoostersEffectOnly) {
    struct Case {
        const char* running;
        float timeScale, speedBoost;
    };
    const Case cases[] = {{"", 1, 1},
                          {"production", 2, 1},
                          {"profit", 1, 1},
                          {"truck", 1, 2},
                          {"production truck", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        BoosterBar f;
        f.Frames(1);
        ASSERT_EQ(f.production.timer->state, Boosters::Timer::State::Timer);  // a cooldown is no effect
        EXPECT_FLOAT_EQ(Boosters::RunningTimeScale(), 1);
        EXPECT_FLOAT_EQ(Boosters::RunningSpeedBoost(), 1);
        // The second frame ends the opening cooldown, so the activations below start from a ready
        // booster.
        f.Frames(1);
        const std::string running = c.running;
        // Matched as substrings, so the row "production truck" starts both and the empty row
        // starts none.
        if (running.find("production") != std::string::npos) f.production.timer->OnClick_Activate();
        if (running.find("profit") != std::string::npos) f.profit.timer->OnClick_Activate();
        if (running.find("truck") != std::string::npos) f.truck.timer->OnClick_Activate();
        f.Frames(2);
        EXPECT_FLOAT_EQ(Boosters::RunningTimeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(Boosters::RunningSpeedBoost(), c.speedBoost);
        // Over: back to 1, in the cooldown and once ready again.
        f.Run(62);
        EXPECT_FLOAT_EQ(Boosters::RunningTimeScale(), 1);
        EXPECT_FLOAT_EQ(Boosters::RunningSpeedBoost(), 1);
    }
}

TEST(BoostersTimer, ASecondActivationRestartsAtTheFullLengthWithoutAddingUp) {
    BoosterBar f;
    f.Frames(2);
    f.profit.timer->OnClick_Activate();
    f.Run(50);
    EXPECT_NEAR(f.profit.timer->currTimer, 10, 0.05f);
    f.profit.timer->OnClick_Activate();
    // Back to 60 and not 70: the ten seconds that were left are discarded.
    EXPECT_FLOAT_EQ(f.profit.timer->currTimer, 60);
    EXPECT_EQ(f.profit.fireworks->playCount(), 2);
}

// Unlike the effect, a long cooldown updates its text and bar on a one-second clock, and its bar
// fills up from 0 where the effect's bar drains.
TEST(BoostersTimer, ALongCooldownRefreshesItsDisplayOnceASecond) {
    BoosterBar f;
    f.Frames(2);
    f.profit.timer->timerDuration = 300;
    f.profit.timer->StartTimer();
    EXPECT_EQ(f.profit.text->text, "05:00");
    EXPECT_FLOAT_EQ(f.profit.fill->fillAmount(), 0);
    // The once-a-second clock was already running through the two frames before.
    f.Run(0.9f);
    EXPECT_EQ(f.profit.text->text, "05:00");
    f.Run(0.2f);
    // StartTimer does not reset the one-second clock. Two earlier frames and 0.9 s make 56 frames,
    // short of the tick; twelve more pass it, and the cooldown then stands just under 300 - 0.9 s,
    // shown as 04:59.
    EXPECT_EQ(f.profit.text->text, "04:59");
    EXPECT_NEAR(f.profit.fill->fillAmount(), 1.0f / 300, 0.001f);
    EXPECT_FALSE(f.profit.button->interactable);
}

// The same call means three things, depending on the state: it cuts a cooldown short, refills a
// running effect, and does nothing to a booster that is ready.
TEST(BoostersTimer, FinishTimerEndsACooldownRestartsAnEffectAndLeavesAReadyBooster) {
    BoosterBar f;
    f.Frames(2);
    f.profit.timer->timerDuration = 300;
    f.profit.timer->StartTimer();
    f.Run(5);
    f.profit.timer->FinishTimer();
    f.Frames(2);
    EXPECT_EQ(f.profit.timer->state, State::WaitingToActivate);
    EXPECT_EQ(f.profit.timer->timerDuration, 0);  // the next cooldown is short again

    f.truck.timer->OnClick_Activate();
    f.Run(20);
    f.truck.timer->FinishTimer();
    // About 40 s were left, and the clock is set to the full length again.
    EXPECT_FLOAT_EQ(f.truck.timer->currTimer, 60);

    f.production.timer->FinishTimer();
    EXPECT_EQ(f.production.timer->state, State::WaitingToActivate);
}

// Seconds are cut, not rounded, so 59.5 gives 00:59. Minutes are not carried into hours: 60012 =
// 1000 * 60 + 12 gives 1000:12. Negative input shows zero without a minus sign, which matters
// because a clock runs slightly below zero before its phase ends.
TEST(BoostersTimer, FloatToTimeShowsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {60, "01:00"},     {59.5f, "00:59"},   {0, "00:00"},       {754, "12:34"},   {0.99f, "00:00"},
        {3599.9f, "59:59"}, {6000, "100:00"}, {60012, "1000:12"}, {-0.02f, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timer::FloatToTime(c.seconds), c.text) << c.seconds;
}

// Puts one booster in each state before the reload: profit in a long cooldown, truck running,
// production ready.
TEST(BoostersReload, TheVideoEndsCooldownsRestartsEffectsAndLeavesReadyBoosters) {
    BoosterBar f;
    f.Frames(2);
    f.profit.timer->timerDuration = 300;
    f.profit.timer->StartTimer();
    f.truck.timer->OnClick_Activate();
    f.Run(25);
    engine::Button* again = f.reloadImage->gameObject()->GetComponent<engine::Button>();
    EXPECT_TRUE(again->interactable);
    f.reload->OnVideoWatched();
    // Not set to zero but to less than one frame, so the normal countdown ends the cooldown and
    // runs its usual change of state, two frames later.
    EXPECT_FLOAT_EQ(f.profit.timer->currTimer, 0.01f);
    // The truck had about 35 s left and is back at its full length.
    EXPECT_FLOAT_EQ(f.truck.timer->currTimer, 60);
    EXPECT_EQ(f.production.timer->state, State::WaitingToActivate);
    // The button closes at once, although the truck effect is still running.
    EXPECT_FALSE(again->interactable);
    EXPECT_FLOAT_EQ(f.reloadImage->alpha(), 0.75f);
    f.Frames(2);
    EXPECT_EQ(f.profit.timer->state, State::WaitingToActivate);
    EXPECT_EQ(f.truck.timer->state, State::Activated);
}

// A bare scene without boosters leaves the list of timers empty after Boot, so the loop over them
// has nothing to do, yet the button is still disabled and faded.
TEST(BoostersReload, WithNoTimersItOnlyDimsItsButton) {
    engine::Runtime rt;
    engine::GameObject* obj = rt.scene().Create("Reload");
    auto* reload = obj->AddComponent<Boosters::ReloadBoosters>();
    reload->buttonImage = obj->AddComponent<engine::Image>();
    auto* button = obj->AddComponent<engine::Button>();
    rt.Boot();
    reload->OnVideoWatched();
    EXPECT_FALSE(button->interactable);
    EXPECT_FLOAT_EQ(reload->buttonImage->alpha(), 0.75f);
    EXPECT_TRUE(reload->boostersTimers.empty());
}
