// The two flying pickups. Each spawner fills the canvas (its local space is the canvas's,
// centred) and holds the flying object as its first child: an image with a button bound
// to the spawner's tap, an animator and the flight.
#include "engine/Animation.h"
#include "engine/UI.h"
#include "game/factory/BoxWings.h"
#include "game/factory/DroneBox.h"
#include "game/factory/MoveBoxWings.h"
#include "game/factory/MoveDroneBox.h"
#include "scene/BoosterScene.h"
#include "scene/Build.h"
#include "scene/GameScene.h"

namespace scene {

namespace {
template <class Flight>
engine::GameObject* Flyer(engine::GameObject* spawner, const std::string& name, engine::Vec2 size, const std::string& sprite,
                          const std::string& controller) {
    engine::Image* image = ImageNode(spawner, name, {0, 0}, size, sprite);
    engine::GameObject* obj = image->gameObject();
    auto* button = obj->AddComponent<engine::Button>();
    button->targetGraphic = image;
    button->transition = engine::Button::Transition::None;
    obj->AddComponent<engine::Animator>()->controller = controller;
    obj->AddComponent<Flight>();
    obj->tag = kFloatingRewardTag;
    // Invisible and untappable until its flight starts.
    image->SetEnabled(false);
    button->SetEnabled(false);
    obj->SetActive(false);
    return obj;
}
}  // namespace

void BuildPickups(Built& b) {
    engine::GameObject* droneRoot = Node(b.canvas, "DroneBox", {0, 0}, {kCanvasWidth, kCanvasHeight});
    auto* drone = droneRoot->AddComponent<DroneBox>();
    drone->objectDroneBox = Flyer<MoveDroneBox>(droneRoot, "MoveDroneBox", {104, 78}, "drone", "Drone");
    drone->objectDroneBox->GetComponent<engine::Button>()->AddListener(Call(drone, [](DroneBox& d) { d.PressedBox(); }));

    engine::GameObject* wingsRoot = Node(b.canvas, "BoxWings", {0, 0}, {kCanvasWidth, kCanvasHeight});
    auto* wings = wingsRoot->AddComponent<BoxWings>();
    wings->objectBoxWings = Flyer<MoveBoxWings>(wingsRoot, "MoveBoxWings", {140, 65}, "winged_box", "BoxWings");
    wings->objectBoxWings->GetComponent<engine::Button>()->AddListener(Call(wings, [](BoxWings& w) { w.PressedBox(); }));
}

}  // namespace scene
