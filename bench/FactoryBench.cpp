// The production loop at its heaviest: one frame of a full tower, and one save on SQLite.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/Runtime.h"
#include "game/core/GameManager.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/factory/WorkerMachineryBehavior.h"
#include "game/persistence/SaveManager.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"

namespace {

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Twenty open floors at levels 10 to 200, delivery at 40, player level 96.
const std::string kFullTower =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/screenshot/full-tower.scn").string();

bool LoadFullTower(host::Session& session, benchmark::State& state) {
    std::ifstream in(kFullTower);
    std::stringstream text;
    text << in.rdbuf();
    host::ScriptError err;
    auto lines = host::ParseScript(text.str(), err);
    if (!lines) {
        state.SkipWithError(("cannot read " + kFullTower).c_str());
        return false;
    }
    host::ScriptRunner runner(session);
    runner.writeOut = [](const std::string&) {};
    if (runner.Run(*lines, kFullTower) != 0) {
        state.SkipWithError("the full-tower script failed");
        return false;
    }
    return true;
}

// Both bars of every floor full.
void FillBars() {
    for (auto& obj : SaveManager::SM->workersMachinery) {
        auto* line = obj->GetComponent<WorkerMachineryBehavior>();
        for (MachineryAcceleration* bar : {line->machineryAcceleration.get(), line->machineryHorizontalAcceleration.get()})
            for (int i = 0; i < 20; ++i) bar->OnActiveAcceleration();
    }
}

int BoxesInFlight() {
    int n = GameManager::GM->liftForAllBoxes->childCount();
    for (auto& obj : SaveManager::SM->workersMachinery) n += obj->GetComponent<WorkerMachineryBehavior>()->rootBoxesSapwn->childCount();
    return n;
}

// The top floor's boxes take 30 s to come down: 40 s of play at full speed fills the lift.
void PlayUntilTheLiftIsFull(engine::Runtime& rt) {
    for (int i = 0; i < 40 * 60; ++i) {
        if (i % 600 == 0) FillBars();
        rt.Step(1.f / 60);
    }
}

// One frame with every floor producing at full speed and the lift full of boxes from every
// floor.
void BM_FullTowerFrame(benchmark::State& state) {
    host::Session session({"memory", 1, "complete", false});
    if (!LoadFullTower(session, state)) return;
    engine::Runtime& rt = session.runtime();
    PlayUntilTheLiftIsFull(rt);
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 600 == 0) FillBars();  // a bar loses a tenth a second
        rt.Step(1.f / 60);
    }
    state.counters["boxes"] = BoxesInFlight();
}
BENCHMARK(BM_FullTowerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

// The same frame as a game plays it: 60 a second, the thread asleep in between (caches
// grow cold, the core may slow down). Only the step is timed, on the thread's CPU clock;
// the goal is a median within three times BM_FullTowerFrame's of the same run.
void BM_FullTowerFramePaced(benchmark::State& state) {
    host::Session session({"memory", 1, "complete", false});
    if (!LoadFullTower(session, state)) return;
    engine::Runtime& rt = session.runtime();
    PlayUntilTheLiftIsFull(rt);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / 60);
    auto next = Clock::now();
    long frame = 0;
    std::vector<double> costs;
    for (auto _ : state) {
        next += period;
        std::this_thread::sleep_until(next);
        const double t0 = ThreadSeconds();
        if (++frame % 600 == 0) FillBars();
        rt.Step(1.f / 60);
        const double cost = ThreadSeconds() - t0;
        state.SetIterationTime(cost);
        costs.push_back(cost);
    }
    std::sort(costs.begin(), costs.end());
    if (!costs.empty()) state.counters["median_us"] = costs[costs.size() / 2] * 1e6;
    state.counters["boxes"] = BoxesInFlight();
}
BENCHMARK(BM_FullTowerFramePaced)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(900);

// One save of the full tower on the SQLite store: the record, the date, the level, in one
// transaction.
void BM_SaveOnSqlite(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "zv-bench-save-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        host::Session session({dir + "/save.db", 1, "complete", false});
        if (LoadFullTower(session, state)) {
            SaveManager& sm = *SaveManager::SM;
            GameManager::GM->storageBoxesProfits.assign(40, 1e20);
            GameManager::GM->amountBoxesStore = 40;
            for (auto _ : state) sm.Save();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveOnSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
