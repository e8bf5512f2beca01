// The amount formatter beside its earlier printf-based implementation, on the same values.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "game/core/NumberSystem.h"
#include "tests/support/LegacyNumberFormat.h"

namespace {

// 1,000,000 amounts log-uniform between 1 and 1e300.
const std::vector<double>& LogUniform() {
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(1);
        std::uniform_real_distribution<double> exponent(0, 300);
        std::vector<double> v(1'000'000);
        for (double& x : v) x = std::pow(10.0, exponent(rng));
        return v;
    }();
    return values;
}

template <class F>
double NanosecondsPerValue(F format) {
    const auto& values = LogUniform();
    auto t0 = std::chrono::steady_clock::now();
    for (double v : values) benchmark::DoNotOptimize(format(v));
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
           static_cast<double>(values.size());
}

// Both formatters, one after the other, over the whole set each iteration; the counters
// are the nanoseconds a value of the last pair of passes and their ratio.
void BM_Output_NewVsEarlier(benchmark::State& state) {
    double fresh = 0, earlier = 0;
    for (auto _ : state) {
        fresh = NanosecondsPerValue([](double v) { return NumberSystem::Output(v); });
        earlier = NanosecondsPerValue([](double v) { return legacy::Output(v); });
    }
    state.counters["new_ns"] = fresh;
    state.counters["earlier_ns"] = earlier;
    state.counters["speedup"] = earlier / fresh;
}
BENCHMARK(BM_Output_NewVsEarlier)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
