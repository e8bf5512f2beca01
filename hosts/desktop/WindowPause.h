#pragma once
#include <functional>

struct SDL_WindowEvent;

namespace desktop {

// The window's focus and minimise state as the device's pause: a window that loses the
// focus or is minimised pauses the game (which saves); one that has both back resumes it
// (which measures the time away and may offer the offline earnings).
class WindowPause {
public:
    explicit WindowPause(std::function<void(bool paused)> apply) : apply_(std::move(apply)) {}
    void Handle(const SDL_WindowEvent& e);
    bool paused() const { return focusLost_ || minimised_; }
    bool minimised() const { return minimised_; }

private:
    std::function<void(bool)> apply_;
    bool focusLost_ = false;
    bool minimised_ = false;
};

}  // namespace desktop
