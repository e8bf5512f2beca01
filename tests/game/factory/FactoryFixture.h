#pragma once
// A saved game with open floors on the unit-test scene (GameFixture.h), and the probes
// the factory tests look through.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Store.h"
#include "game/GameFixture.h"
#include "game/factory/BoxBehavior.h"
#include "game/factory/MachineryAcceleration.h"
#include "game/factory/WorkerMachineryBehavior.h"

namespace fixture {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Floor 0 open with product 0 (49.5 a box at level 0), unless told otherwise.
struct Factory : MiniGame {
    explicit Factory(Entries texts = {{"Save", "0=0=0=1,"}, {"Products", "0,"}, {"Workers", "0,"}, {"Walls", "0,"}},
                     int floors = 3)
        : MiniGame(floors) {
        rt.store().SetInt("Lvl", 1);
        for (auto& [k, v] : texts) rt.store().SetString(k, v);
        Boot();
    }
    WorkerMachineryBehavior* Machine(int i) const { return Floor(i)->GetChild(1)->GetComponent<WorkerMachineryBehavior>(); }
    MachineryAcceleration* MachineBar(int i) const { return Machine(i)->machinery->GetComponent<MachineryAcceleration>(); }
    MachineryAcceleration* ConveyorBar(int i) const {
        return Machine(i)->machineryBoxPacker->gameObject()->GetComponent<MachineryAcceleration>();
    }
    static void Tap(MachineryAcceleration* bar, int times) {
        for (int k = 0; k < times; ++k) bar->OnActiveAcceleration();
    }
    static std::vector<BoxBehavior*> BoxesUnder(engine::GameObject* root) {
        std::vector<BoxBehavior*> out;
        for (auto& child : root->children())
            if (auto* b = child->GetComponent<BoxBehavior>(); b && !child->IsDestroyed()) out.push_back(b);
        return out;
    }
    std::vector<BoxBehavior*> FloorBoxes(int i) const { return BoxesUnder(Machine(i)->rootBoxesSapwn.get()); }
    std::vector<BoxBehavior*> LiftBoxes() const { return BoxesUnder(lift); }
    // Boxes made so far: the machine plays its state once per box.
    int Made(int i) const {
        return Machine(i)->machinery->GetComponent<engine::Animator>()->plays("Machinery");
    }
    // A floor whose timer no longer makes boxes, so a test can place its own.
    BoxBehavior* OneBox(int i = 0) {
        Machine(i)->time = 1e9;
        Machine(i)->SpawnBox();
        return FloorBoxes(i).back();
    }
};

// Runs last in the frame's per-frame steps, after every box has moved.
struct Probe : engine::Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

inline Probe* AddProbe(engine::Runtime& rt, std::function<void()> f) {
    auto* p = rt.scene().Create("Probe")->AddComponent<Probe>();
    p->onUpdate = std::move(f);
    return p;
}

struct Logged {
    std::vector<std::string> lines;
    int id;
    Logged() : id(engine::Log::AddSink([this](engine::LogLevel, const std::string& l) { lines.push_back(l); })) {}
    ~Logged() { engine::Log::RemoveSink(id); }
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
};

}  // namespace fixture
