#pragma once
#include <functional>
#include <string>

#include "render/DrawList.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace desktop {

// A stand-in for a rewarded video on the desktop: it covers the game with a "video"
// that counts down, and a close button. Closing before the end reports an early close;
// after the end the close button collects the reward. While it shows it takes all input.
class VideoOverlay {
public:
    struct Request {
        std::string title = "广告";   // shown at the top of the video
        float seconds = 15;
        engine::SpritePtr picture;     // what the "video" advertises; a box when null
        // The countdown reached zero (the video was watched to the end).
        std::function<void()> onComplete;
        // The overlay closed; `completed` says whether the end had been reached.
        std::function<void(bool completed)> onClose;
    };

    void Show(Request request);
    bool visible() const { return visible_; }
    bool completed() const { return completed_; }
    float remaining() const { return remaining_; }

    // Real time, not game time: a video runs even while the game's time scale is 0.
    void Update(float realDt);
    // Input while visible; each returns true when the overlay took it.
    bool PointerDown(engine::Vec2 canvas);
    bool PointerUp(engine::Vec2 canvas);
    bool Back();
    void Draw(engine::DrawList& r) const;

    // Close button: centre and size in canvas units.
    static constexpr engine::Vec2 kCloseCentre{222, 420};
    static constexpr engine::Vec2 kCloseSize{64, 64};
    static bool OnClose(engine::Vec2 p);

private:
    void Close();

    Request request_;
    float remaining_ = 0;
    float shown_ = 0;  // seconds on screen, for the animation
    bool visible_ = false;
    bool completed_ = false;
    bool closePressed_ = false;
};

}  // namespace desktop
