// The SDK's reports, any handler name and any JSON, interleaved with frames, presses of
// whatever button is on screen, rewarded requests and restarts. Runs on the small test
// scene with the ad bridge, the floor covers and the floor video routing, starting from
// a saved game that can afford a floor.
//
// Input, one command a line (see corpus/sdk_reports):
//   f N            N frames (at most 300), the simulated SDK answering as on a device
//   p N            press the N-th active button (modulo their number)
//   v              a rewarded request whose reward is counted
//   policy P       how the simulated SDK answers: complete, close, fail, none
//   restart        a new process on the same store
//   HANDLER JSON   a report delivered to SDKManager
// Beyond the common invariants: never more rewards than rewarded requests accepted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Invariants.h"
#include "engine/Clock.h"
#include "engine/NumberText.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "game/progression/FloorGame.h"

namespace {

struct Game {
    std::unique_ptr<fixture::FloorGame> game;
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::FakeClock> clock =
        std::make_shared<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 23, 10));
    std::string policy = "none";
    int rewards = 0;
    int accepted = 0;  // the counted requests that the lock let through

    Game() {
        store->SetString("Save", "100000=0=0=1,运货=0,FLOOR0=0,");
        store->SetString("Products", "0,");
        store->SetString("Workers", "0,");
        store->SetString("Walls", "0,");
        store->SetInt("Lvl", 6);
        store->SetString("Exp", "0");
        store->SetInt("TutorialStep", 5);
    }
    void Start() {
        game.reset();
        game = std::make_unique<fixture::FloorGame>(2, policy);
        game->rt.SetStore(store);
        game->rt.SetClock(clock);
        game->Boot();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(1.f / 60);
            game->rt.MakeCurrent();
            game->sdk.Pump();
            game->rt.Step(1.f / 60);
        }
    }
    void Press(int n) {
        std::vector<engine::GameObject*> buttons;
        game->rt.scene().ForEach([&](engine::GameObject& o) {
            if (o.activeInHierarchy() && o.GetComponent<engine::Button>()) buttons.push_back(&o);
        });
        if (buttons.empty()) return;
        const std::size_t i = static_cast<std::size_t>(n < 0 ? -(n + 1) : n) % buttons.size();
        game->rt.MakeCurrent();
        game->rt.Press(*buttons[i]);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::Invariants invariants;
    Game g;
    g.Start();
    int framesLeft = 900;  // per input: 15 s, past the request lock's 10 s
    for (std::size_t pos = 0; pos < input.size();) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos) end = input.size();
        const std::string line(input.substr(pos, end - pos));
        pos = end + 1;
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (word == "f") {
            int n = engine::ParseInt(rest);
            n = n < 0 ? 0 : n > 300 ? 300 : n;
            n = n < framesLeft ? n : framesLeft;
            framesLeft -= n;
            g.Frames(n);
        } else if (word == "p") {
            g.Press(engine::ParseInt(rest));
        } else if (word == "v") {
            g.game->rt.MakeCurrent();
            if (AdsMgr* ads = AdsMgr::ins.get()) {
                g.accepted += ads->isRequestAble;
                ads->RequestRewardVideoAd([&g] { ++g.rewards; });
            }
        } else if (word == "policy") {
            if (sdk::SimulatedActivity::ValidPolicy(rest)) g.game->sdk.policy = g.policy = rest;
        } else if (word == "restart") {
            g.Start();
        } else if (!word.empty()) {
            g.game->rt.QueueMessage("SDKManager", word, rest);
            g.Frames(1);
        }
        invariants.CheckGame();
        if (g.rewards > g.accepted)
            fuzz::Broken(std::to_string(g.rewards) + " rewards for " + std::to_string(g.accepted) + " requests");
    }
    g.Frames(2);
    invariants.CheckGame();
    return 0;
}
