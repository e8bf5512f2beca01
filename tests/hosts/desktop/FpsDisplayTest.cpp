/*
 * Checks the frame-rate readout: FpsLayout sizes its band and font from the screen, Tick feeds
 * frame times into a running average, and FpsText turns that average into a label.
 */
#include <gtest/gtest.h>

#include "hosts/desktop/FpsDisplay.h"

using desktop::FpsLayout;
using desktop::FpsText;

TEST(FpsDisplay, TheBandAndFontFollowTheScreenHeight) {
    struct Case {
        int w, h, bandHeight, font;
    };
    // Integer division: 1920 * 2 / 100 = 38, 1920 * 2 / 50 = 76.
    for (const Case& c : {Case{1080, 1920, 38, 76}, Case{540, 960, 19, 38}, Case{720, 1280, 25, 51}, Case{10, 49, 0, 1}}) {
        desktop::FpsArea a = FpsLayout(c.w, c.h);
        EXPECT_EQ(a.x, 0) << c.h;
        // The offset stays at 150 whatever the height, even on a 49-pixel screen, where the band
        // itself rounds down to 0.
        EXPECT_EQ(a.y, 150) << c.h;
        EXPECT_EQ(a.width, c.w) << c.h;
        EXPECT_EQ(a.height, c.bandHeight) << c.h;
        EXPECT_EQ(a.fontSize, c.font) << c.h;
    }
}

TEST(FpsDisplay, ASteadySixtyFramesASecondSettlesOn16Point7Ms) {
    desktop::FPSDisplay d;
    // Each tick removes a tenth of the remaining error, so after 600 ticks the starting value no
    // longer shows.
    for (int i = 0; i < 600; ++i) d.Tick(1.f / 60);
    EXPECT_EQ(FpsText(d.deltaTime), "16.7 ms (60 fps)");
    // One slow frame moves the average a tenth of the way.
    d.Tick(1.f / 60 + 0.1f);
    EXPECT_NEAR(d.deltaTime, 1.f / 60 + 0.01f, 1e-5);
}

TEST(FpsDisplay, TextRoundsTheTimeToATenthAndTheRateToAWhole) {
    struct Case {
        float dt;
        const char* text;
    };
    // 0.00696 s is 6.96 ms and 143.7 fps, so both numbers round up. A zero time has no finite rate
    // and shows the infinity sign.
    for (const Case& c : {Case{0.04f, "40.0 ms (25 fps)"}, Case{0.1f, "100.0 ms (10 fps)"}, Case{0.00696f, "7.0 ms (144 fps)"},
                          Case{0.03f, "30.0 ms (33 fps)"}, Case{0, "0.0 ms (\xE2\x88\x9E fps)"}})
        EXPECT_EQ(FpsText(c.dt), c.text) << c.dt;
}
