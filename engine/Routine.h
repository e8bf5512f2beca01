#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Coro.h"

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for. The scheduler turns the duration into a
// deadline the first time it sees the wait.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until } kind = Kind::NextFrame;
    double seconds = 0;
    double deadline = 0;
    bool armed = false;
    std::function<bool()> until;
};

// A timed routine: a coroutine owned by a component, resumed by the scene between the
// per-frame steps and the tweens. Write `co_await WaitForSeconds{0.5f};`.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool failed = false;
        std::exception_ptr fault;  // until the scheduler has reported it
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (scaled by the time scale; never ends at scale 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{RoutineWait::Kind::GameSeconds, seconds, 0, false, {}}};
    }
};
// Waits `seconds` of real time whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        return {{RoutineWait::Kind::RealSeconds, seconds, 0, false, {}}};
    }
};
// Resumes in the next frame's routine step.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0, 0, false, {}}}; }
};
// Resumes in the first routine step in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const {
        return {{RoutineWait::Kind::Until, 0, 0, false, condition}};
    }
};

}  // namespace engine
