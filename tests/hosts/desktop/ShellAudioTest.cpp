// The settings' toggles silence what the desktop's mixer really sends to the speakers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <memory>
#include <thread>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "game/progression/Lvl.h"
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

// A saved game: floor 0 open, coins to spend, the tutorial done, nothing to offer for
// the time away (no income yet).
void SavedFloor0(engine::Store& store) {
    store.SetString("Save", "1000000=0=0=1,运货=0,FLOOR0=0,");
    for (const char* list : {"Products", "Workers", "Walls"}) store.SetString(list, "0,");
    store.SetInt("Lvl", 1);
    store.SetInt("TutorialStep", 5);
}

struct Game {
    host::Session session{host::SessionOptions{"memory", 1, "complete", false}};
    std::shared_ptr<desktop::SdlAudioOut> out;

    // `prepare` writes the store before the game starts.
    explicit Game(const std::function<void(engine::Store&)>& prepare = {}) {
        if (prepare) prepare(session.store());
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

// Every player of a sound effect follows the sound toggle, not only the sound manager's:
// the upgrade button's and the level display's own players too (the level display puts
// its volume back to 1 whenever the bar moves). Each effect is heard with sounds on, so
// each silence below is the toggle's doing.
TEST(DesktopShellAudio, SoundsOffSilenceEveryEffectOnTheMixer) {
    struct Effect {
        const char* name;
        const char* clip;
        std::function<void(Game&)> play;
    };
    const Effect effects[] = {
        {"the sound manager's", "OnLevelUp", [](Game&) { SoundManager::Instance->PlaySound(Sounds::OnLevelUp); }},
        {"the upgrade button's", "OnUpgrade",
         [](Game& g) {
             g.Press("Canvas/Game/Content/Tower/Floors/Floor0/FLOOR0");
             g.session.Step(1.f / 60);
             g.Press("Canvas/PanelUpdateFloor/Body/Buy");
         }},
        {"the level display's", "RateMePanelAppear",
         [](Game& g) {
             // Experience that fills the bar: the display announces the level-up.
             Lvl::LV->IncreaseExpLvl(1e6);
             for (int i = 0; i < 150; ++i) g.session.Step(1.f / 60);
             ASSERT_TRUE(Lvl::LV->lvlUp->interactable);
         }},
    };
    // Sounds on; switched off in this run; stored off by an earlier run.
    enum class Toggle { On, SwitchedOff, StoredOff };
    for (Toggle toggle : {Toggle::On, Toggle::SwitchedOff, Toggle::StoredOff}) {
        const bool soundOn = toggle == Toggle::On;
        for (const Effect& e : effects) {
            const char* how[] = {", sounds on", ", sounds switched off", ", sounds stored off"};
            SCOPED_TRACE(std::string(e.name) + how[static_cast<int>(toggle)]);
            Game g([&](engine::Store& store) {
                SavedFloor0(store);
                if (toggle != Toggle::StoredOff) return;
                store.SetInt("MusicOn", 1);
                store.SetInt("SoundOn", 1);
            });
            if (toggle != Toggle::StoredOff) {
                g.Press("Canvas/Hud/Settings");
                g.Press("Canvas/SettingsPanel/Body/Music");
                if (!soundOn) g.Press("Canvas/SettingsPanel/Body/Sound");
                g.Press("Canvas/SettingsPanel/Body/Close");
            }
            for (int i = 0; i < 120; ++i) g.session.Step(1.f / 60);
            Peak(*g.out, 2);  // the panel's and the toggles' own sounds end
            ASSERT_EQ(Peak(*g.out, 0.5f), 0) << "the music is off";
            const std::size_t before = g.out->played.size();
            e.play(g);
            ASSERT_TRUE(std::any_of(g.out->played.begin() + static_cast<std::ptrdiff_t>(before), g.out->played.end(),
                                    [&](const engine::AudioOut::Played& p) { return p.clip == e.clip; }))
                << "the effect played";
            const float peak = Peak(*g.out, 1);
            if (soundOn) EXPECT_GT(peak, 0.01f);
            else EXPECT_EQ(peak, 0);
        }
    }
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
