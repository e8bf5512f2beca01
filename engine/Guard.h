#pragma once
#include <exception>
#include <string>

namespace engine {

class Component;
class GameObject;

// Faults the guard has contained in this process, routines' included; the fuzz targets'
// invariant checker and the runner's dump read it (a contained fault is still a fault).
// Main thread only.
inline long guardedFaults = 0;

// What a guarded call ran for, so that its fault's line can say: a component (its type
// and its object's path), an object (a tween's target), or nothing (a host's call).
struct FaultSite {
    FaultSite() = default;
    FaultSite(const Component* c) : component(c) {}
    FaultSite(const GameObject* o) : object(o) {}
    const Component* component = nullptr;
    const GameObject* object = nullptr;
};

// "Update of CarBehavior on Canvas/Game/Truck", "tween callback on Canvas/Coin", "Awake".
std::string DescribeFault(const char* what, const FaultSite& site);
// Counts a contained fault and logs it as an error naming where it happened.
void ReportFault(const char* what, const FaultSite& site, const std::exception_ptr& fault) noexcept;

// Runs one game callback. A callback that throws is logged and counted and the frame goes
// on, so a fault in one component fails that operation only, not the whole game.
template <class F>
void Guarded(const FaultSite& site, const char* what, F&& f) noexcept {
    try {
        f();
    } catch (...) {
        ReportFault(what, site, std::current_exception());
    }
}
template <class F>
void Guarded(const char* what, F&& f) noexcept {
    Guarded(FaultSite{}, what, std::forward<F>(f));
}

}  // namespace engine
