#pragma once
#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

// Faults the guard has contained in this process; the fuzz targets' invariant checker
// reads it (a contained fault is still a fault). Main thread only.
inline long guardedFaults = 0;

// Runs one game callback. A callback that throws is logged and the frame goes on, so a
// fault in one component fails that operation only, not the whole game.
template <class F>
void Guarded(const char* what, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        ++guardedFaults;
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        ++guardedFaults;
        Log::Error(std::string(what) + " failed");
    }
}

}  // namespace engine
