// The settings' toggles silence what the desktop's mixer really sends to the speakers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Runtime.h"
#include "game/shell/SoundManager.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/core/Session.h"

namespace {

// Peak of `seconds` of mixed output.
float Peak(desktop::SdlAudioOut& out, float seconds) {
    std::vector<float> buf(2 * static_cast<std::size_t>(44100 * seconds));
    out.mixer()->Mix(buf.data(), static_cast<int>(buf.size() / 2));
    float peak = 0;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    return peak;
}

struct Game {
    host::Session session{host::SessionOptions{"memory", 1, "complete", false}};
    std::shared_ptr<desktop::SdlAudioOut> out;

    Game() {
        Listen();
        session.onNewRuntime = [this](engine::Runtime&) { Listen(); };
        session.Start();
        session.Step(1.f / 60);
    }
    // A fresh mixer for every runtime, so nothing of an earlier one is heard.
    void Listen() {
        out = std::make_shared<desktop::SdlAudioOut>();
        out->OpenSilent(44100);
        session.runtime().SetAudio(out);
    }
    void Press(const std::string& path) {
        engine::GameObject* o = session.runtime().scene().Find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(session.runtime().Press(*o)) << path;
    }
};

TEST(DesktopShellAudio, TheTogglesSilenceTheMixersMusicAndEffectsAcrossARestart) {
    Game g;
    // The new game's panel sound ends within a second; the music goes on.
    Peak(*g.out, 1);
    EXPECT_GT(Peak(*g.out, 0.5f), 0.05f) << "the music plays";
    g.Press("Canvas/Hud/Settings");
    g.Press("Canvas/SettingsPanel/Body/Music");
    Peak(*g.out, 1);  // the panel's and the toggle's own sounds end
    EXPECT_GE(g.out->mixer()->activeVoices(), 1);
    EXPECT_EQ(Peak(*g.out, 0.5f), 0) << "music off";

    SoundManager::Instance->PlaySound(Sounds::OnLevelUp);
    EXPECT_GT(Peak(*g.out, 0.3f), 0.05f) << "an effect with sounds on";
    Peak(*g.out, 1);
    g.Press("Canvas/SettingsPanel/Body/Sound");
    SoundManager::Instance->PlaySound(Sounds::OnLevelUp);
    EXPECT_EQ(Peak(*g.out, 0.5f), 0) << "sounds off";

    g.session.Restart();
    g.session.Step(1.f / 60);
    EXPECT_GE(g.out->mixer()->activeVoices(), 1) << "the music's voice runs, silent";
    EXPECT_EQ(Peak(*g.out, 1), 0) << "both stay off after a restart";
    SoundManager::Instance->PlaySound(Sounds::OnLevelUp);
    EXPECT_EQ(Peak(*g.out, 0.5f), 0);

    g.Press("Canvas/Hud/Settings");
    g.Press("Canvas/SettingsPanel/Body/Music");
    EXPECT_GT(Peak(*g.out, 0.5f), 0.05f) << "music on again";
}

// With a device the music is synthesised off the main thread; its voice starts at the
// first Collect after that, with the volume and pitch it was given meanwhile.
TEST(DesktopShellAudio, ALongClipIsMadeInTheBackgroundAndStartsWhenReady) {
    for (bool stopFirst : {false, true}) {
        SCOPED_TRACE(stopFirst);
        desktop::SdlAudioOut out;
        out.OpenSilent(100, true);
        out.mixer()->masterVolume = 1;
        auto lazy = std::make_shared<engine::AudioClip>();
        lazy->name = "Long";
        lazy->sampleRate = 100;
        lazy->synth = std::make_shared<engine::ClipSynth>();
        lazy->synth->make = [] { return std::vector<float>(100, 0.5f); };
        int id = out.StartVoice(lazy, true, 1, 1);
        EXPECT_EQ(out.mixer()->activeVoices(), 0);
        out.SetVoice(id, 0.5f, 1);
        if (stopFirst) out.StopVoice(id);
        // Bounded: the clip takes microseconds to make.
        for (int i = 0; i < 5000 && out.pendingVoices() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            out.Collect();
        }
        ASSERT_EQ(out.pendingVoices(), 0u);
        if (stopFirst) {
            EXPECT_EQ(out.mixer()->activeVoices(), 0);
        } else {
            ASSERT_EQ(out.mixer()->activeVoices(), 1);
            std::vector<float> buf(20);
            out.mixer()->Mix(buf.data(), 10);
            EXPECT_FLOAT_EQ(buf[0], 0.25f);
        }
    }
}

}  // namespace
