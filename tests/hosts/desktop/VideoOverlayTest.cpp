/*
 * Drives the overlay by hand, with Update for time and pointer or Back calls for input, while a
 * Journal records its callbacks. Reaching the end reports completion once but leaves the overlay
 * open; closing it reports whether the video was watched to the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "hosts/desktop/VideoOverlay.h"

using desktop::VideoOverlay;

namespace {

struct Journal {
    int completes = 0;
    // One entry per close, so comparing the vector checks both the number of closes and the value
    // reported.
    std::vector<bool> closes;
};

VideoOverlay::Request Video(Journal& j, float seconds) {
    VideoOverlay::Request r;
    r.seconds = seconds;
    // The journal is captured by reference and must outlive any call of these callbacks.
    r.onComplete = [&j] { ++j.completes; };
    r.onClose = [&j](bool watched) { j.closes.push_back(watched); };
    return r;
}

void Click(VideoOverlay& v, engine::Vec2 p) {
    v.PointerDown(p);
    v.PointerUp(p);
}

}  // namespace

TEST(DesktopVideoOverlay, WatchedToTheEndThenClosed) {
    VideoOverlay v;
    Journal j;
    v.Show(Video(j, 2));
    for (int i = 0; i < 60; ++i) v.Update(1.f / 60);
    EXPECT_EQ(j.completes, 0);
    EXPECT_TRUE(v.visible());
    // With the first 60 steps this makes 121 / 60, about 2.02 seconds; the extra step makes up for
    // rounding in the summed floats.
    for (int i = 0; i < 61; ++i) v.Update(1.f / 60);
    EXPECT_EQ(j.completes, 1);
    for (int i = 0; i < 120; ++i) v.Update(1.f / 60);
    EXPECT_EQ(j.completes, 1);  // once only
    EXPECT_TRUE(v.visible());   // the player closes it
    Click(v, VideoOverlay::kCloseCentre);
    EXPECT_FALSE(v.visible());
    EXPECT_EQ(j.closes, std::vector<bool>{true});
}

TEST(DesktopVideoOverlay, ClosedEarlyReportsNoReward) {
    VideoOverlay v;
    Journal j;
    v.Show(Video(j, 5));
    v.Update(1);
    EXPECT_TRUE(v.Back());
    EXPECT_FALSE(v.visible());
    EXPECT_EQ(j.completes, 0);
    EXPECT_EQ(j.closes, std::vector<bool>{false});
}

TEST(DesktopVideoOverlay, TakesAllInputButOnlyTheCloseButtonCloses) {
    VideoOverlay v;
    Journal j;
    EXPECT_FALSE(v.PointerDown({0, 0}));  // hidden: the game gets it
    v.Show(Video(j, 5));
    // Input away from the button is still taken, so it does not reach the game underneath.
    EXPECT_TRUE(v.PointerDown({0, 0}));
    EXPECT_TRUE(v.PointerUp({0, 0}));
    EXPECT_TRUE(v.visible());
    // Pressed on the button, released off it: no close.
    v.PointerDown(VideoOverlay::kCloseCentre);
    v.PointerUp({0, 0});
    EXPECT_TRUE(v.visible());
    Click(v, VideoOverlay::kCloseCentre);
    EXPECT_FALSE(v.visible());
    EXPECT_EQ(j.closes, std::vector<bool>{false});
}
