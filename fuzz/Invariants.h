#pragma once
// What must hold after every fuzzed input, whatever it was: no crash and no hang (the
// fuzzer and the sanitizers watch those), no fault caught by the frame's guard (routines
// included), and no amount that is not finite or below zero. A broken invariant aborts,
// so libFuzzer keeps the input that broke it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "game/core/GameManager.h"
#include "game/progression/Lvl.h"

namespace fuzz {

[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

inline void CheckAmount(const char* name, double v) {
    if (!std::isfinite(v) || v < 0) Broken(std::string(name) + " = " + std::to_string(v));
}

// Counts guarded faults from its construction on and keeps the log quiet.
class Invariants {
public:
    Invariants() : faults_(engine::guardedFaults) {
        engine::Log::ClearSinks();
        engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) lastError_ = line;
        });
    }
    ~Invariants() { engine::Log::ClearSinks(); }

    void CheckGame() const {
        if (engine::guardedFaults != faults_) Broken("a guarded fault: " + lastError_);
        if (GameManager* gm = GameManager::GM.get()) {
            CheckAmount("coins", gm->coins);
            CheckAmount("income rate", gm->offlineEarningsOneSecond);
            CheckAmount("boxes in the storage", gm->amountBoxesStore);
            for (double v : gm->storageBoxesProfits) CheckAmount("a stored box", v);
        }
        if (Lvl* lvl = Lvl::LV.get()) CheckAmount("experience", lvl->currentExp);
    }

private:
    long faults_;
    std::string lastError_;
};

}  // namespace fuzz
