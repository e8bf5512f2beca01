#include "scene/GameScene.h"

#include "engine/Runtime.h"
#include "engine/UI.h"

namespace scene {

namespace {
// Counts frames on a label until the real game scene replaces this demo.
class DemoCounter : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    int frames = 0;
    void Update() override {
        ++frames;
        if (auto* t = label.get()) t->text = "Frame " + std::to_string(frames);
    }
};
DemoCounter* g_counter = nullptr;
}  // namespace

void BuildGameScene(engine::Runtime& rt) {
    auto& s = rt.scene();
    engine::GameObject* canvas = s.Create("Canvas");
    canvas->sizeDelta = {kCanvasWidth, kCanvasHeight};
    canvas->AddComponent<engine::Image>()->color = engine::Color{0.55f, 0.8f, 0.95f, 1};
    engine::GameObject* label = s.Create("Label", canvas);
    label->sizeDelta = {400, 60};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Zarvello";
    g_counter = canvas->AddComponent<DemoCounter>();
    g_counter->label = text;
}

nlohmann::json DumpGameState() {
    return {{"demo", {{"frames", g_counter ? g_counter->frames : 0}}}};
}

}  // namespace scene
