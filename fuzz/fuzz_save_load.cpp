// The save loader on any stored data: every key the game reads, any text, any number,
// then frames and a restart on the same store. Runs on the small test scene (two floors,
// 1x1 stand-in art), so an input costs a fraction of a millisecond.
//
// Input, one command a line (see corpus/save_load):
//   i KEY<TAB>N | f KEY<TAB>X | s KEY<TAB>TEXT   a stored int, float or text (before start)
//   frames N                                     N frames of 1/60 s (at most 120)
//   restart                                      a new process on the same store
// The game starts after the store lines; it always ends with a restart and two frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Invariants.h"
#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Store.h"
#include "game/GameFixture.h"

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

struct Game {
    std::unique_ptr<fixture::MiniGame> game;
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::FakeClock> clock =
        std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10));

    void Start() {
        game.reset();
        game = std::make_unique<fixture::MiniGame>(2);
        game->rt.SetStore(store);
        game->rt.SetClock(clock);
#ifdef ZV_PLANT_ROUTINE_FAULT
        game->rt.scene().Create("Planted")->AddComponent<PlantedFault>();
#endif
        game->Boot();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.f / 60);
            game->rt.Step(1.f / 60);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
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
    return 0;
}
