/*
 * Plays a new game into its tutorial and checks where the hints sit and which object a tap reaches
 * while they show. The first test follows the real flow, from the welcome's button to the choice
 * hint. The second leaves the choice by its buttons, then forces single steps through Show, which
 * changes the shared Tutorial::T. Taps are judged by HitTest followed by Within, since the object
 * hit may be a child of the control.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/tutorial/Tutorial.h"
#include "game/upgrades/UIUpdateBehavior.h"
#include "scene/GameScene.h"
#include "support/SceneGame.h"

namespace {

// Climbs the parent chain from `o`, which itself counts as within. A null `o`, such as a tap that
// hit nothing, gives false.
bool Within(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

struct NewGame : SceneGame {
    // Shows the hint of `step` and runs a frame so it follows its target.
    engine::GameObject* Show(Tutorial::Step step) {
        Tutorial& t = *Tutorial::T;
        // Hides every hint first, so one left from an earlier step can't stay up beside the new
        // one. LaunchStep takes no argument, so currentStep must be set before it.
        for (auto& hint : t.ObjectStep) hint->SetActive(false);
        t.currentStep = step;
        t.LaunchStep();
        rt.Step(1.f / 60);
        // The step's enum value is its index in ObjectStep.
        return t.ObjectStep[static_cast<std::size_t>(step)].get();
    }
};

TEST(TutorialHints, TheWelcomeWaitsForItsButtonAndThenShowsTheChoiceHint) {
    NewGame g;
    EXPECT_TRUE(g.At("Canvas/Tutorial/Step0")->activeInHierarchy());
    EXPECT_TRUE(g.At("Canvas/PanelChooseItem")->activeInHierarchy());
    // The welcome covers the choice: a tap on a product reaches the welcome, not the slot.
    engine::GameObject* slot = g.At("Canvas/PanelChooseItem/Body/Slots/Slot0");
    EXPECT_TRUE(Within(g.rt.HitTest(slot->CanvasCentre()), g.At("Canvas/Tutorial/Step0")));
    ASSERT_TRUE(g.rt.Press(*g.At("Canvas/Tutorial/Step0/Card/Start")));
    EXPECT_FALSE(g.At("Canvas/Tutorial/Step0")->activeInHierarchy());
    EXPECT_TRUE(g.At("Canvas/Tutorial/Step1")->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Now the slot takes the tap.
    EXPECT_TRUE(Within(g.rt.HitTest(slot->CanvasCentre()), slot));
}

TEST(TutorialHints, EachHintFramesAndPointsAtTheControlItAsksForAndLeavesItPressable) {
    NewGame g;
    g.rt.Press(*g.At("Canvas/Tutorial/Step0/Card/Start"));
    // Two presses of Next pass the product and worker pages; Done ends the choice on the wall
    // page.
    for (const char* b : {"Next", "Next", "Done"}) g.rt.Press(*g.At(std::string("Canvas/PanelChooseItem/Body/") + b));
    engine::GameObject* floorPanel = g.At("Canvas/PanelUpdateFloor");
    struct Target {
        Tutorial::Step step;
        std::string path;
        bool below;
    } targets[] = {
        {Tutorial::Step::AvailableUpgradeFloor, "Canvas/Game/Content/Tower/Floors/Floor0/FLOOR", false},
        {Tutorial::Step::ButtonUpgradeFloor, "Canvas/PanelUpdateFloor/Body/Buy", true},
        {Tutorial::Step::LvlUp, "Canvas/Hud/Level/LvlUp", true},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.path);
        // Only the Buy button lies inside this panel, so it is open for that step alone.
        floorPanel->SetActive(t.step == Tutorial::Step::ButtonUpgradeFloor);
        // The panel is opened directly here, not by a press on a floor, so UB is set by hand.
        UIUpdateBehavior::UB = floorPanel->GetComponent<UIUpdateBehavior>();
        engine::GameObject* hint = g.Show(t.step);
        ASSERT_TRUE(hint->activeInHierarchy());
        engine::GameObject* target = g.At(t.path);
        const engine::Vec2 c = target->CanvasCentre();
        // A hint's children are found by position: ring 0, arrow 1, bubble 2.
        const engine::Vec2 ring = hint->GetChild(0)->CanvasCentre();
        EXPECT_NEAR(ring.x, c.x, 0.01f);
        EXPECT_NEAR(ring.y, c.y, 0.01f);
        EXPECT_GT(hint->GetChild(0)->CanvasSize().x, target->CanvasSize().x);
        // The arrow on the target's axis, on the side of the text, pointing at it.
        const engine::GameObject* arrow = hint->GetChild(1);
        EXPECT_NEAR(arrow->CanvasCentre().x, c.x, 0.01f);
        // Canvas y grows upward, so an arrow below its target has the smaller y, and a negative y
        // scale turns it over.
        EXPECT_EQ(arrow->CanvasCentre().y < c.y, t.below);
        EXPECT_EQ(arrow->localScale().y < 0, t.below);
        // The text is on the canvas.
        const engine::GameObject* bubble = hint->GetChild(2);
        // Canvas coordinates start at the centre, so one check covers both edges: a bubble 300
        // wide centred at -100 reaches 250 from the middle.
        EXPECT_LE(std::abs(bubble->CanvasCentre().x) + bubble->CanvasSize().x / 2, scene::kCanvasWidth / 2);
        EXPECT_LE(std::abs(bubble->CanvasCentre().y) + bubble->CanvasSize().y / 2, scene::kCanvasHeight / 2);
        // The ring is centred on this same point, so it must let the tap through to the target.
        engine::GameObject* hit = g.rt.HitTest(c);
        EXPECT_TRUE(Within(hit, target)) << (hit ? hit->Path() : "nothing");
    }
}

}  // namespace
