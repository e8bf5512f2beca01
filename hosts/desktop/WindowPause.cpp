/*
 * Keeps focus and minimise state as two separate flags, so regaining one does not resume while the
 * other still holds the pause.
 */
#include "hosts/desktop/WindowPause.h"

#include <SDL.h>

namespace desktop {

void WindowPause::Handle(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        // Maximising can bring a minimised window back, so it clears the flag too.
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        default: return;
    }
    // Runs after each handled event, even if the combined state is unchanged.
    if (apply_) apply_(paused());
}

}  // namespace desktop
