// The scene keeps its per-frame list between hierarchy changes; whatever the changes,
// a frame must update exactly the active, enabled components in scene order.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/UI.h"

using namespace engine;

namespace {

struct Tick : Component {
    std::vector<const Component*>* log = nullptr;
    std::function<void()> onUpdate;
    void Update() override {
        log->push_back(this);
        if (onUpdate) {
            auto f = std::move(onUpdate);
            f();
        }
    }
};

// Depth first, siblings by index, own components first: what a walk of the whole scene
// would update.
std::vector<const Component*> SceneOrder(const Scene& scene) {
    std::vector<const Component*> out;
    scene.ForEach([&](GameObject& o) {
        for (auto& c : o.components())
            if (dynamic_cast<Tick*>(c.get()) && c->enabled()) out.push_back(c.get());
    }, false);
    return out;
}

TEST(UpdateList, FollowsEveryChangeOfTheHierarchy) {
    Runtime rt;
    std::vector<const Component*> log;
    std::vector<Ref<GameObject>> objects;  // null once destroyed
    auto add = [&](GameObject* parent) {
        GameObject* o = rt.scene().Create("o" + std::to_string(objects.size()), parent);
        objects.emplace_back(o);
        return o;
    };
    auto tick = [&](GameObject* o) { o->AddComponent<Tick>()->log = &log; };
    for (int i = 0; i < 3; ++i) tick(add(nullptr));
    rt.Boot();

    std::mt19937 rng(5);
    auto pick = [&]() -> GameObject* {
        std::vector<GameObject*> alive;
        for (auto& r : objects)
            if (GameObject* o = r.get(); o && !o->IsDestroyed()) alive.push_back(o);
        if (alive.empty()) return nullptr;
        return alive[std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(rng)];
    };
    for (int frame = 0; frame < 400; ++frame) {
        for (int n = 0; n < 3; ++n) {
            GameObject* o = pick();
            switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
                case 0:
                case 1: tick(add(o)); break;
                case 2: if (o) o->AddComponent<Image>(); break;  // no per-frame step
                case 3: if (o) tick(o); break;
                case 4: if (o) o->SetActive(!o->activeSelf()); break;
                case 5: if (GameObject* p = pick(); o && p) o->SetParent(p); break;
                case 6: if (o) o->SetSiblingIndex(std::uniform_int_distribution<int>(0, 3)(rng)); break;
                case 7:
                    if (o && !o->components().empty()) {
                        Component* c = o->components().front().get();
                        c->SetEnabled(!c->enabled());
                    }
                    break;
                case 8: if (o && frame % 3 == 0) rt.scene().Destroy(o); break;
            }
        }
        // Destruction takes effect at the end of a frame: settle it before comparing.
        rt.Step(1.f / 60);
        log.clear();
        const std::vector<const Component*> expected = SceneOrder(rt.scene());
        rt.Step(1.f / 60);
        ASSERT_EQ(log, expected) << "frame " << frame;
        log.clear();
    }
}

TEST(UpdateList, ChangesDuringAFrameTakeEffectTheNextFrame) {
    Runtime rt;
    std::vector<const Component*> log;
    GameObject* root = rt.scene().Create("Root");
    GameObject* a = rt.scene().Create("A", root);
    GameObject* b = rt.scene().Create("B", root);
    GameObject* c = rt.scene().Create("C", root);
    auto* ta = a->AddComponent<Tick>();
    auto* tb = b->AddComponent<Tick>();
    auto* tc = c->AddComponent<Tick>();
    for (Tick* t : {ta, tb, tc}) t->log = &log;
    rt.Boot();
    rt.Step(1.f / 60);
    log.clear();

    Tick* td = nullptr;
    ta->onUpdate = [&] {
        b->SetAsFirstSibling();  // B now comes before A
        td = rt.scene().Create("D", a)->AddComponent<Tick>();
        td->log = &log;
        c->SetParent(a);  // C now comes after D
        a->SetActive(false);
        a->SetActive(true);
    };
    rt.Step(1.f / 60);
    // The list was fixed when the step began: D waits a frame, the rest keep their turn.
    EXPECT_EQ(log, (std::vector<const Component*>{ta, tb, tc}));
    log.clear();
    rt.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<const Component*>{tb, ta, td, tc}));
}

}  // namespace
