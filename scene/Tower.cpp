#include <string>

#include "engine/Animation.h"
#include "engine/UI.h"
#include "game/core/GameManager.h"
#include "game/factory/CarArrivalTime.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/upgrades/UpdateData.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/GrowUpwards.h"
#include "scene/Parts.h"
#include "scene/Roof.h"

namespace scene {

namespace {
const engine::Color kDark{0.16f, 0.12f, 0.25f, 1};
// As built, for a new game's one visible floor; the tower layout grows it upwards.
constexpr float kContentHeight = kFloorHeight + kContentExtra;

// An upgradeable object's marker (child 0) and level label (child 1).
void AddMarkerAndLevel(engine::GameObject* obj, engine::Vec2 markerPos, engine::Vec2 labelPos, float labelWidth) {
    engine::Image* marker = ImageNode(obj, "Marker", markerPos, {40, 40}, "marker_up");
    marker->raycastTarget = false;
    marker->SetEnabled(false);
    marker->gameObject()->AddComponent<engine::Animator>()->SetEnabled(false);
    TextNode(obj, "Lvl", labelPos, {labelWidth, 24}, "等级 1", 18, kDark)->bold = true;
}

// A purchase offer on a cover: its label (child 0) and the image lit while it is
// affordable (child 1).
engine::Button* Offer(engine::GameObject* cover, const std::string& tag, float x, const std::string& face) {
    engine::Button* button = ButtonNode(cover, tag, {x, -40}, {170, 64}, face, " ", 22);
    button->gameObject()->tag = tag;
    button->interactable = false;
    engine::Image* lit = ImageNode(button->gameObject(), "Available", {70, 26}, {34, 34}, "star");
    lit->raycastTarget = false;
    lit->SetEnabled(false);
    return button;
}

// Children, in the order the floor binding relies on: 0 wall, 1 production line,
// 2 (N-3) the machinery object "FLOOR", 3 (N-2) the cover, 4 the frame.
void BuildFloor(engine::GameObject* root, int index) {
    engine::GameObject* floor = Node(root, "Floor" + std::to_string(index), {0, kFloorHeight * index}, {kTowerWidth, kFloorHeight});

    engine::Image* wall = ImageNode(floor, "Wall", {0, 0}, {kTowerWidth, kFloorHeight}, "wall0");
    wall->raycastTarget = false;

    LineParts line = BuildLine(floor);

    // The upgradeable object: a sign at the right of the machine.
    engine::Button* sign = ButtonNode(floor, "FLOOR", {180, 20}, {110, 150}, "panel");
    AddMarkerAndLevel(sign->gameObject(), {50, 76}, {-4, 48}, 88);
    engine::Text* price = TextNode(sign->gameObject(), "Price", {8, -50}, {72, 26}, "0", 20, kDark);
    price->bold = true;
    // The floor's number, dark and bold on the cream sign, inside its border.
    engine::Text* number = TextNode(price->gameObject(), "Number", {-44, 0}, {18, 22}, std::to_string(index + 1), 16, kDark);
    number->bold = true;
    engine::Image* product = ImageNode(sign->gameObject(), "Product", {0, -2}, {64, 64}, "");
    product->raycastTarget = false;

    auto* machinery = sign->gameObject()->AddComponent<WorkerMachineryBehavior>();
    machinery->SetEnabled(false);  // enabled when the floor opens
    machinery->costProductUI = price;
    machinery->wall = wall;
    machinery->infoProductUI = product;
    WireLine(*machinery, line);

    engine::GameObject* cover = Node(floor, "Cover", {0, 0}, {kTowerWidth, kFloorHeight});
    ImageNode(cover, "Back", {0, 0}, {kTowerWidth, kFloorHeight}, "cover");
    Offer(cover, "Simple", -100, "button_green");
    engine::Button* ads = Offer(cover, "Ads", 100, "button_orange");
    ImageNode(ads->gameObject(), "Video", {-66, 0}, {34, 34}, "video")->raycastTarget = false;
    // Over the buttons, so a locked floor cannot be bought; child 2 is its label.
    engine::GameObject* lock = Node(cover, "Lock", {0, 0}, {kTowerWidth, kFloorHeight});
    ImageNode(lock, "Back", {0, 0}, {kTowerWidth, kFloorHeight}, "", {0, 0, 0, 0.45f});
    // Above the offers, so the level it needs does not hide their prices.
    ImageNode(lock, "Icon", {-70, 30}, {36, 45}, "lock")->raycastTarget = false;
    engine::Text* needs = TextNode(lock, "Text", {20, 30}, {150, 34}, "", 26);
    needs->bold = true;
    needs->outline = kDark;

    ImageNode(floor, "Frame", {0, 0}, {kTowerWidth, kFloorHeight}, "floor_frame")->raycastTarget = false;
}

void BuildGround(engine::GameObject* content, Built& b) {
    engine::GameObject* ground = Node(content, "Ground", {0, -kContentHeight / 2 + kGroundHeight / 2}, {kCanvasWidth, kGroundHeight});
    ImageNode(ground, "Road", {0, -85}, {kCanvasWidth, 90}, "ground")->raycastTarget = false;

    engine::GameObject* storage = Node(ground, "Storage", {-165, 25}, {190, 130});
    AddImage(storage, "storage")->raycastTarget = false;
    // The counters on a dark plaque of their own, clear of the picture of the storage.
    ImageNode(storage, "Plaque", {12, -12}, {124, 70}, "panel", {0.17f, 0.13f, 0.25f, 0.82f})->raycastTarget = false;
    ImageNode(storage, "BoxIcon", {-32, 5}, {26, 26}, "box")->raycastTarget = false;
    ImageNode(storage, "CoinIcon", {-32, -28}, {24, 24}, "coin")->raycastTarget = false;
    b.gameManager->currentAmountBoxesStore = TextNode(storage, "Boxes", {22, 5}, {76, 28}, "0", 24);
    b.gameManager->currentAmountProfit = TextNode(storage, "Profit", {22, -28}, {76, 26}, "0", 22);
    for (engine::Text* t : {b.gameManager->currentAmountBoxesStore.get(), b.gameManager->currentAmountProfit.get()}) {
        t->bold = true;
        t->outline = kDark;
    }

    BuildDelivery(ground, b);

    // The delivery service's upgradeable object.
    engine::Button* delivery = ButtonNode(ground, "运货", {185, 70}, {130, 90}, "panel");
    AddMarkerAndLevel(delivery->gameObject(), {52, 30}, {0, -24}, 96);
    ImageNode(delivery->gameObject(), "Icon", {0, 12}, {72, 40}, "truck")->raycastTarget = false;
    b.updateData->GlowClock = delivery;
}
}  // namespace

void BuildTower(Built& b) {
    // The whole canvas; the HUD is drawn over its top.
    engine::GameObject* view = Node(b.canvas, "Game", {0, 0}, {kCanvasWidth, kCanvasHeight});
    AddImage(view, "sky")->raycastTarget = false;
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    b.scrollView = view;

    BuildClouds(view);

    engine::GameObject* content = Node(view, "Content", {0, 0}, {kCanvasWidth, kContentHeight});
    content->AddComponent<GrowUpwards>();
    scroll->content = content;
    scroll->SetVerticalNormalizedPosition(0);  // the ground and floor 0 first
    BuildGround(content, b);

    const float towerBottom = -kContentHeight / 2 + kGroundHeight;
    // The tower's rect grows around its centre, so Floors (floor 0's place) stays put.
    engine::GameObject* tower = Node(content, "Tower", {10, towerBottom + kFloorHeight / 2}, {kTowerWidth, kFloorHeight});
    b.rootFloors = Node(tower, "Floors", {0, 0}, {kTowerWidth, kFloorHeight});
    for (int i = 0; i < kFloorCount; ++i) BuildFloor(b.rootFloors, i);
    // The roof on the top floor shown; at the top of the scroll it keeps the HUD off the signs.
    engine::Image* roofImage = ImageNode(tower, "Roof", {0, kFloorHeight / 2 + 97}, {488, 195}, "roof");
    roofImage->raycastTarget = false;
    auto* roof = roofImage->gameObject()->AddComponent<Roof>();
    roof->floors = b.rootFloors;
    roof->floorHeight = kFloorHeight;
    BuildLift(content, towerBottom, b);
}

}  // namespace scene
