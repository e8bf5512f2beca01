#pragma once
// A small game scene for the unit tests: the game manager with its components, a
// tower of a few floors laid out as the floor binding expects, the level display, the
// tutorial, both upgrade panels and the level-up bonus panel. No art.
#include <memory>
#include <gtest/gtest.h>
#include <string>

#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/core/GameStartUp.h"
#include "game/core/Income.h"
#include "game/core/ProductDataProfit.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/MoveToCoinsTopPanel.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/DebugSavePanel.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/UIGetBonusCoins.h"
#include "game/progression/Lvl.h"
#include "game/progression/UIChooseProduct.h"
#include "game/progression/UISetFloors.h"
#include "game/shell/SoundManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "game/progression/ChoicePanelParts.h"
#include "game/upgrades/UpgradePanelParts.h"

namespace fixture {

inline engine::GameObject* Child(engine::Scene& s, engine::GameObject* parent, const std::string& name) {
    return s.Create(name, parent);
}

template <class T>
T* With(engine::GameObject* obj) {
    return obj->AddComponent<T>();
}

struct MiniGame {
    engine::Runtime rt;
    GameManager* gm = nullptr;
    UpdateData* ud = nullptr;
    SaveManager* sm = nullptr;
    Income* income = nullptr;
    Lvl* lvl = nullptr;
    Tutorial* tutorial = nullptr;
    UIUpdateBehavior* floorPanel = nullptr;
    UIUpdateBehavior* deliveryPanel = nullptr;
    UIGetBonusCoins* bonus = nullptr;
    engine::GameObject* floors = nullptr;
    engine::GameObject* choice = nullptr;

    explicit MiniGame(int floorCount = 3, int openEach = 5, int maxLvl = 1000) {
        engine::Scene& s = rt.scene();
        engine::GameObject* hub = s.Create("GameManager");
        auto* startUp = With<GameStartUp>(hub);
        gm = With<GameManager>(hub);
        ud = With<UpdateData>(hub);
        sm = With<SaveManager>(hub);
        With<ProductDataProfit>(hub);
        income = With<Income>(Child(s, hub, "Income"));
        ud->openFloorEachAmountLvl = openEach;
        ud->adsFloorDivider = 3;

        engine::GameObject* canvas = s.Create("Canvas");
        income->textCoins = With<engine::Text>(Child(s, canvas, "Coins"));
        income->textCoinsOneSecond = With<engine::Text>(Child(s, canvas, "Income"));
        gm->currentAmountBoxesStore = With<engine::Text>(Child(s, canvas, "Boxes"));

        engine::GameObject* sound = Child(s, canvas, "Sound");
        With<engine::AudioSource>(sound);
        auto* soundManager = With<SoundManager>(sound);
        soundManager->OnLevelUp = std::make_shared<engine::AudioClip>(engine::AudioClip{"OnLevelUp", 44100, {}});
        soundManager->OpenPanel = std::make_shared<engine::AudioClip>(engine::AudioClip{"OpenPanel", 44100, {}});
        gm->soundManager = soundManager;

        engine::GameObject* level = Child(s, canvas, "Level");
        With<engine::AudioSource>(level)->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Ready", 44100, {}});
        lvl = With<Lvl>(level);
        lvl->maxLvl = maxLvl;
        lvl->textLvl = With<engine::Text>(Child(s, level, "Text"));
        lvl->barExp = With<engine::Image>(Child(s, level, "Bar"));
        lvl->barExp->SetFillAmount(0);
        engine::GameObject* up = Child(s, level, "LvlUp");
        With<engine::Image>(up)->sprite = std::make_shared<engine::Sprite>(engine::Sprite{"arrow_up", 1, 1, {0, 0, 0, 0}});
        lvl->lvlUp = With<engine::Button>(up);
        lvl->lvlUp->interactable = false;
        With<engine::Animator>(up)->SetEnabled(false);

        // Tower root, its parent and the scroll content, as the tower layout expects.
        floors = Child(s, Child(s, Child(s, canvas, "Content"), "Tower"), "Floors");
        for (int i = 0; i < floorCount; ++i) AddFloor(i);
        With<UISetFloors>(floors);
        ud->GlowClock = Upgradeable(canvas, "运货");

        floorPanel = Panel(canvas, "PanelUpdateFloor", "UpdateFloor");
        deliveryPanel = Panel(canvas, "PanelUpdateDelivery", "UpdateDelivery");
        UpgradePanelParts(s, *floorPanel, 2);
        UpgradePanelParts(s, *deliveryPanel, 1);
        gm->uiUpdateBehavior = floorPanel;

        engine::GameObject* bonusPanel = Child(s, canvas, "PanelBonusLvlUp");
        bonus = With<UIGetBonusCoins>(bonusPanel);
        bonus->freeButton = With<engine::Text>(Child(s, bonusPanel, "Free"));
        bonus->adsButton = With<engine::Text>(Child(s, bonusPanel, "Ads"));
        bonus->upLvl = With<engine::Text>(Child(s, bonusPanel, "Headline"));
        bonusPanel->SetActive(false);
        lvl->panelBonusLvlUp = bonusPanel;

        choice = Child(s, canvas, "PanelChooseItem");
        ChoicePanel(rt, choice, *ud);
        choice->SetActive(false);
        gm->panelChooseItem = choice;
        gm->rewardPanel = With<MoveToCoinsTopPanel>(Child(s, canvas, "Reward"));
        gm->debugSavePanel = With<DebugSavePanel>(Child(s, canvas, "DebugSave"));
        gm->rootFloors = floors;

        engine::GameObject* car = Child(s, canvas, "CarTime");
        sm->carArrivalTime = With<CarArrivalTime>(car);
        sm->carArrivalTime->SetEnabled(false);

        engine::GameObject* t = Child(s, canvas, "Tutorial");
        tutorial = With<Tutorial>(t);
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* hint = Child(s, t, "Step" + std::to_string(i));
            hint->SetActive(false);
            tutorial->ObjectStep.push_back(hint);
        }
        gm->tutorial = tutorial;

        startUp->lvl = lvl;
        startUp->gameManager = gm;
    }

    // A button whose child 0 is the marker (image and animator) and child 1 the level label.
    engine::Button* Upgradeable(engine::GameObject* parent, const std::string& name) {
        engine::Scene& s = rt.scene();
        engine::GameObject* obj = Child(s, parent, name);
        auto* button = With<engine::Button>(obj);
        engine::GameObject* marker = Child(s, obj, "Marker");
        With<engine::Image>(marker);
        With<engine::Animator>(marker);
        With<engine::Text>(Child(s, obj, "Lvl"));
        return button;
    }

    engine::Button* Offer(engine::GameObject* cover, const std::string& tag) {
        engine::Scene& s = rt.scene();
        engine::GameObject* obj = Child(s, cover, tag);
        obj->tag = tag;
        auto* button = With<engine::Button>(obj);
        With<engine::Text>(Child(s, obj, "Text"));
        With<engine::Image>(Child(s, obj, "Available"));
        return button;
    }

    // Children: 0 wall, 1 machinery "FLOOR" (N-3), 2 cover (N-2), 3 frame.
    void AddFloor(int index) {
        engine::Scene& s = rt.scene();
        engine::GameObject* floor = Child(s, floors, "Floor" + std::to_string(index));
        engine::GameObject* wall = Child(s, floor, "Wall");
        engine::Button* machine = Upgradeable(floor, "FLOOR");
        auto* wmb = With<WorkerMachineryBehavior>(machine->gameObject());
        wmb->costProductUI = With<engine::Text>(Child(s, machine->gameObject(), "Price"));
        wmb->wall = With<engine::Image>(wall);
        wmb->worker = With<engine::Image>(Child(s, machine->gameObject(), "Worker"));
        wmb->SetEnabled(false);
        engine::GameObject* cover = Child(s, floor, "Cover");
        Child(s, cover, "Back");
        Offer(cover, "Simple");
        Offer(cover, "Ads");
        engine::GameObject* lock = Child(s, cover, "Lock");
        Child(s, lock, "Back");
        Child(s, lock, "Icon");
        With<engine::Text>(Child(s, lock, "Text"));
        Child(s, floor, "Frame");
    }

    UIUpdateBehavior* Panel(engine::GameObject* parent, const std::string& name, const std::string& tag) {
        engine::Scene& s = rt.scene();
        engine::GameObject* obj = Child(s, parent, name);
        obj->tag = tag;
        auto* ui = With<UIUpdateBehavior>(obj);
        ui->panelUpdate = obj;
        ui->currentLvl = With<engine::Text>(Child(s, obj, "Lvl"));
        engine::GameObject* buy = Child(s, obj, "Buy");
        With<engine::Image>(buy);
        ui->updateButton = With<engine::Button>(buy);
        obj->SetActive(false);
        return ui;
    }

    // Scene start: runs the start-up, which ends with the (new-game) load.
    MiniGame& Boot() {
        rt.Boot();
        return *this;
    }
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    engine::GameObject* Floor(int i) const { return floors->GetChild(i); }
    engine::GameObject* Cover(int i) const { return Floor(i)->GetChild(2); }
    engine::Button* Buy(int floor, const std::string& tag) const {
        return Cover(floor)->GetChild(tag == "Simple" ? 1 : 2)->GetComponent<engine::Button>();
    }
    bool Lit(int floor, const std::string& tag) const {
        return Buy(floor, tag)->gameObject()->GetChild(1)->GetComponent<engine::Image>()->enabled();
    }
    bool Marker(const std::string& key) const {
        auto* image = UpdateData::updates[key].glow->gameObject()->GetChild(0)->GetComponent<engine::Image>();
        auto* animator = image->gameObject()->GetComponent<engine::Animator>();
        // Image and animation always go together.
        EXPECT_EQ(image->enabled(), animator->enabled());
        return image->enabled();
    }
    void SetCoins(double coins) {
        gm->coins = coins;
        ud->CheckAvailableUpdate();
    }
};

}  // namespace fixture
