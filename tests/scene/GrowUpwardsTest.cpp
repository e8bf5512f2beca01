/*
 * Resizes a scroll content object, first a bare one and then the game's own, and checks that its
 * bottom edge stays put so that extra height appears only at the top. Positions are compared in
 * canvas coordinates before and after a frame, since the correction is looked for only once the
 * runtime has stepped.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/progression/UIChooseProduct.h"
#include "scene/GameScene.h"
#include "scene/GrowUpwards.h"

namespace {

// Canvas y points up, so a centre at 40 with a height of 1000 gives a bottom of -460.
float Bottom(const engine::GameObject& o) { return o.CanvasCentre().y - o.CanvasSize().y / 2; }

TEST(GrowUpwards, KeepsTheBottomEdgeAndTheChildrensDistanceFromIt) {
    engine::Runtime rt;
    engine::GameObject* content = rt.scene().Create("Content");
    content->SetLocalPosition({5, 40, 0});
    content->sizeDelta = {300, 1000};
    engine::GameObject* child = rt.scene().Create("Child", content);
    child->SetLocalPosition({7, -420, 0});
    content->AddComponent<scene::GrowUpwards>();
    rt.Boot();
    // Measured after Boot, so later frames are compared with the settled layout.
    const float bottom = Bottom(*content), above = child->CanvasCentre().y - bottom;

    // The repeated 1300 checks that an unchanged height causes no second shift; 900 checks
    // shrinking.
    for (float height : {1300.f, 1300.f, 900.f, 4000.f}) {
        content->sizeDelta.y = height;
        rt.Step(1.f / 60);
        EXPECT_FLOAT_EQ(Bottom(*content), bottom) << height;
        EXPECT_FLOAT_EQ(child->CanvasCentre().y - Bottom(*content), above) << height;
        // 5 from the content plus 7 from the child: growth must not move anything sideways.
        EXPECT_FLOAT_EQ(child->CanvasCentre().x, 12) << height;
    }
}

// In the game: the ground stays at the bottom of the screen while the tower grows.
TEST(GrowUpwards, TheGroundStaysOnScreenWhenTheTowerGrows) {
    engine::Runtime rt;
    scene::BuildGameScene(rt);
    rt.Boot();
    rt.Step(1.f / 60);
    engine::GameObject* ground = rt.scene().Find("Canvas/Game/Content/Ground");
    engine::GameObject* floor0 = rt.scene().Find("Canvas/Game/Content/Tower/Floors/Floor0");
    const float groundBottom = Bottom(*ground), floorBottom = Bottom(*floor0);
    EXPECT_NEAR(Bottom(*rt.scene().Find("Canvas/Game/Content")), -480, 1e-3);
    EXPECT_NEAR(groundBottom, -480, 1e-3);
    EXPECT_NEAR(floorBottom, groundBottom + 260, 1e-3);

    GameManager::GM->openFloors = 5;
    GameManager::GM->panelChooseItem->GetComponent<UIChooseProduct>()->FinishChoice();
    rt.Step(1.f / 60);
    // Five open floors give seven rows: 1542.793 + 966.2249 = 2509.0179.
    EXPECT_NEAR(rt.scene().Find("Canvas/Game/Content")->sizeDelta.y, 7 * 220.399 + 966.2249, 1e-2);
    EXPECT_NEAR(Bottom(*ground), groundBottom, 1e-3);
    EXPECT_NEAR(Bottom(*floor0), floorBottom, 1e-3);
    engine::GameObject* floor6 = rt.scene().Find("Canvas/Game/Content/Tower/Floors/Floor6");
    EXPECT_TRUE(floor6->activeInHierarchy());
    EXPECT_NEAR(Bottom(*floor6), floorBottom + 6 * 220.399, 1e-2);
    // The scroll still reaches the top of the tower, under the top of the view.
    engine::GameObject* view = rt.scene().Find("Canvas/Game");
    auto* scroll = view->GetComponent<engine::ScrollRect>();
    scroll->SetVerticalNormalizedPosition(1);
    const float viewTop = view->CanvasCentre().y + view->CanvasSize().y / 2;
    // Of the 966.2249 outside the rows, 260 lies below Floor0, leaving 706.2249 between Floor6's
    // top and the view's.
    EXPECT_NEAR(Bottom(*floor6) + 220.399, viewTop - (966.2249 - 260), 1e-2);
}

}  // namespace
