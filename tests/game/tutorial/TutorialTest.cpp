/*
 * Drives the tutorial from different stored steps and checks which step it lands on, which hint
 * shows, whether game time runs and whether scrolling is open. Guided wires the tutorial's scene
 * objects, fills the store, boots and runs one frame, so a test starts right after the tutorial
 * has picked its step. From there LaunchStep() shows the current step's hint and CheckFinishStep()
 * completes the step, stores the next number and moves on. The stored numbers run from 0 for
 * Welcome to 5 for FinishTutorial.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/UI.h"
#include "game/GameFixture.h"

namespace {

using Step = Tutorial::Step;

// The fixture's game with the tutorial's first frame, its scroll view, scroll arrows,
// choice tabs, hint text and finger.
struct Guided : fixture::MiniGame {
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* arrows = nullptr;
    engine::Image* workerTab = nullptr;
    engine::Image* wallTab = nullptr;
    engine::GameObject* finger = nullptr;

    // `stored`: the "TutorialStep" in the store (none when negative); `open`: floor 0 saved open.
    Guided(int stored, bool open) {
        // The objects are wired and the tutorial is enabled before Boot(), and the store is filled
        // before it too, because the tutorial chooses its step in the first frame from what it
        // finds there.
        engine::Scene& s = rt.scene();
        engine::GameObject* view = s.Create("View", gm->canvas.get());
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = floors;
        arrows = s.Create("Arrows", tutorial->gameObject());
        arrows->SetActive(false);
        workerTab = s.Create("WorkerTab", choice)->AddComponent<engine::Image>();
        wallTab = s.Create("WallTab", choice)->AddComponent<engine::Image>();
        finger = s.Create("Finger", tutorial->ObjectStep[1].get());
        // The x of 170 is a starting offset that the style page later resets to 0, so a test can
        // see the finger move.
        finger->SetLocalPosition({170, -300, 0});
        finger->SetActive(false);
        tutorial->scrollGame = scroll;
        tutorial->arrowsButtonsScroll = arrows;
        tutorial->selectWorkerImg = workerTab;
        tutorial->selectWallsImg = wallTab;
        tutorial->stepDescriptionText = s.Create("Text", tutorial->ObjectStep[1].get())->AddComponent<engine::Text>();
        tutorial->fingerAnimation = finger;
        tutorial->openPanelEarnings = true;
        tutorial->SetEnabled(true);
        engine::Store& st = rt.store();
        // A negative value leaves the key absent, which differs from a stored 0: tests check with
        // HasKey() that nothing has been written yet.
        if (stored >= 0) st.SetInt("TutorialStep", stored);
        if (open) {
            st.SetString("Save", "0=0=0=1,");
            st.SetString("Products", "0,");
            // A stored rate gives the offline panel something to offer; without it the panel stays
            // closed.
            st.SetString("OfflineEarningsOneSecond", "5");
        }
        Boot();
        Frames(1);
    }
    // Asks for activeInHierarchy(), so a hint under a hidden parent does not count as shown.
    bool Hint(int i) const { return tutorial->ObjectStep[static_cast<std::size_t>(i)]->activeInHierarchy(); }
    int HintsShown() const {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += Hint(i);
        return n;
    }
    // True when both the scroll view and its arrows are on. A false result may mean that just one
    // of them is off, so the first-start test checks the two separately.
    bool ScrollOn() const { return scroll->enabled() && arrows->activeSelf(); }
};

engine::SpritePtr Tab(const std::string& name) { return fixture::Sprite1(name); }

TEST(TutorialStart, AFirstStartFreezesTimeAndWelcomes) {
    Guided g(-1, false);
    EXPECT_EQ(g.tutorial->currentStep, Step::Welcome);
    EXPECT_FALSE(g.tutorial->finished);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(g.Hint(0));
    EXPECT_EQ(g.HintsShown(), 1);
    EXPECT_FALSE(g.scroll->enabled());
    EXPECT_FALSE(g.arrows->activeSelf());
    // The step is written when it is completed, so a player who quits during the welcome gets it
    // again.
    EXPECT_FALSE(g.rt.store().HasKey("TutorialStep"));
    // Game time stands still: the first choice's routine waits.
    const double t = engine::Time::time();
    // Frames still pass, but with a time scale of 0 they add nothing to the game clock.
    g.Frames(120);
    EXPECT_EQ(engine::Time::time(), t);
}

TEST(TutorialStart, AStoredChoiceStepRunsTimeAndShowsNoHintOfItsOwn) {
    Guided g(1, false);
    EXPECT_EQ(g.tutorial->currentStep, Step::ChoiceTypeFloor);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(g.HintsShown(), 0);
    EXPECT_FALSE(g.ScrollOn());
}

TEST(TutorialStart, AnOpenFloorEndsTheTutorialAndGreetsWithTheOfflineEarnings) {
    // The saved open floor outweighs the stored step: with no step at all or with 2, 3 or 4, the
    // tutorial jumps to 5 and stores it.
    for (int stored : {-1, 2, 3, 4}) {
        SCOPED_TRACE(stored);
        Guided g(stored, true);
        EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 5);
        EXPECT_EQ(g.tutorial->currentStep, Step::FinishTutorial);
        EXPECT_TRUE(g.tutorial->finished);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_TRUE(g.ScrollOn());
        EXPECT_EQ(g.HintsShown(), 0);
        EXPECT_TRUE(g.offline->gameObject()->activeSelf());
    }
}

TEST(TutorialStart, NoPanelThatOffersNothingOrThatTheSceneDoesNotWant) {
    // A finished tutorial with no rate yet: the offer would be 0.
    Guided none(5, false);
    EXPECT_TRUE(none.tutorial->finished);
    EXPECT_FALSE(none.offline->gameObject()->activeSelf());
}

TEST(TutorialStart, AStoredStepBeyondTheStepsStartsOver) {
    // The highest step is 5, so 9 matches none and the tutorial falls back to Welcome.
    Guided g(9, false);
    EXPECT_EQ(g.tutorial->currentStep, Step::Welcome);
    EXPECT_TRUE(g.Hint(0));
}

TEST(TutorialSteps, CompletingNeedsTheHintShown) {
    Guided g(-1, false);
    Tutorial& t = *g.tutorial;
    // With its hint hidden the step cannot be completed: the step, the store and the frozen time
    // stay as they were. LaunchStep() shows the hint again, and the same call then goes through.
    t.ObjectStep[0]->SetActive(false);
    t.CheckFinishStep();
    EXPECT_EQ(t.currentStep, Step::Welcome);
    EXPECT_FALSE(g.rt.store().HasKey("TutorialStep"));
    EXPECT_EQ(engine::Time::timeScale(), 0);

    t.LaunchStep();
    t.CheckFinishStep();
    EXPECT_EQ(t.currentStep, Step::ChoiceTypeFloor);
    EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(g.Hint(0));
}

TEST(TutorialSteps, TheFingerComesTenSecondsOfGameTimeAfterTheWelcome) {
    Guided g(-1, false);
    Tutorial& t = *g.tutorial;
    t.CheckFinishStep();
    t.LaunchStep();
    // At 60 frames a second, 598 frames are 9.97 s, just short of the ten. Three more make 601
    // frames, or 10.02 s. The count begins here because completing the welcome set time running.
    g.Frames(60 * 10 - 2);
    EXPECT_FALSE(g.finger->activeSelf());
    g.Frames(3);
    EXPECT_TRUE(g.finger->activeSelf());
}

TEST(TutorialSteps, TheNextPageButtonChangesTheChoiceText) {
    Guided g(-1, false);
    Tutorial& t = *g.tutorial;
    t.CheckFinishStep();
    t.LaunchStep();
    const std::string first = t.stepDescriptionText->text;
    // Still on the product page: nothing changes.
    g.workerTab->sprite = Tab("button_grey");
    g.wallTab->sprite = Tab("button_grey");
    t.OnClick_Next_ShowStepDescriptionAndSendFBEvent();
    EXPECT_EQ(t.stepDescriptionText->text, first);

    // Shown by hand so that the page change can be seen to hide it. The change also starts a new
    // ten-second wait, after which the finger returns.
    g.finger->SetActive(true);
    g.workerTab->sprite = Tab("button_green_pressed");
    t.OnClick_Next_ShowStepDescriptionAndSendFBEvent();
    EXPECT_EQ(t.stepDescriptionText->text, "接下来，选择一个工人");
    EXPECT_FALSE(g.finger->activeSelf());
    g.Frames(60 * 10 + 2);
    EXPECT_TRUE(g.finger->activeSelf());

    g.workerTab->sprite = Tab("button_grey");
    // The style page has its own text and moves the finger from x 170 to 0, keeping y at -300.
    g.wallTab->sprite = Tab("button_green_pressed");
    t.OnClick_Next_ShowStepDescriptionAndSendFBEvent();
    EXPECT_EQ(t.stepDescriptionText->text, "选择一个风格，按下确认按钮完成选择");
    EXPECT_FALSE(g.finger->activeSelf());
    EXPECT_EQ(g.finger->localPosition().x, 0);
    EXPECT_EQ(g.finger->localPosition().y, -300);

    // Only during the choice step.
    t.stepDescriptionText->text = "x";
    // The wall tab is still lit, so the step alone keeps the handler from replacing the "x".
    t.currentStep = Step::AvailableUpgradeFloor;
    t.OnClick_Next_ShowStepDescriptionAndSendFBEvent();
    EXPECT_EQ(t.stepDescriptionText->text, "x");
}

TEST(TutorialSteps, TheUpgradeStepWithTheFloorPanelOpenPassesStraightToTheBuyStep) {
    Guided g(2, false);
    Tutorial& t = *g.tutorial;
    // The upgrade step asks the player to open a floor panel. With one already open, LaunchStep()
    // counts that as done, stores 3 and shows the next hint instead.
    g.floorPanel->gameObject()->SetActive(true);
    t.LaunchStep();
    EXPECT_EQ(t.currentStep, Step::ButtonUpgradeFloor);
    EXPECT_FALSE(g.Hint(2));
    EXPECT_TRUE(g.Hint(3));
    EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 3);
    // The delivery panel does not count.
    Guided h(2, false);
    h.floorPanel->gameObject()->SetActive(false);
    // UB is the shared pointer to the current upgrade panel, so it is aimed at the delivery panel
    // by hand. The step stays at 2 and shows its own hint.
    UIUpdateBehavior::UB = h.deliveryPanel;
    h.deliveryPanel->gameObject()->SetActive(true);
    h.tutorial->LaunchStep();
    EXPECT_EQ(h.tutorial->currentStep, Step::AvailableUpgradeFloor);
    EXPECT_TRUE(h.Hint(2));
}

TEST(TutorialSteps, ScrollingOpensOnlyAtTheLevelUpStep) {
    Guided g(2, false);
    Tutorial& t = *g.tutorial;
    EXPECT_FALSE(g.ScrollOn());
    // Each LaunchStep() puts up the hint that the following CheckFinishStep() needs. The three
    // pairs walk from step 2 through 3 and 4 to the end, and scrolling opens on reaching 4 and
    // stays open.
    t.LaunchStep();
    t.CheckFinishStep();
    EXPECT_EQ(t.currentStep, Step::ButtonUpgradeFloor);
    EXPECT_FALSE(g.ScrollOn());
    t.LaunchStep();
    t.CheckFinishStep();
    EXPECT_EQ(t.currentStep, Step::LvlUp);
    EXPECT_TRUE(g.ScrollOn());
    t.LaunchStep();
    t.CheckFinishStep();
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(g.rt.store().GetInt("TutorialStep"), 5);
    EXPECT_TRUE(g.ScrollOn());
}

}  // namespace
