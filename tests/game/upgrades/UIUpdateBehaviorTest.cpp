/*
 * Tests the upgrade panels from the press that opens them to the purchase, its animations and the
 * close. Pressing a machine or the delivery object runs its CallUpdate, which fills the matching
 * panel from that track's entry in UpdateData::updates and makes it the shared
 * UIUpdateBehavior::UB. UIChangeMultiplier() then turns the chosen count and the balance into a
 * number of levels and a price, and ChangeUpdate() spends that price. Levels count from 0 to 998
 * and are shown one higher. Waits are given in frames, 60 to the second.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "engine/Animation.h"
#include "game/GameFixture.h"
#include "game/core/NumberSystem.h"
#include "game/core/ProductDataProfit.h"
#include "game/upgrades/AnimationHud.h"
#include "game/upgrades/CallUpdate.h"
#include "game/upgrades/UIInicializationOneUpdate.h"

namespace {

using fixture::MiniGame;
using fixture::Picture;

// Floor 0 open, both panels reachable by pressing their objects, the buy button's four
// faces told apart, and one gem flight on the floor panel.
struct Upgrades : MiniGame {
    engine::GameObject* gemBar = nullptr;
    engine::GameObject* gemParent = nullptr;

    // The delivery level is set after Boot(), so loading cannot overwrite it, and before the first
    // frame, in which the delivery label reads it. FinishChoice() then ends the choice for floor
    // 0, and one more frame lets the floor start.
    explicit Upgrades(int deliveryLevel = 0) : MiniGame(3) {
        engine::Scene& s = rt.scene();
        gm->basicSpriteHudUpgrade = Picture("ok");
        gm->basicPressedSpriteHudUpgrade = Picture("ok_pressed");
        gm->notCoinsSpriteHudUpgrade = Picture("no");
        gm->pressedNotCoinsSpriteHudUpgrade = Picture("no_pressed");
        gm->carForInicUpdatePanel = Picture("truck");
        // Floors 1 and 2 get a press target too, since one test opens the panel for floor 1.
        for (int i = 0; i < 3; ++i) {
            Machinery(i)->AddComponent<engine::Image>();
            Machinery(i)->AddComponent<CallUpdate>()->panelUpdate = floorPanel;
        }
        engine::GameObject* delivery = ud->GlowClock->gameObject();
        delivery->AddComponent<CallUpdate>()->panelUpdate = deliveryPanel;
        delivery->AddComponent<UIInicializationOneUpdate>();
        // The clip's name is what the tests look for in the list of played sounds; its content is
        // one silent sample.
        floorPanel->updateButton->gameObject()->AddComponent<engine::AudioSource>()->clip =
            std::make_shared<engine::AudioClip>(engine::AudioClip{"OnUpgrade", 44100, {0.f}});

        gemParent = s.Create("Gems", floorPanel->gameObject());
        gemBar = s.Create("GemBar", floorPanel->gameObject());
        engine::GameObject* from = s.Create("From", floorPanel->gameObject());
        engine::GameObject* to = s.Create("To", floorPanel->gameObject());
        from->SetLocalPosition({0, -100, 0});
        to->SetLocalPosition({0, 100, 0});
        engine::Prefab gem{"Gem", [](engine::GameObject* parent) { return parent->scene().Create("Gem", parent); }};
        // The order is prefab, parent for the new gem, bar to punch, start and end of the flight.
        floorPanel->gameObject()->AddComponent<AnimationHud>()->animationsData.push_back({gem, gemParent, gemBar, from, to});

        Boot();
        UpdateData::updates["运货"].currentUpdate = deliveryLevel;
        Frames(1);
        choice->GetComponent<UIChooseProduct>()->FinishChoice();
        Frames(1);
        // A started machine carries its track's name (its own first frame does it).
        Machinery(0)->name = "FLOOR0";
    }
    // A floor's machine is its second child. The machine's own children are the marker at 0 and
    // the level label at 1.
    engine::GameObject* Machinery(int i) const { return Floor(i)->GetChild(1); }
    // Presses the object as a player would and returns whichever panel became current. A failed
    // press is reported but does not stop the test, and the result is then the panel that was
    // current before.
    UIUpdateBehavior& Open(engine::GameObject* obj) {
        EXPECT_TRUE(rt.PointerDownOn(*obj));
        return *UIUpdateBehavior::UB;
    }
    UIUpdateBehavior& OpenFloor0() { return Open(Machinery(0)); }
    // The count is the button's object name: "1", "10", "100", or "0" for as many levels as the
    // balance covers.
    engine::Image* Multiplier(UIUpdateBehavior& panel, const std::string& count) const {
        return panel.gameObject()->Find("Multipliers/" + count)->GetComponent<engine::Image>();
    }
    // Joins the normal and the pressed sprite, so a face that changes just one of the two fails
    // the comparison.
    std::string Face(UIUpdateBehavior& panel) const {
        return panel.updateButton->gameObject()->GetComponent<engine::Image>()->spriteName() + "/" +
               panel.updateButton->spriteState.pressedSprite->name;
    }
    // Sets the balance outright, then runs the processing that brings the button face, the floor
    // markers and the tutorial hint into line with it. Writing coins alone would leave those as
    // they were.
    void Coins(double c) {
        gm->coins = c;
        Income::I->OutputProcessing();
    }
};

// Both ends are included, so first equal to last gives one entry, and 0 to 2 gives 50 + 60 + 72 =
// 182 on floor 0.
double Sum(const std::vector<double>& prices, int first, int last) {
    return std::accumulate(prices.begin() + first, prices.begin() + last + 1, 0.0);
}

TEST(UpgradePanelOpen, APressOpensThePanelOfTheObjectForItsTrack) {
    Upgrades g;
    auto* machine = g.Machinery(0)->GetComponent<WorkerMachineryBehavior>();
    machine->spriteBox = Picture("17");
    engine::Animator* marker = g.Machinery(0)->GetChild(0)->GetComponent<engine::Animator>();
    // Switched on first so that opening the panel can be seen to stop it.
    marker->SetEnabled(true);
    g.rt.audio().played.clear();

    UIUpdateBehavior& floor = g.OpenFloor0();
    EXPECT_EQ(&floor, g.floorPanel);
    EXPECT_EQ(floor.nameUpdate, "FLOOR0");
    EXPECT_EQ(floor._name->text, "楼层1");
    EXPECT_EQ(floor.productImage->spriteName(), "17");
    EXPECT_EQ(floor.objectUpdate.get(), g.Machinery(0));
    // Compares addresses: the panel works on the track's live entry, not on a copy, so a purchase
    // changes the shared data.
    EXPECT_EQ(floor.updateData, &UpdateData::updates["FLOOR0"]);
    EXPECT_TRUE(floor.panelUpdate->activeSelf());
    EXPECT_EQ(g.gm->pressedUpgradeButton.get(), g.Machinery(0)->GetComponent<engine::Image>());
    EXPECT_FALSE(marker->enabled());
    ASSERT_EQ(g.rt.audio().played.size(), 1u);
    EXPECT_EQ(g.rt.audio().played[0].clip, "OpenPanel");

    // Opened while the floor panel is still showing; UB must switch to the newly pressed one.
    UIUpdateBehavior& delivery = g.Open(g.ud->GlowClock->gameObject());
    EXPECT_EQ(&delivery, g.deliveryPanel);
    EXPECT_EQ(UIUpdateBehavior::UB.get(), g.deliveryPanel);
    EXPECT_EQ(delivery._name->text, "运货");
    EXPECT_EQ(delivery.productImage->spriteName(), "truck");
    EXPECT_EQ(delivery.description.size(), 1u);
}

TEST(UpgradePanelOpen, TheTitleCountsFloorsFromOne) {
    Upgrades g;
    UIUpdateBehavior& p = *g.floorPanel;
    // The name is set by hand and OpenUpdate() called directly, without a press, so the title can
    // come from nothing but the name: 2 + 1 = 3.
    p.nameUpdate = "FLOOR2";  // the title reads the number, whatever the tower
    p.OpenUpdate();
    EXPECT_EQ(p._name->text, "楼层3");
}

TEST(UIChangeMultiplier, PricesTheChosenLevelsUpToTheTop) {
    struct Case {
        std::string track;
        int level;
        std::string button;
        double coins;
        int multiplier, first, last;  // price entries summed; last < first: nothing to buy
    };
    const double three = 50 + 60 + 72;  // floor 0, levels 0 to 2
    // Fixed counts ignore the balance and are cut at the top: from 990 a choice of 100 leaves 998
    // - 990 = 8 levels, priced by entries 990 to 997. The "0" button does look at the balance: 182
    // coins buy 3 levels, 181.99 buy 2 for 110, and with none it still offers 1. At 998 the
    // multiplier is 0, yet the price is entry 998.
    const Case cases[] = {
        {"FLOOR0", 0, "1", 0, 1, 0, 0},
        {"FLOOR0", 0, "10", 0, 10, 0, 9},
        {"FLOOR0", 990, "100", 0, 8, 990, 997},
        {"FLOOR0", 989, "10", 0, 9, 989, 997},
        {"FLOOR0", 997, "1", 0, 1, 997, 997},
        {"FLOOR0", 998, "100", 1e300, 0, 998, 998},
        {"FLOOR0", 0, "0", 0, 1, 0, 0},
        {"FLOOR0", 0, "0", three, 3, 0, 2},
        {"FLOOR0", 0, "0", three - 0.01, 2, 0, 1},
        {"FLOOR0", 997, "0", 1e300, 1, 997, 997},
        {"FLOOR0", 998, "0", 1e300, 0, 998, 998},
        {"运货", 0, "10", 0, 10, 0, 9},
        {"运货", 0, "0", 16500, 10, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.track << " level " << c.level << " x" << c.button << " coins " << c.coins);
        Upgrades g;
        // Set before the press, because opening the panel reads the level.
        UpdateData::updates[c.track].currentUpdate = c.level;
        g.Coins(c.coins);
        UIUpdateBehavior& p = c.track == "运货" ? g.Open(g.ud->GlowClock->gameObject()) : g.OpenFloor0();
        p.UIChangeMultiplier(g.Multiplier(p, c.button));
        const double price = Sum(p.updateData->allCostUpdates, c.first, c.last);
        EXPECT_EQ(p.multiplier, c.multiplier);
        EXPECT_DOUBLE_EQ(p.currentCostUpdate, price);
        const bool top = c.level == 998;
        EXPECT_EQ(p.cost->text, top ? "最大" : NumberSystem::Output(price));
        EXPECT_EQ(p.currentLvl->text, top ? "最大" : std::to_string(c.level + 1));
        // At the top the button keeps its refusing face even with 1e300 coins.
        EXPECT_EQ(g.Face(p), !top && c.coins >= price ? "ok/ok_pressed" : "no/no_pressed");
        EXPECT_EQ(p.currentUIImageMuliplier.get(), g.Multiplier(p, c.button));
    }
}

TEST(UIChangeMultiplier, KnownPricesAndTheSelectionTint) {
    Upgrades g;
    UIUpdateBehavior& delivery = g.Open(g.ud->GlowClock->gameObject());
    delivery.UIChangeMultiplier(g.Multiplier(delivery, "10"));
    EXPECT_EQ(delivery.currentCostUpdate, 16500);  // 300 + 600 + ... + 3000
    EXPECT_EQ(delivery.cost->text, NumberSystem::Output(16500));
    EXPECT_EQ(g.Multiplier(delivery, "10")->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(g.Multiplier(delivery, "1")->color, (engine::Color{1, 1, 1, 1}));
    delivery.UICancelUpdate();

    // The floor panel's choice survives closing and reopening, also for another floor.
    UIUpdateBehavior& floor = g.OpenFloor0();
    // The 10 chosen on the delivery panel has not carried over: each of the two panels keeps its
    // own multiplier.
    EXPECT_EQ(floor.multiplier, 1);
    floor.UIChangeMultiplier(g.Multiplier(floor, "10"));
    // Prices grow by a factor of 1.2 per level, so ten levels form a geometric sum: 50 * (6.1917 -
    // 1) / 0.2 is about 1297.93.
    EXPECT_DOUBLE_EQ(floor.currentCostUpdate, 50 * (std::pow(1.2, 10) - 1) / 0.2);
    floor.UICancelUpdate();
    // Ten frames outlast the tenth of a second the panel takes to close.
    g.Frames(10);
    // Floor 1 has not started, so it does not carry its track's name yet and the press would not
    // find the right track.
    g.Machinery(1)->name = "FLOOR1";
    g.Open(g.Machinery(1));
    EXPECT_EQ(floor.nameUpdate, "FLOOR1");
    EXPECT_EQ(floor.multiplier, 10);
    EXPECT_DOUBLE_EQ(floor.currentCostUpdate, 45000 * (std::pow(1.2, 10) - 1) / 0.2);
}

TEST(UpgradeRows, TheCurrentAndNextValuesOfEveryRow) {
    struct Case {
        std::string track;
        int level;
        std::string button;
        std::vector<std::string> current, next;
    };
    // Turns an interval v into a percentage of the base interval b, where the saving counts twice.
    // At level 998, v is 1.5 - 0.499 = 1.001, giving (1.5 + 0.998) * 100 / 1.5 = 166.5, shown as
    // 167. With v equal to b the result is 100.
    auto speed = [](double b, double v) { return NumberSystem::Output((b + 2 * (b - v)) * 100 / b); };
    const double f10 = 1.5f + 10 * -0.0005f, f500 = 1.5f + 500 * -0.0005f;
    // The box price grows by 1.12 for the first 19 levels and by 1.08 after that, so level 500
    // uses 19 + 481 factors and level 998 uses 19 + 979. An empty next list leaves the next values
    // unchecked. The word "bonus" is a marker that the loop replaces, since the percentage depends
    // on the floor's product.
    const Case cases[] = {
        // Entry 0 carries the floor's product bonus, set in the line's first frame, which
        // comes before any tap.
        {"FLOOR0", 0, "10", {"100", "bonus"}, {speed(1.5, f10), NumberSystem::Output(50 * std::pow(1.12, 10))}},
        {"FLOOR0", 500, "1", {speed(1.5, f500), NumberSystem::Output(50 * std::pow(1.12, 19) * std::pow(1.08, 481))}, {}},
        {"FLOOR0", 998, "1", {"167", NumberSystem::Output(50 * std::pow(1.12, 19) * std::pow(1.08, 979))}, {"最大", "最大"}},
        {"运货", 500, "1", {"180"}, {}},
        {"运货", 998, "1", {"260"}, {"最大"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.track << " level " << c.level);
        Upgrades g;
        UpdateData::updates[c.track].currentUpdate = c.level;
        UIUpdateBehavior& p = c.track == "运货" ? g.Open(g.ud->GlowClock->gameObject()) : g.OpenFloor0();
        p.UIChangeMultiplier(g.Multiplier(p, c.button));
        g.Frames(2);
        for (std::size_t r = 0; r < c.current.size(); ++r) {
            EXPECT_EQ(p.description[r]->text, p.updateData->updateDescription[r]);
            std::string want = c.current[r];
            if (want == "bonus") {
                // The product's sprite name is its number, which indexes the percentage table. An
                // entry of 20, for example, would raise the price of 50 to 60.
                const std::string& product = g.Machinery(0)->GetComponent<WorkerMachineryBehavior>()->spriteBox->name;
                const int percent = ProductDataProfit::kPercents[static_cast<std::size_t>(std::stoi(product))];
                want = NumberSystem::Output(50 + 50.0 * percent / 100);
            }
            EXPECT_EQ(p.currentData[r]->text, want) << r;
            // The next list may be shorter than the current one, so rows beyond its end are
            // skipped.
            if (r < c.next.size()) {
                EXPECT_EQ(p.nextData[r]->text, c.next[r]) << r;
            }
        }
    }
}

TEST(UpgradePurchase, BuysTheChosenLevelsForTheirPrice) {
    Upgrades g;
    const std::vector<double>& prices = UpdateData::updates["FLOOR0"].allCostUpdates;
    UpdateData::updates["FLOOR0"].currentUpdate = 990;
    const double price = Sum(prices, 990, 997);
    // Doubling a double is exact, so after the purchase the balance must equal the price to the
    // last bit and EXPECT_EQ is enough.
    g.Coins(2 * price);
    UIUpdateBehavior& p = g.OpenFloor0();
    p.UIChangeMultiplier(g.Multiplier(p, "100"));
    ASSERT_EQ(p.multiplier, 8);
    p.ChangeUpdate();
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 998);
    EXPECT_EQ(g.gm->coins, price);
    EXPECT_EQ(g.Machinery(0)->GetChild(1)->GetComponent<engine::Text>()->text, "等级 999");
    EXPECT_EQ(p.cost->text, "最大");
    EXPECT_EQ(p.currentLvl->text, "最大");
    EXPECT_EQ(g.Face(p), "no/no_pressed");
    EXPECT_EQ(g.rt.audio().played.back().clip, "OnUpgrade");
    // Labels count up for a second after a purchase; 70 frames see them to their end.
    g.Frames(70);
    for (auto& label : p.nextData) EXPECT_EQ(label->text, "最大");
    // At the top nothing more is bought, whatever the balance.
    g.Coins(1e300);
    p.ChangeUpdate();
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 998);
    EXPECT_EQ(g.gm->coins, 1e300);
}

TEST(UpgradePurchase, MaxBuysExactlyWhatTheBalanceCovers) {
    Upgrades g;
    // Exactly the price of levels 0 to 2. One coin less would buy just two levels.
    g.Coins(50 + 60 + 72);
    UIUpdateBehavior& p = g.OpenFloor0();
    p.UIChangeMultiplier(g.Multiplier(p, "0"));
    p.ChangeUpdate();
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 3);
    EXPECT_DOUBLE_EQ(g.gm->coins, 0);
    // Recomputed at the new level: one level, not affordable.
    EXPECT_EQ(p.multiplier, 1);
    // The fourth level costs 50 * 1.728 = 86.4, and the balance is 0, so the button falls back to
    // one level with the refusing face.
    EXPECT_DOUBLE_EQ(p.currentCostUpdate, 50 * std::pow(1.2, 3));
    EXPECT_EQ(g.Face(p), "no/no_pressed");
    EXPECT_EQ(p.currentLvl->text, "4");
}

TEST(UpgradePurchase, AnUnaffordablePurchaseIsRefused) {
    Upgrades g;
    g.Coins(49.99);
    UIUpdateBehavior& p = g.OpenFloor0();
    // Counted after opening, because opening plays a sound of its own.
    std::size_t sounds = g.rt.audio().played.size();
    p.ChangeUpdate();
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 0);
    EXPECT_EQ(g.gm->coins, 49.99);
    EXPECT_EQ(g.rt.audio().played.size(), sounds);
    EXPECT_EQ(g.gemParent->childCount(), 0);
    // The face follows the balance: affordable again, the purchase goes through.
    Income::I->ChangeCoins(0.01);
    EXPECT_EQ(g.Face(p), "ok/ok_pressed");
    p.ChangeUpdate();
    EXPECT_EQ(UpdateData::updates["FLOOR0"].currentUpdate, 1);
}

// std::stod reads the leading number and ignores what follows, so this suits small values whose
// label is a plain number. A label with no number at its start makes it throw.
double Shown(const engine::Ref<engine::Text>& label) { return std::stod(label->text); }

TEST(UpgradePurchase, LabelsCountUpFromTheOldValuesOverASecond) {
    Upgrades g;
    g.Coins(1000);
    g.Frames(2);  // the floor has started: its level-0 price carries the product's bonus
    // Row 1 is the box price. It is read from the data rather than written as 50, because level 0
    // includes the product's bonus.
    const double price0 = UpdateData::updates["FLOOR0"].GetData(1, 0);
    UIUpdateBehavior& p = g.OpenFloor0();
    g.Frames(2);
    ASSERT_EQ(p.currentData[1]->text, NumberSystem::Output(price0));
    p.ChangeUpdate();  // box price price0 -> 56
    // Half of the one-second count, so the label must lie strictly between the old and the new
    // price.
    g.Frames(30);
    EXPECT_GT(Shown(p.currentData[1]), price0);
    EXPECT_LT(Shown(p.currentData[1]), 56);
    // A second purchase while counting starts from the first one's results.
    p.ChangeUpdate();  // 56 -> 62.72
    g.Frames(2);
    EXPECT_GE(Shown(p.currentData[1]), 56);
    // 22 frames into the second count the label is still short of its end; the 60 frames that
    // follow finish it.
    g.Frames(20);
    EXPECT_LT(Shown(p.currentData[1]), 62.72);
    g.Frames(60);
    EXPECT_EQ(p.currentData[1]->text, NumberSystem::Output(50 * 1.12 * 1.12));
    EXPECT_EQ(p.nextData[1]->text, NumberSystem::Output(50 * std::pow(1.12, 3)));
    // The floor's box price label follows the purchase at once.
    EXPECT_EQ(g.Machinery(0)->GetComponent<WorkerMachineryBehavior>()->costProductUI->text, NumberSystem::Output(50 * 1.12 * 1.12));
}

TEST(UpgradePurchase, AGemFliesToItsBarWhichEndsAtItsOwnSize) {
    Upgrades g;
    g.Coins(1000);
    UIUpdateBehavior& p = g.OpenFloor0();
    p.ChangeUpdate();
    ASSERT_EQ(g.gemParent->childCount(), 1);
    engine::GameObject* gem = g.gemParent->GetChild(0);
    EXPECT_EQ(gem->localPosition(), (engine::Vec3{0, -100, 0}));
    EXPECT_EQ(gem->localScale(), (engine::Vec3{0, 0, 0}));
    // The flight in frames: 6 to grow to full size, 30 to travel from y -100 to 100, then about 12
    // to shrink and punch the bar. By frame 60 the gem is gone and the bar is back at its own
    // scale, so repeated purchases do not leave it enlarged.
    g.Frames(6);
    EXPECT_EQ(gem->localScale(), engine::Vec3::One());
    g.Frames(30);
    EXPECT_EQ(gem->localPosition(), (engine::Vec3{0, 100, 0}));
    g.Frames(12);  // shrunk, then the bar is punched
    EXPECT_NE(g.gemBar->localScale(), engine::Vec3::One());
    g.Frames(12);
    EXPECT_EQ(g.gemParent->childCount(), 0);
    EXPECT_EQ(g.gemBar->localScale(), engine::Vec3::One());
}

TEST(UpgradeClose, ThePanelGoesAfterATenthAndTheMarkerAnimatesAgain) {
    Upgrades g;
    // 100 coins cover the first level at 50, which is what shows the marker.
    g.Coins(100);  // floor 0's marker is shown
    engine::Animator* marker = g.Machinery(0)->GetChild(0)->GetComponent<engine::Animator>();
    UIUpdateBehavior& p = g.OpenFloor0();
    ASSERT_FALSE(marker->enabled());
    p.UICancelUpdate();
    EXPECT_TRUE(marker->enabled());
    // Five frames are 0.083 s, short of the tenth; two more make 0.117 s and pass it. The marker,
    // in contrast, runs again as soon as the close is called.
    g.Frames(5);
    EXPECT_TRUE(p.panelUpdate->activeSelf());
    g.Frames(2);
    EXPECT_FALSE(p.panelUpdate->activeSelf());
    // A hidden marker stays still.
    g.Coins(0);
    g.OpenFloor0().UICancelUpdate();
    EXPECT_FALSE(marker->enabled());
}

TEST(UpgradeTutorial, OpeningBuyingAndClosingDriveTheirSteps) {
    Upgrades g;
    Tutorial& t = *g.tutorial;
    auto hint = [&](int i) { return t.ObjectStep[static_cast<std::size_t>(i)]->activeSelf(); };
    // Set directly, which skips the welcome and the choice and leaves the store without a step
    // until the purchase writes 4.
    t.currentStep = Tutorial::Step::AvailableUpgradeFloor;
    g.Coins(1000);  // an affordable upgrade shows the step's hint
    ASSERT_TRUE(hint(2));
    // Opening the floor panel completes the step that asked for it, and buying completes the one
    // after.
    UIUpdateBehavior& p = g.OpenFloor0();
    EXPECT_EQ(t.currentStep, Tutorial::Step::ButtonUpgradeFloor);
    EXPECT_TRUE(hint(3));
    p.ChangeUpdate();
    EXPECT_EQ(t.currentStep, Tutorial::Step::LvlUp);
    EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 4);

    // Closing at the level-up step with the button lit shows that step's hint 5 s later.
    g.lvl->lvlUp->interactable = true;
    p.UICancelUpdate();
    // 298 frames are just under 5 s; four more make 302 and pass it.
    g.Frames(60 * 5 - 2);
    EXPECT_FALSE(hint(4));
    g.Frames(4);
    EXPECT_TRUE(hint(4));
    EXPECT_FALSE(t.finished);
}

TEST(UpgradeTutorial, TheDelayedCheckEndsTheTutorialWhenTheLevelUpIsGone) {
    Upgrades g;
    Tutorial& t = *g.tutorial;
    t.currentStep = Tutorial::Step::LvlUp;
    g.lvl->lvlUp->interactable = true;
    g.OpenFloor0().UICancelUpdate();
    // The button goes dark after the close has started the wait. When the 5 s are up the check
    // looks at the button again, finds no level-up to point to, and finishes the tutorial with 5
    // in the store.
    g.lvl->lvlUp->interactable = false;
    g.Frames(60 * 5 + 2);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(t.currentStep, Tutorial::Step::FinishTutorial);
    EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 5);
}

TEST(UIInicializationOneUpdate, TheDeliveryLevelOnTheFirstFrame) {
    // Level 4 is shown as 5, the same one-higher count as in the panel. A label drawn before the
    // level was set would read 1, which the second game expects for level 0.
    Upgrades g(4);
    // Its first frame comes after the load has set the level.
    EXPECT_EQ(g.ud->GlowClock->gameObject()->GetChild(1)->GetComponent<engine::Text>()->text, "等级 5");
    Upgrades h(0);
    EXPECT_EQ(h.ud->GlowClock->gameObject()->GetChild(1)->GetComponent<engine::Text>()->text, "等级 1");
}

}  // namespace
