// The save loader on any stored data, on the game's own scene (every floor, the
// statistics, the boosters, the panels): every key the game reads, any text, any number,
// then frames and a restart on the same store.
//
// Input, one command a line (see corpus/save_load):
//   i KEY<TAB>N | f KEY<TAB>X | s KEY<TAB>TEXT   a stored int, float or text (before start)
//   frames N                                     N frames of 1/60 s (at most 120)
//   restart                                      a new process on the same store
// The game starts after the store lines; it always ends with a restart and two frames.
//
// The scene is not built again for every input: a few scenes are built (not yet started)
// once, and each input runs in a child process (ForkRun.h) that starts them, one for the
// first start and one for each restart, from the parent's pristine memory; only restarts
// beyond those build a scene of their own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ForkRun.h"
#include "Invariants.h"
#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Store.h"
#include "scene/GameScene.h"

namespace {

#ifdef ZV_PLANT_ROUTINE_FAULT
// The invariants' own test: a routine that fails a few frames in, which must stop the run.
struct PlantedFault : engine::Component {
    void Start() override { StartCoroutine(Fail()); }
    engine::Routine Fail() {
        co_await engine::WaitForSeconds{0.05f};
        throw std::runtime_error("planted");
    }
};
#endif

// Built scenes, not started: the first start and two restarts of an input.
constexpr std::size_t kPrepared = 3;

struct Prepared {
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::FakeClock> clock =
        std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10));
    std::vector<std::unique_ptr<engine::Runtime>> runtimes;

    std::unique_ptr<engine::Runtime> Build() const {
        auto rt = std::make_unique<engine::Runtime>();
        rt->SetStore(store);
        rt->SetClock(clock);
        rt->random().Seed(7);
        scene::BuildGameScene(*rt);
        return rt;
    }
    void Fill() {
        store->DeleteAll();
        clock->Set(engine::DateTime::FromCivil(2026, 12, 23, 10));
        runtimes.clear();
        for (std::size_t i = 0; i < kPrepared; ++i) runtimes.push_back(Build());
    }
};

Prepared& Pool() {
    static Prepared pool = [] {
        Prepared p;
        // One game started and ended here first fills what every start shares (the
        // track tables, the pictures), so no child makes them again.
        p.Build()->Boot();
        p.Fill();
        return p;
    }();
    return pool;
}

struct Game {
    Prepared& pool = Pool();
    std::size_t next = 0;
    std::vector<std::unique_ptr<engine::Runtime>> extra;
    engine::Runtime* rt = nullptr;
    engine::MemoryStore* store = pool.store.get();
    engine::FakeClock* clock = pool.clock.get();

    // The runtime that ran stays (a process that ended is not torn down).
    void Start() {
        if (next < pool.runtimes.size()) {
            rt = pool.runtimes[next++].get();
        } else {
            extra.push_back(pool.Build());
            rt = extra.back().get();
        }
#ifdef ZV_PLANT_ROUTINE_FAULT
        rt->scene().Create("Planted")->AddComponent<PlantedFault>();
#endif
        rt->Boot();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.f / 60);
            rt->Step(1.f / 60);
        }
    }
};

void StoreLine(engine::Store& store, std::string_view line) {
    const std::size_t tab = line.find('\t');
    if (line.size() < 2 || line[1] != ' ' || tab == std::string_view::npos) return;
    const std::string key(line.substr(2, tab - 2));
    const std::string value(line.substr(tab + 1));
    switch (line[0]) {
        case 'i': store.SetInt(key, engine::ParseInt(value)); break;
        case 'f': store.SetFloat(key, std::strtof(value.c_str(), nullptr)); break;
        case 's': store.SetString(key, value); break;
        default: break;
    }
}

void Run(std::string_view input) {
    fuzz::Invariants invariants;
    Game g;
    bool started = false;
    int framesLeft = 480;  // per input: frames cost the most; eight seconds take in a delivery
    for (std::size_t pos = 0; pos <= input.size();) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("frames ", 0) == 0 || line == "restart") {
            if (!started || line == "restart") g.Start();
            started = true;
            invariants.CheckGame();
            if (line != "restart") {
                int n = engine::ParseInt(line.substr(7));
                n = n < 0 ? 0 : n > 120 ? 120 : n;
                n = n < framesLeft ? n : framesLeft;
                framesLeft -= n;
                g.Frames(n);
            }
            invariants.CheckGame();
        } else if (!started) {
            StoreLine(*g.store, line);
        }
    }
    if (!started) {
        g.Start();
        g.Frames(2);
        invariants.CheckGame();
    }
    g.Start();
    g.Frames(2);
    invariants.CheckGame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Pool();  // built before the child, once
    // In this process (a replay) the prepared scenes are used up: the next input gets new ones.
    if (!fuzz::ForkRun([&] { Run(input); })) Pool().Fill();
    return 0;
}
