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

const engine::Color kPlate{0.2f, 0.16f, 0.3f, 0.9f};
// The sign, between the machine and the tower's right pillar (from 234 on).
constexpr float kSignX = 185;
const engine::Color kWhite{1, 1, 1, 1};

// An upgradeable object's marker (child 0) and level label (child 1). The marker sits on
// the sign's top edge, inside the floor, where no wall or pillar is drawn over it and
// nothing else is pressed.
void AddMarkerAndLevel(engine::GameObject* obj, engine::Vec2 markerPos, engine::Vec2 labelPos, float labelWidth) {
    engine::Image* marker = ImageNode(obj, "Marker", markerPos, {32, 32}, "marker_up");
    marker->raycastTarget = false;
    marker->SetEnabled(false);
    marker->gameObject()->AddComponent<engine::Animator>()->SetEnabled(false);
    TextNode(obj, "Lvl", labelPos, {labelWidth, 26}, "等级 1", 20, kDark)->bold = true;
}

// A purchase offer on a cover: its price (child 0), the star lit while it is affordable
// (child 1), and what pressing it does: a verb, a coin before the price, and on the
// video offer the video mark.
engine::Button* Offer(engine::GameObject* cover, const std::string& tag, float x, const std::string& face,
                      const std::string& verb) {
    engine::Button* button = ButtonNode(cover, tag, {x, -44}, {200, 80}, face, " ", 26);
    engine::GameObject* obj = button->gameObject();
    obj->tag = tag;
    button->interactable = false;
    engine::GameObject* price = obj->GetChild(0);
    price->SetLocalPosition({48, -14, 0});
    price->sizeDelta = {88, 30};
    auto* text = price->GetComponent<engine::Text>();
    text->bold = true;
    text->alignment = engine::TextAnchor::MiddleLeft;
    engine::Image* lit = ImageNode(obj, "Available", {82, 24}, {28, 28}, "star");
    lit->raycastTarget = false;
    lit->SetEnabled(false);
    const bool video = tag == "Ads";
    if (video) ImageNode(obj, "Video", {-62, 16}, {26, 26}, "video")->raycastTarget = false;
    engine::Text* what = TextNode(obj, "Verb", {video ? 14.f : 0.f, 16}, {video ? 112.f : 150.f, 26}, verb, 20);
    what->outline = kDark;
    ImageNode(obj, "Coin", {-14, -14}, {26, 26}, "coin")->raycastTarget = false;
    return button;
}

// Children, in the order the floor binding relies on: 0 wall, 1 production line,
// 2 (N-3) the machinery object "FLOOR", 3 (N-2) the cover, 4 the frame.
void BuildFloor(engine::GameObject* root, int index) {
    engine::GameObject* floor = Node(root, "Floor" + std::to_string(index), {0, kFloorHeight * index}, {kTowerWidth, kFloorHeight});

    engine::Image* wall = ImageNode(floor, "Wall", {0, 0}, {kTowerWidth, kFloorHeight}, "wall0");
    wall->raycastTarget = false;

    LineParts line = BuildLine(floor);

    // The upgradeable object: a sign at the right of the machine, clear of the pillar.
    engine::Button* sign = ButtonNode(floor, "FLOOR", {kSignX, 4}, {96, 150}, "panel");
    AddMarkerAndLevel(sign->gameObject(), {26, 86}, {0, 50}, 88);
    // The price a box of the floor's product fetches, after a coin.
    engine::Text* price = TextNode(sign->gameObject(), "Price", {12, -50}, {62, 28}, "0", 22, kDark);
    price->bold = true;
    price->alignment = engine::TextAnchor::MiddleLeft;
    // The price's child 0 holds the floor's number: on a plaque of its own in the floor's
    // top left corner, where the wall is bare, with its unit after it.
    constexpr engine::Vec2 kPlaqueAt{-192, 86};
    const engine::Vec2 priceAt{kSignX + 12, 4 - 50};
    engine::GameObject* plaque = Node(price->gameObject(), "Number", {kPlaqueAt.x - priceAt.x, kPlaqueAt.y - priceAt.y}, {72, 32});
    AddImage(plaque, "panel", kPlate)->raycastTarget = false;
    engine::Text* number = AddText(plaque, std::to_string(index + 1), 20, kWhite);
    number->bold = true;
    engine::Text* unit = TextNode(plaque, "Unit", {22, 0}, {20, 26}, "层", 20, kWhite);
    unit->bold = true;
    unit->alignment = engine::TextAnchor::MiddleLeft;
    ImageNode(sign->gameObject(), "Coin", {-30, -50}, {22, 22}, "coin")->raycastTarget = false;
    engine::Image* product = ImageNode(sign->gameObject(), "Product", {0, -1}, {60, 60}, "");
    product->raycastTarget = false;

    auto* machinery = sign->gameObject()->AddComponent<WorkerMachineryBehavior>();
    machinery->SetEnabled(false);  // enabled when the floor opens
    machinery->costProductUI = price;
    machinery->wall = wall;
    machinery->infoProductUI = product;
    WireLine(*machinery, line);

    engine::GameObject* cover = Node(floor, "Cover", {0, 0}, {kTowerWidth, kFloorHeight});
    ImageNode(cover, "Back", {0, 0}, {kTowerWidth, kFloorHeight}, "cover");
    Offer(cover, "Simple", -106, "button_green", "购买");
    Offer(cover, "Ads", 106, "button_orange", "看视频购买");
    // Over the buttons, so a locked floor cannot be bought; child 2 is its label.
    engine::GameObject* lock = Node(cover, "Lock", {0, 0}, {kTowerWidth, kFloorHeight});
    ImageNode(lock, "Back", {0, 0}, {kTowerWidth, kFloorHeight}, "", {0, 0, 0, 0.45f});
    // Above the offers, so the level it needs does not hide their prices.
    ImageNode(lock, "Icon", {-70, 34}, {36, 45}, "lock")->raycastTarget = false;
    engine::Text* needs = TextNode(lock, "Text", {20, 34}, {150, 34}, "", 26);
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
    engine::Button* delivery = ButtonNode(ground, "运货", {185, 64}, {130, 90}, "panel");
    AddMarkerAndLevel(delivery->gameObject(), {52, 40}, {0, -24}, 104);
    ImageNode(delivery->gameObject(), "Icon", {0, 12}, {72, 40}, "truck")->raycastTarget = false;
    b.updateData->GlowClock = delivery;
}
}  // namespace

void BuildTower(Built& b) {
    // Below the HUD to the bottom of the canvas; the canvas's sky shows through it.
    engine::GameObject* view = Node(b.canvas, "Game", {0, kViewTop - kViewHeight / 2}, {kCanvasWidth, kViewHeight});
    AddImage(view, "", {1, 1, 1, 0})->raycastTarget = false;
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
