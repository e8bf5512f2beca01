// What a host pays per frame before it submits: the full tower's draw list.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "render/DrawList.h"
#include "engine/Runtime.h"
#include "hosts/core/Script.h"
#include "hosts/core/Session.h"

namespace {

// With the immediate labels (every component's OnGUI) when the argument is 1.
void BM_FullTowerDrawList(benchmark::State& state) {
    // Two parent_path() calls lead from this source file to the folder above bench, so the script
    // is read from the source tree as __FILE__ named it at compile time.
    const std::string path =
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/screenshot/full-tower.scn").string();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    host::ScriptError err;
    auto lines = host::ParseScript(text.str(), err);
    host::Session session({"memory", 1, "complete", false});
    host::ScriptRunner runner(session);
    runner.writeOut = [](const std::string&) {};
    if (!lines || runner.Run(*lines, path) != 0) {
        state.SkipWithError("the full-tower script failed");
        return;
    }
    engine::Runtime& rt = session.runtime();
    // 600 steps, ten seconds of game time, run ahead of the timed loop so their cost stays out of
    // the result.
    for (int i = 0; i < 10 * 60; ++i) rt.Step(1.f / 60);
    engine::DrawListBuilder builder;
    engine::DrawList list;
    const bool gui = state.range(0) == 1;
    // The runtime is not stepped in here, so every iteration builds the same moment of the game
    // and only list building is timed.
    for (auto _ : state) {
        if (gui) builder.Build(rt, engine::DrawTarget{}, list);
        else builder.BuildScene(rt.scene(), engine::DrawTarget{}, list);
        benchmark::DoNotOptimize(list.cmds.data());
    }
    // The counts come from the list as the last iteration left it.
    state.counters["cmds"] = static_cast<double>(list.cmds.size());
    state.counters["texts"] = static_cast<double>(list.texts.size());
}
BENCHMARK(BM_FullTowerDrawList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace
