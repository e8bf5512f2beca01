/*
 * Runs a timed "video" over the whole canvas and reports how it ended through two callbacks. Show
 * loads a request and resets the state, Update counts down and fires onComplete once, and Close,
 * reached from the button or Back, passes the outcome to onClose. Draw reads that state and
 * changes nothing.
 */
#include "hosts/desktop/VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>


namespace desktop {

using engine::Color;
using engine::Vec2;

// Replaces a running request without calling its onClose. With zero or negative seconds the video
// completes on the next Update.
void VideoOverlay::Show(Request request) {
    request_ = std::move(request);
    remaining_ = std::max(0.f, request_.seconds);
    shown_ = 0;
    visible_ = true;
    completed_ = false;
    closePressed_ = false;
}

void VideoOverlay::Update(float dt) {
    if (!visible_) return;
    // Keeps counting after completion, so the picture goes on moving until the overlay is closed.
    // Negative steps count as zero.
    shown_ += std::max(0.f, dt);
    if (completed_) return;
    remaining_ = std::max(0.f, remaining_ - std::max(0.f, dt));
    if (remaining_ <= 0) {
        // Set before the callback, so a handler that asks completed() gets true and the callback
        // cannot fire twice.
        completed_ = true;
        if (request_.onComplete) request_.onComplete();
    }
}

// The hit area is the full square, x 190 to 254 and y 388 to 452, edges included, although the
// button is drawn as a circle.
bool VideoOverlay::OnClose(Vec2 p) {
    return std::abs(p.x - kCloseCentre.x) <= kCloseSize.x / 2 && std::abs(p.y - kCloseCentre.y) <= kCloseSize.y / 2;
}

bool VideoOverlay::PointerDown(Vec2 p) {
    if (!visible_) return false;
    closePressed_ = OnClose(p);
    return true;
}

bool VideoOverlay::PointerUp(Vec2 p) {
    if (!visible_) return false;
    // The press and the release must both be on the button; sliding off before letting go cancels
    // the close.
    if (closePressed_ && OnClose(p)) Close();
    closePressed_ = false;
    return true;
}

bool VideoOverlay::Back() {
    if (!visible_) return false;
    Close();
    return true;
}

void VideoOverlay::Close() {
    visible_ = false;
    closePressed_ = false;
    // Copy: the handler may show the next video.
    auto onClose = request_.onClose;
    // Read before the call, since a Show inside the handler resets completed_. Hiding the overlay
    // first likewise keeps a newly shown video visible.
    bool done = completed_;
    if (onClose) onClose(done);
}

void VideoOverlay::Draw(engine::DrawList& r) const {
    if (!visible_) return;
    const float t = shown_;
    r.FillRect({0, 0}, {540, 960}, {0.02f, 0.02f, 0.05f, 0.92f});

    // The "video": drifting colour bands behind a bouncing product box.
    const Vec2 screen{0, 40};
    const Vec2 screenSize{500, 300};
    static constexpr Color bands[] = {{0.95f, 0.45f, 0.3f, 1}, {0.98f, 0.75f, 0.3f, 1}, {0.35f, 0.75f, 0.55f, 1},
                                      {0.3f, 0.55f, 0.9f, 1}, {0.6f, 0.4f, 0.85f, 1}};
    const int n = 5;
    const float bw = screenSize.x / n;
    // Bands are 100 wide and drift 40 units a second. At t = 3 the shift is 20, and band -1 is
    // clipped to the strip from -250 to -230 that would otherwise be bare.
    float shift = std::fmod(t * 40, bw);
    for (int i = -1; i < n; ++i) {
        float x0 = -screenSize.x / 2 + i * bw + shift;
        float a = std::max(x0, -screenSize.x / 2), b = std::min(x0 + bw, screenSize.x / 2);
        if (b <= a) continue;
        // Adding n keeps the index from going negative: i = -1 at t = 0 becomes 4, which picks
        // bands[0].
        int c = ((i + static_cast<int>(std::floor(t * 40 / bw))) % n + n) % n;
        r.FillRect({screen.x + (a + b) / 2, screen.y}, {b - a, screenSize.y}, bands[n - 1 - c]);
    }
    // Runs from 0 to 40. The shadow narrows from 52 to 40 as the box rises.
    float hop = std::abs(std::sin(t * 3.2f)) * 40;
    r.FillEllipse({screen.x, screen.y - 92}, {52 - hop * 0.3f, 10 - hop * 0.06f}, {0, 0, 0, 0.3f});
    if (const engine::SpritePtr& pic = request_.picture) {
        // Scales the longer side to 120 and keeps the aspect: 240 by 160 is drawn as 120 by 80.
        float k = 120.f / std::max(pic->width, pic->height);
        r.DrawSprite(pic, {screen.x, screen.y - 25 + hop}, {pic->width * k, pic->height * k}, {1, 1, 1, 1});
    } else {
        r.FillRect({screen.x, screen.y - 40 + hop}, {96, 86}, {0.55f, 0.36f, 0.2f, 1});
        r.FillRect({screen.x, screen.y - 40 + hop}, {96, 14}, {0.82f, 0.62f, 0.35f, 1});
        r.FillRect({screen.x, screen.y - 40 + hop}, {14, 86}, {0.82f, 0.62f, 0.35f, 1});
    }
    r.DrawText(request_.title, {screen.x, screen.y + 110}, {460, 50}, 34, {1, 1, 1, 1},
               engine::TextAnchor::MiddleCenter, true, {0, 0, 0, 0.7f});

    // Progress along the bottom of the video.
    float total = std::max(0.01f, request_.seconds);
    float done = completed_ ? 1.f : 1 - remaining_ / total;
    r.FillRect({screen.x, screen.y - screenSize.y / 2 - 6}, {screenSize.x, 8}, {1, 1, 1, 0.25f});
    // FillRect takes a centre, so the bar's centre moves by half its width to keep the left end
    // fixed: a quarter done is 125 wide, centred at -187.5.
    r.FillRect({screen.x - screenSize.x / 2 + screenSize.x * done / 2, screen.y - screenSize.y / 2 - 6},
               {screenSize.x * done, 8}, {1, 0.8f, 0.25f, 1});

    // Countdown and the close button in the top right corner.
    r.FillCircle({-200, 420}, 34, {0, 0, 0, 0.55f});
    // Rounded up, so the count shows 1 until the end is reached, never 0.
    std::string secs = completed_ ? "✓" : std::to_string(static_cast<int>(std::ceil(remaining_)));
    r.DrawText(secs, {-200, 420}, {64, 64}, 30, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);
    Color closeBg = completed_ ? Color{0.2f, 0.7f, 0.35f, 1} : Color{0, 0, 0, 0.55f};
    if (closePressed_) closeBg = {closeBg.r * 0.7f, closeBg.g * 0.7f, closeBg.b * 0.7f, closeBg.a};
    r.FillCircle(kCloseCentre, kCloseSize.x / 2, closeBg);
    r.DrawText("×", kCloseCentre, kCloseSize, 44, {1, 1, 1, 1}, engine::TextAnchor::MiddleCenter, true);

    const char* hint = completed_ ? "奖励已获得，点击 × 关闭" : "看完视频即可获得奖励";
    r.DrawText(hint, {0, -200}, {480, 50}, 28, {1, 1, 1, 0.9f}, engine::TextAnchor::MiddleCenter);
    if (!completed_)
        r.DrawText("提前关闭将没有奖励", {0, -250}, {480, 40}, 22, {1, 1, 1, 0.65f}, engine::TextAnchor::MiddleCenter);
}

}  // namespace desktop
