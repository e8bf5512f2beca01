/*
 * Builds a playable scene in code, so a test can drive the real components without scene assets.
 * The MiniGame constructor creates the objects and wires their pointers, Boot then runs the
 * start-up, and Frames advances the clock. Helpers such as Buy, Lit and Marker find things by
 * child index, so the order in which AddFloor, Offer and Upgradeable create children is part of
 * the contract. The free Fixture functions act as prefab builders that the game calls when it
 * needs a box, an income label or a coin.
 */
#pragma once
// A small game scene for the unit tests: the game manager with its components, a
// tower of a few floors laid out as the floor binding expects (each with its production
// line), the lift, the truck, the level display, the tutorial, both upgrade panels, the
// bonus panels, the reward panel and the debug save panels. Sprites are 1x1 stand-ins.
//
// Geometry (canvas units): floor i at y = 220 i; a box appears at (55, -20) on its
// floor, drops to y -30 and rides to x -230.4; the lift's box root is scaled by 100 and
// placed so that floor 0's conveyor end is 1.7 lift units above the storage point
// (-0.44, -16). The truck starts at x -420 on the road, the dock is at 40, the end at 420.
#include <cstdint>
#include <memory>
#include <vector>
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
#include "game/factory/BoxBehavior.h"
#include "game/factory/BoxMoveToCar.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/CarBehavior.h"
#include "game/factory/MachineryAcceleration.h"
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

// Adds a T and hands back the component itself, so a field can be wired in the same expression
// that creates its object. Use the returned pointer for setup and leave its lifetime to the scene.
template <class T>
T* With(engine::GameObject* obj) {
    return obj->AddComponent<T>();
}

// The pixel buffer holds four bytes per pixel, all zero: the default 1x1 takes 4 bytes, a 2x3
// sprite 24. The product is computed as int before the cast, so keep the sizes small and not
// negative.
inline engine::SpritePtr Sprite1(const std::string& name, int w = 1, int h = 1) {
    return std::make_shared<engine::Sprite>(engine::Sprite{name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))});
}

// The position is local to the parent, with z fixed at 0, so moving or scaling the parent moves
// the object as well.
inline engine::GameObject* At(engine::Scene& s, engine::GameObject* parent, const std::string& name, engine::Vec2 pos) {
    engine::GameObject* o = s.Create(name, parent);
    o->SetLocalPosition({pos.x, pos.y, 0});
    return o;
}

// Templates as the scene has them, with the scene's speeds and tolerances.
inline engine::GameObject* FixtureBox(engine::GameObject* parent) {
    // The scene is taken from the parent, so a builder needs a parent that is not null. The same
    // holds for the label and coin builders below.
    engine::GameObject* obj = parent->scene().Create("Box", parent);
    obj->sizeDelta = {48, 48};
    With<engine::Image>(obj);
    auto* box = With<BoxBehavior>(obj);
    box->boxSpeedMove = 1.5f;
    box->testDistantion = 0.02f;
    // Static, so the two sprites are made on the first call and shared by every later box, also
    // across tests in one run. Boxes can then be compared by sprite pointer.
    static const engine::SpritePtr packed = Sprite1("box_packed"), lifted = Sprite1("box_lift");
    box->spriteBasicBox = packed;
    box->spriteLifterBox = lifted;
    return obj;
}

// Builder for the income label. The text becomes child 0, the badge child 1 and the coin child 2,
// and the label's own textIncome field points at child 0.
inline engine::GameObject* FixtureIncomeLabel(engine::GameObject* parent) {
    engine::Scene& s = parent->scene();
    engine::GameObject* obj = At(s, parent, "BoxToCar", {40, 0});
    auto* label = With<BoxMoveToCar>(obj);
    label->boxSpeedMove = 150;
    label->textIncome = With<engine::Text>(s.Create("Text", obj));
    With<engine::Image>(s.Create("Badge", obj));
    With<engine::Image>(s.Create("Coin", obj));
    return obj;
}

inline engine::GameObject* FixtureCoin(engine::GameObject* parent) {
    engine::GameObject* obj = parent->scene().Create("Coin", parent);
    With<engine::Image>(obj);
    return obj;
}

// Owns the runtime, and through it the scene; the raw pointers below are borrowed from that scene
// and must not be deleted or kept after the MiniGame is gone. Those still null after construction
// would be a wiring mistake, as the constructor and its Build helpers set each of them.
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
    engine::GameObject* lift = nullptr;
    CarBehavior* car = nullptr;
    MoveToCoinsTopPanel* reward = nullptr;
    UIGetBonusCoins* offline = nullptr;

    // Only builds the scene: a test has to call Boot before it expects start-up results. Change
    // tuning values between construction and Boot if the start-up should see them. A floorCount of
    // 0 simply leaves the tower empty.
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
        // Divides the price of a floor that is unlocked through a video. Floor 1 at 45000 then
        // costs 15000, which is why the ads routing test ends with 5000 of its 20000 coins.
        ud->adsFloorDivider = 3;
        gm->setAnimatorWorker = "Worker";
        // A prefab here is a name plus a builder function, so each instance is made by running
        // FixtureBox again instead of copying an object.
        gm->prefabBox = engine::Prefab{"Box", FixtureBox};
        gm->prefabBoxToCar = engine::Prefab{"BoxToCar", FixtureIncomeLabel};

        engine::GameObject* canvas = s.Create("Canvas");
        income->textCoins = With<engine::Text>(Child(s, canvas, "Coins"));
        income->textCoinsOneSecond = With<engine::Text>(Child(s, canvas, "Income"));
        gm->currentAmountBoxesStore = With<engine::Text>(Child(s, canvas, "Boxes"));
        gm->currentAmountProfit = With<engine::Text>(Child(s, canvas, "Profit"));
        gm->canvas = canvas;

        engine::GameObject* sound = Child(s, canvas, "Sound");
        With<engine::AudioSource>(sound);
        auto* soundManager = With<SoundManager>(sound);
        // The clips carry no samples. Their names are what matters: tests count playback by
        // looking for the clip name in the runtime's list of played sounds.
        soundManager->OnLevelUp = std::make_shared<engine::AudioClip>(engine::AudioClip{"OnLevelUp", 44100, {}});
        soundManager->OpenPanel = std::make_shared<engine::AudioClip>(engine::AudioClip{"OpenPanel", 44100, {}});
        gm->soundManager = soundManager;

        engine::GameObject* level = Child(s, canvas, "Level");
        With<engine::AudioSource>(level)->clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"Ready", 44100, {}});
        lvl = With<Lvl>(level);
        lvl->maxLvl = maxLvl;
        lvl->textLvl = With<engine::Text>(Child(s, level, "Text"));
        lvl->barExp = With<engine::Image>(Child(s, level, "Bar"));
        // The bar starts empty, and further down the level-up button starts locked with its
        // animator off, so any later change comes from the code under test.
        lvl->barExp->SetFillAmount(0);
        engine::GameObject* up = Child(s, level, "LvlUp");
        With<engine::Image>(up)->sprite = std::make_shared<engine::Sprite>(engine::Sprite{"arrow_up", 1, 1, {0, 0, 0, 0}});
        lvl->lvlUp = With<engine::Button>(up);
        lvl->lvlUp->interactable = false;
        With<engine::Animator>(up)->SetEnabled(false);

        // Tower root, its parent and the scroll content, as the tower layout expects.
        floors = Child(s, Child(s, Child(s, canvas, "Content"), "Tower"), "Floors");
        // Each call appends one child to the tower root, so the loop index, the floor's name and
        // its child index agree. Floor(i) depends on that.
        for (int i = 0; i < floorCount; ++i) AddFloor(i);
        With<UISetFloors>(floors);
        // Floor 0's conveyor ends at world (-2.304, -0.3); the storage point is 1.7 below.
        lift = At(s, canvas, "LiftBoxes", {-250 + 44, -30 - 170 + 1600});
        // With this scale one lift unit is 100 canvas units. The storage point (-0.44, -16)
        // becomes (-44, -1600), and added to the lift's position (-206, 1400) it lands at (-250,
        // -200). That is 170 canvas units, or 1.7 lift units, below the belt height of -30.
        lift->SetLocalScale({100, 100, 1});
        gm->liftForAllBoxes = lift;
        ud->GlowClock = Upgradeable(canvas, "运货");

        floorPanel = Panel(canvas, "PanelUpdateFloor", "UpdateFloor");
        deliveryPanel = Panel(canvas, "PanelUpdateDelivery", "UpdateDelivery");
        // These calls dereference the panels, so they have to follow the two Panel calls above.
        UpgradePanelParts(s, *floorPanel, 2);
        UpgradePanelParts(s, *deliveryPanel, 1);
        gm->uiUpdateBehavior = floorPanel;

        engine::GameObject* bonusPanel = Child(s, canvas, "PanelBonusLvlUp");
        bonus = With<UIGetBonusCoins>(bonusPanel);
        bonus->freeButton = With<engine::Text>(Child(s, bonusPanel, "Free"));
        bonus->adsButton = With<engine::Text>(Child(s, bonusPanel, "Ads"));
        bonus->upLvl = With<engine::Text>(Child(s, bonusPanel, "Headline"));
        // Hidden once its parts are in place. Lvl keeps the object itself, while the bonus field
        // keeps the component that holds the amounts.
        bonusPanel->SetActive(false);
        lvl->panelBonusLvlUp = bonusPanel;

        engine::GameObject* offlinePanel = Child(s, canvas, "PanelOfflineEarnings");
        offline = With<UIGetBonusCoins>(offlinePanel);
        offline->freeButton = With<engine::Text>(Child(s, offlinePanel, "Free"));
        offline->adsButton = With<engine::Text>(Child(s, offlinePanel, "Ads"));
        offlinePanel->SetActive(false);
        gm->panelOfflineEarnings = offlinePanel;

        choice = Child(s, canvas, "PanelChooseItem");
        ChoicePanel(rt, choice, *ud);  // also the product, worker and wall pictures
        choice->SetActive(false);
        // Has to follow ChoicePanel, which supplies the pictures read here. Child 1 of a floor is
        // its machinery button, the object that carries the WorkerMachineryBehavior.
        for (int i = 0; i < floorCount; ++i) {
            // What a finished choice gives a floor, for tests that open one without it.
            auto* wmb = Floor(i)->GetChild(1)->GetComponent<WorkerMachineryBehavior>();
            wmb->spriteBox = ud->products[0];
            wmb->worker->sprite = ud->workers[0];
        }
        gm->panelChooseItem = choice;
        // Sets the reward member that the next line copies into the manager; in the other order
        // the manager would keep a null pointer.
        BuildReward(canvas);
        gm->rewardPanel = reward;
        gm->debugSavePanel = SaveLabels(Child(s, canvas, "DebugSave"));
        // A second set of four labels hangs on the first panel as its loadedSave, so both can be
        // reached from the manager's single debugSavePanel.
        gm->debugSavePanel->loadedSave = SaveLabels(Child(s, canvas, "DebugLoaded"));
        gm->rootFloors = floors;
        // Writes through sm and sets car, so it needs the SaveManager created at the top of the
        // constructor.
        BuildRoad(canvas);

        engine::GameObject* t = Child(s, canvas, "Tutorial");
        tutorial = With<Tutorial>(t);
        // Pushed in creation order, so ObjectStep[0] is Step0 and ObjectStep[4] is Step4. All five
        // start hidden.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* hint = Child(s, t, "Step" + std::to_string(i));
            hint->SetActive(false);
            tutorial->ObjectStep.push_back(hint);
        }
        gm->tutorial = tutorial;
        // Without its first frame: the tests of other components play a new game, which the
        // welcome would hold still. The tutorial's own tests enable it.
        tutorial->SetEnabled(false);

        // The start-up component was added to the hub first, but its links are filled in last,
        // because lvl did not exist then. They must be set before Boot.
        startUp->lvl = lvl;
        startUp->gameManager = gm;
    }

    // A button whose child 0 is the marker (image and animator) and child 1 the level label.
    engine::Button* Upgradeable(engine::GameObject* parent, const std::string& name) {
        engine::Scene& s = rt.scene();
        engine::GameObject* obj = Child(s, parent, name);
        auto* button = With<engine::Button>(obj);
        // Created before the label so that it becomes child 0, where Marker() looks for the image
        // and animator. Callers may append more children, which start at index 2.
        engine::GameObject* marker = Child(s, obj, "Marker");
        With<engine::Image>(marker);
        With<engine::Animator>(marker);
        With<engine::Text>(Child(s, obj, "Lvl"));
        return button;
    }

    // The tag doubles as the object's name. The text is child 0 and the availability image child
    // 1, and Lit reads the latter by that index.
    engine::Button* Offer(engine::GameObject* cover, const std::string& tag) {
        engine::Scene& s = rt.scene();
        engine::GameObject* obj = Child(s, cover, tag);
        obj->tag = tag;
        auto* button = With<engine::Button>(obj);
        With<engine::Text>(Child(s, obj, "Text"));
        With<engine::Image>(Child(s, obj, "Available"));
        return button;
    }

    // Used for both the current and the loaded save labels. The component sits on the object
    // passed in and its four texts are that object's children.
    DebugSavePanel* SaveLabels(engine::GameObject* obj) {
        auto* panel = With<DebugSavePanel>(obj);
        panel->save1 = With<engine::Text>(Child(rt.scene(), obj, "Save1"));
        panel->save2 = With<engine::Text>(Child(rt.scene(), obj, "Save2"));
        panel->save3 = With<engine::Text>(Child(rt.scene(), obj, "Save3"));
        panel->save4 = With<engine::Text>(Child(rt.scene(), obj, "Save4"));
        return panel;
    }

    // The panel (background, its coin, amount and close button), and the flight from
    // (0, 80) to the coin counter's icon at (-227, 430).
    void BuildReward(engine::GameObject* canvas) {
        engine::Scene& s = rt.scene();
        engine::GameObject* root = Child(s, canvas, "RewardPanel");
        engine::GameObject* background = Child(s, root, "Background");
        auto* backImage = With<engine::Image>(background);
        backImage->color = {0, 0, 0, 0.713f};
        With<engine::Image>(Child(s, background, "Coin"));
        auto* amount = With<engine::Text>(Child(s, background, "Amount"));
        engine::GameObject* close = Child(s, background, "Close");
        With<engine::Image>(close);
        auto* closeButton = With<engine::Button>(close);
        With<engine::Text>(Child(s, close, "Text"));
        // The root is switched off while the background stays active in itself. Whether the panel
        // is open must therefore be read from the parent of panelReward, not from panelReward.
        root->SetActive(false);
        engine::GameObject* icon = At(s, canvas, "CoinIcon", {-227, 430});
        engine::GameObject* fly = Child(s, canvas, "RewardFly");
        // One prefab serves twice: it makes the holder that carries the flight component, and it
        // is the template for the coins in the flight. The holder is inactive, so it does not show
        // as an extra coin.
        const engine::Prefab coin{"Coin", FixtureCoin};
        engine::GameObject* holder = s.Instantiate(coin, fly);
        holder->SetActive(false);
        reward = With<MoveToCoinsTopPanel>(holder);
        reward->coinTemplate = coin;
        reward->startFlyPoint = At(s, fly, "Start", {0, 80});
        reward->pointFly = At(s, fly, "End", {-227, 430});
        reward->imageCoinIncrease = icon;
        reward->panelReward = backImage;
        reward->buttonClosePanelReward = closeButton;
        reward->bottomText = amount;
        reward->parentForFly = fly;
        // The listener holds a Ref instead of the raw pointer and tests get() before the call, so
        // a click after the component is gone does nothing.
        engine::Ref<MoveToCoinsTopPanel> panel(reward);
        closeButton->AddListener([panel] {
            if (auto* p = panel.get()) p->CallAnimationClose();
        });
    }

    // The road: manager, dock, end point, truck and its countdown.
    void BuildRoad(engine::GameObject* canvas) {
        engine::Scene& s = rt.scene();
        engine::GameObject* ground = At(s, canvas, "Ground", {0, -400});
        auto* manager = With<engine::Animator>(Child(s, ground, "Manager"));
        // Dock, end point and truck share the parent Ground, so their local x values compare
        // directly: the truck covers 460 units from -420 to 40, then 380 more to 420.
        engine::GameObject* dock = At(s, ground, "PointLeft", {40, 0});
        engine::GameObject* end = At(s, ground, "PointRight", {420, 0});
        engine::GameObject* truck = At(s, ground, "Car", {-420, 0});
        With<engine::Animator>(truck);
        car = With<CarBehavior>(truck);
        car->carSpeedMove = 4;
        car->testDistantion = 1;
        car->pointLeft = dock;
        car->pointRight = end;
        car->managerAnim = manager;
        engine::GameObject* countdown = Child(s, ground, "CarTime");
        With<engine::Text>(countdown);
        // The save manager and the truck must share this one countdown. It also points back at the
        // truck and starts disabled, so no time runs until something enables it.
        sm->carArrivalTime = With<CarArrivalTime>(countdown);
        sm->carArrivalTime->SetEnabled(false);
        sm->carArrivalTime->carBehavior = car;
        car->carArrivalTime = sm->carArrivalTime;
    }

    // Children: 0 wall, 1 machinery "FLOOR" (N-3), 2 cover (N-2), 3 frame. The line
    // (machine, packer, belt, worker, boxes) hangs below the wall, so N stays 4.
    void AddFloor(int index) {
        engine::Scene& s = rt.scene();
        engine::GameObject* floor = At(s, floors, "Floor" + std::to_string(index), {0, 220.f * index});
        // Creation order fixes the child indices: wall 0, machinery 1, cover 2, frame 3. An object
        // inserted between them would break Floor(i)->GetChild(1) and Cover.
        engine::GameObject* wall = Child(s, floor, "Wall");
        engine::Button* machine = Upgradeable(floor, "FLOOR");
        auto* wmb = With<WorkerMachineryBehavior>(machine->gameObject());
        // Upgradeable has already placed the marker and level label at 0 and 1, so the price
        // becomes child 2 of the machinery button and the product picture child 3.
        wmb->costProductUI = With<engine::Text>(Child(s, machine->gameObject(), "Price"));
        With<engine::Text>(Child(s, wmb->costProductUI->gameObject(), "Number"));
        wmb->infoProductUI = With<engine::Image>(Child(s, machine->gameObject(), "Product"));
        wmb->wall = With<engine::Image>(wall);
        // The line's objects sit in the floor's space, as in the scene.
        engine::GameObject* line = Child(s, wall, "Line");
        line->SetLocalPosition({0, 0, 0});
        engine::GameObject* belt = Child(s, line, "Belt");
        wmb->machineryHorizontalLine = With<engine::Animator>(belt);
        engine::GameObject* packer = Child(s, line, "Packer");
        wmb->machineryBoxPacker = With<engine::Animator>(packer);
        // Packer and machine each get their own acceleration component with its own energy bar, so
        // a floor has two that fill separately.
        With<MachineryAcceleration>(packer)->barVolumeAcceleration = With<engine::Image>(Child(s, packer, "Energy"));
        engine::GameObject* worker = Child(s, line, "Worker");
        wmb->worker = With<engine::Image>(worker);
        wmb->workerObject = worker;
        engine::GameObject* machineObj = At(s, line, "Machine", {60, 10});
        With<engine::Animator>(machineObj);
        With<MachineryAcceleration>(machineObj)->barVolumeAcceleration = With<engine::Image>(Child(s, machineObj, "Energy"));
        wmb->machinery = machineObj;
        wmb->rootBoxesSapwn = Child(s, line, "Boxes");
        // A floor starts with its production switched off. The cover created next carries the
        // offers to open it.
        wmb->SetEnabled(false);
        engine::GameObject* cover = Child(s, floor, "Cover");
        // Takes index 0 of the cover, so the Simple offer lands at 1, the Ads offer at 2 and the
        // lock at 3. Buy relies on the first two.
        Child(s, cover, "Back");
        Offer(cover, "Simple");
        Offer(cover, "Ads");
        engine::GameObject* lock = Child(s, cover, "Lock");
        Child(s, lock, "Back");
        Child(s, lock, "Icon");
        With<engine::Text>(Child(s, lock, "Text"));
        Child(s, floor, "Frame");
    }

    // The object is its own panelUpdate, and its tag tells floor and delivery panels apart. This
    // makes just the level label and the buy button; the constructor adds the remaining parts
    // through UpgradePanelParts.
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
        // Returns the game itself so that a test can construct, boot and go on in one expression.
        rt.Boot();
        return *this;
    }
    // The default step is a sixtieth of a second, so 60 frames make one second of unscaled time.
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    engine::GameObject* Floor(int i) const { return floors->GetChild(i); }
    engine::GameObject* Cover(int i) const { return Floor(i)->GetChild(2); }
    // Any tag other than "Simple" selects the Ads offer, so a misspelt tag gives child 2 and no
    // error.
    engine::Button* Buy(int floor, const std::string& tag) const {
        return Cover(floor)->GetChild(tag == "Simple" ? 1 : 2)->GetComponent<engine::Button>();
    }
    bool Lit(int floor, const std::string& tag) const {
        return Buy(floor, tag)->gameObject()->GetChild(1)->GetComponent<engine::Image>()->enabled();
    }
    // The key must already be registered with a glow button, since it is dereferenced without a
    // check. The table is a static of UpdateData and not a member of this game. A mismatch between
    // image and animation fails the test but still returns the image's state.
    bool Marker(const std::string& key) const {
        auto* image = UpdateData::updates[key].glow->gameObject()->GetChild(0)->GetComponent<engine::Image>();
        auto* animator = image->gameObject()->GetComponent<engine::Animator>();
        // Image and animation always go together.
        EXPECT_EQ(image->enabled(), animator->enabled());
        return image->enabled();
    }
    // Sets the balance outright, where Income::ChangeCoins applies a difference. The availability
    // check comes second so that it sees the new sum.
    void SetCoins(double coins) {
        gm->coins = coins;
        ud->CheckAvailableUpdate();
    }
};

}  // namespace fixture
