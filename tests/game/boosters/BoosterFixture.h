/*
 * Builds a small booster scene in code and steps it, so that tests can press buttons and read the
 * results through plain pointers. The BoosterBar constructor creates the objects, fills in the
 * references between them and calls Boot last; Make does the wiring for one booster of type B. The
 * tests then move time through Frame, which Frames and Run repeat. AdsMgr::ins, GameManager::GM,
 * SoundManager::Instance and the engine's time scale are shared by the whole process, so two bars
 * must not be in use at once.
 */
#pragma once
// A booster bar on its own: the game manager's shared fields, the sound player, the ad
// bridge on the simulated SDK, the music, the info note, the truck's wheels and three
// booster buttons under one ReloadBoosters, laid out as the scene has them.
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/ads/AdsMgr.h"
#include "game/boosters/BoosterBase.h"
#include "game/boosters/ReloadBoosters.h"
#include "game/boosters/Timer.h"
#include "game/boosters/UIBoosterInfoPanel.h"
#include "game/core/GameManager.h"
#include "game/shell/SoundManager.h"
#include "sdk/SimulatedSdk.h"

namespace fixture {

// Pointers to the parts of one booster, filled in by Make. They point into the scene of the bar's
// runtime and own nothing, so they are of use only while that bar lives.
struct BoosterButton {
    Boosters::Timer* timer = nullptr;
    Boosters::BoosterBase* booster = nullptr;
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* ready = nullptr;
    engine::ParticleSystem* fireworks = nullptr;
    // Make creates the fill as a child of the object it hides, so the fill's parent is what tells
    // whether the progress bar is on show. fill must be set.
    engine::GameObject* bar() const { return fill->gameObject()->parent(); }
};

struct BoosterBar {
    engine::Runtime rt;
    std::shared_ptr<sdk::SimulatedBridge> bridge = std::make_shared<sdk::SimulatedBridge>();
    GameManager* gm = nullptr;
    AdsMgr* ads = nullptr;
    engine::AudioSource* music = nullptr;
    Boosters::ReloadBoosters* reload = nullptr;
    engine::Image* reloadImage = nullptr;
    Boosters::UIBoosterInfoPanel* info = nullptr;
    engine::Animator* wheels = nullptr;
    BoosterButton production, profit, truck;

    // policy is handed to the simulated activity and decides how a video ends; the tests use
    // "complete", "close", "fail" and "none". With withMusic false there is no Music object and
    // music stays null.
    explicit BoosterBar(const std::string& policy = "complete", bool withMusic = true) {
        engine::Scene& s = rt.scene();
        rt.SetJava(bridge);
        bridge->activity().policy = policy;
        // ins is static and may still hold the value an earlier test left, so it is cleared before
        // the new AdsMgr is added.
        AdsMgr::ins = nullptr;
        gm = s.Create("GameManager")->AddComponent<GameManager>();
        GameManager::GM = gm;
        engine::GameObject* sound = s.Create("SoundManager");
        sound->AddComponent<engine::AudioSource>();
        auto* sm = sound->AddComponent<SoundManager>();
        sm->BoosterActivated = std::make_shared<engine::AudioClip>(engine::AudioClip{"BoosterActivated", 44100, {0.f}});
        sm->OnVideoWatched = std::make_shared<engine::AudioClip>(engine::AudioClip{"OnVideoWatched", 44100, {0.f}});
        sm->Inicialization();
        SoundManager::Instance = sm;
        ads = s.Create("Ads")->AddComponent<AdsMgr>();
        if (withMusic) {
            music = s.Create("Music")->AddComponent<engine::AudioSource>();
            music->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Music", 44100, {0.f, 0.f}});
            music->loop = true;
            music->playOnAwake = true;
        }
        engine::GameObject* canvas = s.Create("Canvas");
        engine::GameObject* panel = s.Create("Info", canvas);
        info = panel->AddComponent<Boosters::UIBoosterInfoPanel>();
        info->description = s.Create("Description", panel)->AddComponent<engine::Text>();
        info->icon = s.Create("Icon", panel)->AddComponent<engine::Image>();
        panel->AddComponent<engine::Animator>();

        engine::GameObject* car = s.Create("Car", canvas);
        engine::GameObject* w = s.Create("Wheels", car);
        // The wheels' image and animator start switched off, so a test that finds them enabled
        // knows that the truck booster did it.
        w->AddComponent<engine::Image>()->SetEnabled(false);
        wheels = w->AddComponent<engine::Animator>();
        wheels->SetEnabled(false);

        engine::GameObject* bar = s.Create("BoosterBar", canvas);
        reload = bar->AddComponent<Boosters::ReloadBoosters>();
        engine::GameObject* again = s.Create("Reload", bar);
        reloadImage = again->AddComponent<engine::Image>();
        again->AddComponent<engine::Button>()->interactable = false;
        reload->buttonImage = reloadImage;

        production = Make<Boosters::BoosterProductionSpeed>(bar, "BoosterProductionSpeed");
        profit = Make<Boosters::BoosterProfitValue>(bar, "BoosterProfitValue");
        truck = Make<Boosters::BoosterTruckSpeed>(bar, "BoosterTruckSpeed");
        static_cast<Boosters::BoosterTruckSpeed*>(truck.booster)->carWheelsAnim = wheels;
        for (auto* b : {&production, &profit, &truck}) reload->AddTimer(b->timer);
        rt.Boot();
    }
    ~BoosterBar() {
        // Keep a later test's clock at its normal speed.
        engine::Time::SetTimeScale(1);
    }

    // B must derive from BoosterBase. The result is returned by value, which copies the pointers
    // and not the objects.
    template <class B>
    BoosterButton Make(engine::GameObject* bar, const std::string& name) {
        engine::Scene& s = rt.scene();
        BoosterButton b;
        engine::GameObject* obj = s.Create(name, bar);
        b.image = obj->AddComponent<engine::Image>();
        b.button = obj->AddComponent<engine::Button>();
        b.timer = obj->AddComponent<Boosters::Timer>();
        auto* booster = obj->AddComponent<B>();
        b.booster = booster;
        booster->usedDescription = name + " used";
        booster->iconSprite = std::make_shared<engine::Sprite>(engine::Sprite{name + "Icon", 1, 1, {0, 0, 0, 0}});
        b.timer->buttonImage = b.image;
        Boosters::Timer* timer = b.timer;
        // The listener copies the raw timer pointer, since b is a local that is gone by the time
        // of a click.
        b.button->AddListener([timer] { timer->SetSelectedBooster(); });
        engine::GameObject* back = s.Create("Bar", obj);
        b.fill = s.Create("Fill", back)->AddComponent<engine::Image>();
        back->SetActive(false);
        b.timer->progressbar = b.fill;
        b.text = s.Create("Time", obj)->AddComponent<engine::Text>();
        b.timer->timerText = b.text;
        b.ready = s.Create("Ready", obj);
        b.ready->SetActive(false);
        b.timer->ready = b.ready;
        engine::GameObject* sparks = s.Create("Fireworks", obj);
        b.fireworks = sparks->AddComponent<engine::ParticleSystem>();
        sparks->SetActive(false);
        booster->fireworks = b.fireworks;
        return b;
    }

    // The bridge is pumped first, so a video result delivered in the pump can act before the scene
    // steps.
    void Frame(float dt = 1.f / 60) {
        bridge->activity().Pump();
        rt.Step(dt);
    }
    // Run turns seconds into a count for this, rounding to the nearest frame: 0.2 s gives 12 and
    // 29.9 s gives 1794.
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Seconds of real time at 60 frames a second.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Counts the entries for one clip in the runtime's log of played sounds. The cast lets a const
    // method reach audio(); the loop only reads.
    int Played(const std::string& clip) const {
        int n = 0;
        for (auto& p : const_cast<engine::Runtime&>(rt).audio().played) n += p.clip == clip;
        return n;
    }
};

}  // namespace fixture
