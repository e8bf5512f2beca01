/*
 * Checks how the desktop command line becomes an Options value. ParseOptions either fills the
 * struct and returns true or returns false with a message, and it also judges flags in
 * combination, since some are accepted only beside another. The tests cover a full line, the
 * defaults, refusals with their wording, and the help text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/desktop/Options.h"

using desktop::Options;
using desktop::ParseOptions;

TEST(DesktopOptions, ReadsEveryFlag) {
    Options o;
    std::string error;
    // --frames and --layout are accepted here only because --screenshot is present too.
    // --bench-frames could not join this line, as it is refused together with --screenshot.
    ASSERT_TRUE(ParseOptions({"--store", "memory", "--reset", "--sdk-auto", "close", "--seed", "42", "--script", "a.scn",
                              "--screenshot", "s.png", "--frames", "30", "--layout", "s.json", "--font", "f.ttc", "--mute",
                              "--renderer", "software"},
                             o, error))
        << error;
    EXPECT_EQ(o.store, "memory");
    EXPECT_TRUE(o.reset);
    EXPECT_EQ(o.sdkAuto, "close");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.script, "a.scn");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.layout, "s.json");
    EXPECT_EQ(o.font, "f.ttc");
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.renderer, "software");
}

TEST(DesktopOptions, Defaults) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({}, o, error));
    EXPECT_EQ(o.sdkAuto, "ask");  // a player sees the video overlay
    EXPECT_TRUE(o.store.empty());
    EXPECT_TRUE(o.screenshot.empty());
    Options s;
    ASSERT_TRUE(ParseOptions({"--screenshot", "x.png"}, s, error));
    // A screenshot without --frames takes 1, the lowest count the parser accepts.
    EXPECT_EQ(s.frames, 1);
    EXPECT_EQ(o.renderer, "auto");
}

TEST(DesktopOptions, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Each second entry must appear somewhere in the error, so rewording a message can break a
    // row. 18446744073709551616 is 2^64, one more than a 64-bit unsigned seed can hold. "nan"
    // needs refusing by name because common number parsers accept it, and it would slip through
    // plain range comparisons.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--store"}, "--store"},
        {{"--sdk-auto", "maybe"}, "maybe"},
        {{"--seed", "-3"}, "-3"},
        {{"--seed", "12x"}, "12x"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--frames"},
        {{"--frames", "10"}, "--screenshot"},
        {{"--layout", "l.json"}, "--screenshot"},
        {{"--bench-frames", "abc"}, "abc"},
        {{"--screenshot", "a.png", "--bench-frames", "10"}, "--bench-frames"},
        {{"--seed", "18446744073709551616"}, "above the largest seed"},
        {{"--screenshot", "a.png", "--frames", "abc"}, "'abc' is not a number"},
        {{"--screenshot", "a.png", "--frames", "nan"}, "'nan' is not a number"},
        {{"--screenshot", "a.png", "--frames", "1e30"}, "not in the range 1 to 10000000"},
        {{"--bench-frames", "0"}, "'0' is not in the range 1 to"},
        {{"--no-draw"}, "--no-draw goes with --bench-frames"},
        {{"--renderer", "vulkan"}, "vulkan"},
    };
    for (const Case& c : cases) {
        // Fresh objects for each row keep an earlier refusal's message from satisfying a later
        // search.
        Options o;
        std::string error;
        EXPECT_FALSE(ParseOptions(c.args, o, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(DesktopOptions, HelpNamesEveryFlag) {
    std::string help = desktop::HelpText();
    // This is a substring search over a list kept by hand, so a new flag is checked only once it
    // is added here. "--bench-frames" does not satisfy the search for "--frames", as it has a
    // single dash before that word.
    for (const char* flag : {"--help", "--version", "--store", "--reset", "--sdk-auto", "--seed", "--screenshot",
                             "--frames", "--script", "--font", "--bench-frames", "--no-draw", "--layout", "--renderer"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}
