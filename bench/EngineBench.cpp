#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "engine/UI.h"

namespace {

class Idle : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// One frame of a scene of 1,000 objects, each with an image and a component that does
// nothing: the engine's own cost per frame.
void BM_EmptyFrame1000Objects(benchmark::State& state) {
    engine::Runtime rt;
    engine::GameObject* root = rt.scene().Create("Canvas");
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* group = rt.scene().Create("G" + std::to_string(i), root);
        for (int j = 0; j < 9; ++j) {
            engine::GameObject* o = rt.scene().Create("O" + std::to_string(j), group);
            o->AddComponent<engine::Image>();
            o->AddComponent<Idle>();
        }
    }
    rt.Boot();
    for (auto _ : state) rt.Step(1.f / 60);
}
BENCHMARK(BM_EmptyFrame1000Objects);

}  // namespace
