#pragma once
#include <exception>
#include <string>

#include "engine/Log.h"

namespace engine {

// Runs one game callback. A callback that throws is logged and the frame goes on, so a
// fault in one component fails that operation only, not the whole game.
template <class F>
void Guarded(const char* what, F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
}

}  // namespace engine
