// The production loop's layout in the real scene: legs along one axis each, the conveyor's
// end beside the lift, the lift's storage point in the storage, the truck's points in
// order on one line, and the touch controls and debug controls wired.
#include <gtest/gtest.h>

#include <string>

#include "engine/Runtime.h"
#include "engine/Store.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/CarBehavior.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "scene/GameScene.h"
#include "support/SceneGame.h"

namespace {

// Path prefix of the tower's floors; the floor's number is appended as Floor0, Floor1 and so on.
const std::string kFloors = "Canvas/Game/Content/Tower/Floors";

struct Scene : SceneGame {
    explicit Scene(bool saved = true)
        : SceneGame([saved](engine::Store& store) {
              if (!saved) return;
              store.SetString("Save", "0=0=0=2,");
              store.SetString("Products", "35,0,");
              store.SetString("Workers", "0,1,");
              store.SetString("Walls", "0,1,");
              store.SetInt("Lvl", 1);
          }) {}
    WorkerMachineryBehavior* Line(int i) { return At(kFloors + "/Floor" + std::to_string(i))->GetChild(2)->GetComponent<WorkerMachineryBehavior>(); }
};

// World position of a point given in an object's local space.
engine::Vec3 WorldOf(engine::GameObject* space, engine::Vec3 local) {
    // Scales and then shifts each axis, ignoring rotation. At position 2 with scale 0.5, a local 4
    // becomes 2 + 0.5 * 4 = 4.
    engine::Vec3 s = space->lossyScale();
    engine::Vec3 o = space->position();
    return {o.x + s.x * local.x, o.y + s.y * local.y, o.z + s.z * local.z};
}

bool Inside(engine::GameObject* rect, engine::Vec3 world) {
    engine::Vec2 c = rect->CanvasCentre(), size = rect->CanvasSize();
    // Canvas measures are 100 to one world unit, so a world x of 0.35 is 35 on the canvas. Depth
    // is ignored, and a point exactly on the edge counts as inside.
    float x = world.x * 100, y = world.y * 100;
    return std::abs(x - c.x) <= size.x / 2 && std::abs(y - c.y) <= size.y / 2;
}

TEST(FactoryScene, EveryFloorsConveyorEndsBesideTheLiftWhichEndsInTheStorage) {
    Scene s;
    GameManager& gm = *GameManager::GM;
    engine::GameObject* liftColumn = s.At("Canvas/Game/Content/Lift/Column");
    // Created only to read the default values of its public fields, so the layout is compared with
    // the same numbers a new box starts with.
    const BoxBehavior legs;
    const engine::Vec3 storagePoint = WorldOf(gm.liftForAllBoxes.get(), legs.posBoxStorage);
    EXPECT_TRUE(Inside(s.At("Canvas/Game/Content/Ground/Storage"), storagePoint));
    EXPECT_NEAR(storagePoint.x, liftColumn->position().x, 1e-4f);  // the lift's axis
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        WorkerMachineryBehavior* line = s.Line(i);
        engine::GameObject* root = line->rootBoxesSapwn.get();
        // The drop point is given in the local space of the floor's box root, and its x is the
        // negated border because boxes travel to the left.
        const engine::Vec3 end = WorldOf(root, {-legs.leftPointBorder, static_cast<float>(legs.pointPutBoxDownY), 0});
        // Beside the lift: less than a box's width from its column, within its height while
        // the floor is shown (the column reaches up to the highest floor shown).
        EXPECT_LT(std::abs(end.x - liftColumn->position().x), 0.35f);
        // The column's own x is used, so only the height decides. The comparison works both ways:
        // a shown floor must be within the column's height, and a hidden one must be outside it.
        EXPECT_EQ(Inside(liftColumn, {liftColumn->position().x, end.y, 0}), line->gameObject()->activeInHierarchy());
        EXPECT_GT(end.y, storagePoint.y);  // the lift runs down to the storage
        // A new box appears above its drop target, right of the packing point and the end.
        const engine::Vec3 spawn = line->machinery->position() - engine::Vec3{0.05f, 0.3f, 0};
        // The box has to start higher than the belt level and to the right of the packing point,
        // otherwise it could not fall first and then pass the packer on its way left.
        EXPECT_GT(spawn.y, WorldOf(root, {0, static_cast<float>(legs.pointPutBoxDownY), 0}).y);
        EXPECT_GT(spawn.x, WorldOf(root, {static_cast<float>(legs.packingPoint + 10), 0, 0}).x);
        // The box is packed under the packer.
        EXPECT_TRUE(Inside(line->machineryBoxPacker->gameObject(),
                           WorldOf(root, {static_cast<float>(legs.packingPoint + 10), static_cast<float>(legs.pointPutBoxDownY), 0})));
        EXPECT_EQ(root->lossyScale().x, root->lossyScale().y);  // unrotated, unskewed
    }
}

TEST(FactoryScene, TheTrucksStartDockAndEndLieOnOneLineInItsDirectionOfTravel) {
    Scene s;
    auto* truck = s.At("Canvas/Game/Content/Ground/Car")->GetComponent<CarBehavior>();
    const engine::Vec3 start = truck->gameObject()->localPosition();
    const engine::Vec3 dock = truck->pointLeft->localPosition(), end = truck->pointRight->localPosition();
    EXPECT_EQ(start.y, dock.y);
    EXPECT_EQ(dock.y, end.y);
    EXPECT_GT(truck->carSpeedMove, 0);  // along +x, its own right axis
    EXPECT_LT(start.x, dock.x);
    EXPECT_LT(dock.x, end.x);
    // The comparisons above use local positions, which can only be set against each other because
    // the truck and its points share a parent.
    EXPECT_EQ(truck->gameObject()->parent(), truck->pointLeft->parent());
    EXPECT_EQ(truck->carArrivalTime.get(), SaveManager::SM->carArrivalTime.get());
}

TEST(FactoryScene, TapsChargeTheBarsAndHurryTheBoxes) {
    Scene s;
    const std::string line = kFloors + "/Floor0/Line/";
    EXPECT_TRUE(s.Press(line + "Machine"));
    // One tap on the machine charges its bar by 0.1. The packer and the belt both feed the
    // horizontal bar, so two taps bring that one to 0.2; no frame runs in between that could alter
    // the values.
    EXPECT_NEAR(s.Line(0)->machineryAcceleration->currentVolumeAcceleration, 0.1f, 1e-6f);
    EXPECT_TRUE(s.Press(line + "Packer"));
    EXPECT_TRUE(s.Press(line + "Belt"));
    EXPECT_NEAR(s.Line(0)->machineryHorizontalAcceleration->currentVolumeAcceleration, 0.2f, 1e-6f);
    // Ten seconds of play in frames of 1/60 s give the line time to produce at least one box,
    // which may be on the belt or already on the lift.
    for (int i = 0; i < 600; ++i) s.rt.Step(1.f / 60);
    ASSERT_GT(GameManager::GM->liftForAllBoxes->childCount() + s.Line(0)->rootBoxesSapwn->childCount(), 0);
    EXPECT_TRUE(s.Press("Canvas/Game/Content/Lift/Column"));
    // No frame runs between the tap and this loop, so the new speed must reach the boxes on the
    // lift at once.
    for (auto& box : GameManager::GM->liftForAllBoxes->children()) EXPECT_EQ(box->GetComponent<BoxBehavior>()->boxSpeedMove, 3.f);
}

// On an idle conveyor a tap on the packer or on the belt first hurries the boxes riding
// it, then charges the conveyor's bar (charged first, the hurry would never come).
TEST(FactoryScene, ATapOnThePackerOrTheBeltHurriesTheBoxesOfAnIdleConveyor) {
    for (const char* control : {"Packer", "Belt"}) {
        Scene s;
        WorkerMachineryBehavior* line = s.Line(0);
        for (int i = 0; i < 600 && line->rootBoxesSapwn->childCount() == 0; ++i) s.rt.Step(1.f / 60);
        ASSERT_GT(line->rootBoxesSapwn->childCount(), 0) << control;
        ASSERT_EQ(line->machineryHorizontalAcceleration->currentVolumeAcceleration, 0) << control;
        for (auto& box : line->rootBoxesSapwn->children())
            ASSERT_EQ(box->GetComponent<BoxBehavior>()->boxSpeedMove, 1.5f) << control;
        EXPECT_TRUE(s.Press(kFloors + "/Floor0/Line/" + control));
        for (auto& box : line->rootBoxesSapwn->children())
            EXPECT_EQ(box->GetComponent<BoxBehavior>()->boxSpeedMove, 3.f) << control;
        EXPECT_GT(line->machineryHorizontalAcceleration->currentVolumeAcceleration, 0) << control;
    }
}

TEST(FactoryScene, TheScrollArrowsJumpToTheTopAndTheBottom) {
    Scene s;
    engine::GameObject* arrows = s.At("Canvas/BoosterBar/Arrows");
    arrows->SetActive(true);
    s.rt.Step(1.f / 60);
    auto* scroll = s.At("Canvas/Game")->GetComponent<engine::ScrollRect>();
    EXPECT_TRUE(s.Press("Canvas/BoosterBar/Arrows/Up"));
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    EXPECT_TRUE(s.Press("Canvas/BoosterBar/Arrows/Down"));
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0.f);
}

TEST(FactoryScene, TheDebugControlsShowTheSavesAndReset) {
    Scene s;
    engine::GameObject* saves = s.At("Canvas/DebugSave");
    EXPECT_EQ(saves->sizeDelta, (engine::Vec2{540, 960}));
    EXPECT_TRUE(s.Press("Canvas/Hud/Settings"));
    // The digits are pressed in this order before anything in TestPanel is used, and each press
    // has to be accepted.
    for (const char* digit : {"Btn2", "Btn2", "Btn1", "Btn1", "Btn3", "Btn3"})
        EXPECT_TRUE(s.Press(std::string("Canvas/SettingsPanel/Body/") + digit));
    EXPECT_TRUE(s.Press("Canvas/TestPanel/Body/Saves"));
    EXPECT_TRUE(saves->activeSelf());
    EXPECT_EQ(s.At("Canvas/DebugSave/Loaded/Save1")->GetComponent<engine::Text>()->text, "0=0=0=2,\nConvertCoins = 0");
    // Deleting asks first; "取消" keeps the save.
    s.rt.store().SetString("Save", "kept");
    // The store now holds a value that differs from the one loaded at the start, so after the
    // answer No it is clear that the entry was left untouched.
    EXPECT_TRUE(s.Press("Canvas/TestPanel/Body/DeleteSave"));
    EXPECT_TRUE(s.At("Canvas/ConfirmDelete")->activeSelf());
    EXPECT_TRUE(s.Press("Canvas/ConfirmDelete/Body/No"));
    EXPECT_FALSE(s.At("Canvas/ConfirmDelete")->activeSelf());
    EXPECT_EQ(s.rt.store().GetString("Save"), "kept");
    EXPECT_FALSE(SaveManager::SM->testDeletSave);
    // The first dialog was closed by No, so the deletion has to be requested again before Yes can
    // be pressed.
    EXPECT_TRUE(s.Press("Canvas/TestPanel/Body/DeleteSave"));
    EXPECT_TRUE(s.Press("Canvas/ConfirmDelete/Body/Yes"));
    EXPECT_FALSE(s.At("Canvas/ConfirmDelete")->activeSelf());
    // The fallback "absent" tells an entry that exists but is empty from one that is gone:
    // confirming must leave an empty string in the store.
    EXPECT_EQ(s.rt.store().GetString("Save", "absent"), "");
    EXPECT_TRUE(SaveManager::SM->testDeletSave);
}

}  // namespace
