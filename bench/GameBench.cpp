// Formatter and start-up costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Runtime.h"
#include "game/core/NumberSystem.h"
#include "game/upgrades/UpdateData.h"
#include "scene/GameScene.h"
#include "scene/art/Art.h"
#include "scene/art/SoundSynth.h"

namespace {

// Amounts from a cent to the top of the double range, with fractions.
std::vector<double> Spread() {
    std::vector<double> values;
    for (int e = -3; e <= 307; ++e) values.push_back(1.2345678 * std::pow(10.0, e));
    return values;
}

void BM_Output_Spread(benchmark::State& state) {
    const std::vector<double> values = Spread();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberSystem::Output(values[i]));
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(BM_Output_Spread);

// One magnitude at a time: small amounts walk the whole suffix table.
void BM_Output_Magnitude(benchmark::State& state) {
    const double value = 1.2345678 * std::pow(10.0, static_cast<double>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(NumberSystem::Output(value));
}
BENCHMARK(BM_Output_Magnitude)->Arg(0)->Arg(2)->Arg(6)->Arg(40)->Arg(150)->Arg(300);

void BM_Output_Negative(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(NumberSystem::Output(-1234.567));
}
BENCHMARK(BM_Output_Negative);

// The 21 upgrade tracks of a 20-floor tower.
void BM_UpgradeTables(benchmark::State& state) {
    for (auto _ : state) {
        auto delivery = UpdateData::BuildDeliveryTrack();
        auto timeRow = UpdateData::BuildFloorTimeRow();
        for (int j = 0; j < 20; ++j) {
            double base = j == 0 ? 50 : UpdateData::kCostsFloors[static_cast<std::size_t>(j - 1)];
            benchmark::DoNotOptimize(UpdateData::BuildFloorTrack(base, UpdateData::kProfitsFloors[static_cast<std::size_t>(j)], timeRow));
        }
        benchmark::DoNotOptimize(delivery);
    }
}
BENCHMARK(BM_UpgradeTables)->Unit(benchmark::kMicrosecond);

// Building the scene and its start-up (level tables, slots, floor binding, tracks and the
// new-game load). Pictures and sounds are made on first use, so none are made here.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        engine::Runtime rt;
        scene::BuildGameScene(rt);
        rt.Boot();
        benchmark::DoNotOptimize(rt.scene().roots().size());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// What drawing every sprite and synthesising every sound costs: what each start of a
// process paid before they were made on first use, the reference beside BM_StartUp.
void BM_FirstStartArtAndSounds(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(art::DrawLibrary());
        benchmark::DoNotOptimize(art::SynthesizeSounds());
    }
}
BENCHMARK(BM_FirstStartArtAndSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
