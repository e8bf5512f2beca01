#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/stats/AchievementToast.h"
#include "game/stats/Achievements.h"
#include "scene/Build.h"
#include "scene/GameScene.h"
#include "scene/Parts.h"

namespace scene {

namespace {
const engine::Color kGold{1, 0.86f, 0.3f, 1};

// Over the road at the bottom, where no control lies and no panel reaches; above every
// panel. It takes the taps of what it covers while it shows.
void BuildToast(Built& b, Achievements& achievements) {
    engine::GameObject* root = Node(b.canvas, "AchievementToast", {0, -kCanvasHeight / 2 + 48}, {300, 76});
    auto* toast = root->AddComponent<AchievementToast>();
    engine::GameObject* body = Node(root, "Body", {0, 0}, {300, 76});
    AddImage(body, "", {0.12f, 0.09f, 0.2f, 0.92f});
    toast->heading = TextNode(body, "Heading", {0, 17}, {280, 28}, AchievementToast::Heading(), 20, kGold);
    toast->title = TextNode(body, "Title", {0, -15}, {280, 32}, "", 24);
    toast->title->bold = true;
    toast->body = body;
    body->SetActive(false);
    achievements.toast = toast;
}
}  // namespace

void SwitchOffAchievements(engine::Runtime& rt) {
    rt.scene().ForEach([](engine::GameObject& obj) {
        if (auto* a = obj.GetComponent<Achievements>()) a->SetEnabled(false);
    });
}

void BuildAchievements(Built& b) {
    auto* achievements = b.gameManager->gameObject()->AddComponent<Achievements>();
    BuildToast(b, *achievements);
}

}  // namespace scene
