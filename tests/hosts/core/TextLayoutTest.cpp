#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/core/TextLayout.h"

using host::BreakLines;
using host::FitText;

namespace {

// A fake font: ASCII half an em wide, everything else one em.
int Measure(std::string_view s, int size) {
    int w = 0;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        w += len == 1 ? size / 2 : size;
        i += len;
    }
    return w;
}

}  // namespace

TEST(DesktopTextLayout, BreaksWhereALineMay) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 200, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},          // 11 chars * 10 px > 60
        {"a\nb", 200, {"a", "b"}},
        {"选择产品", 45, {"选择", "产品"}},                   // 20 px glyphs, break between them
        {"你好，世界", 45, {"你", "好，", "世界"}},           // a comma never starts a line
        {"等级 12", 45, {"等级", "12"}},
        {"unbreakable", 20, {"unbreakable"}},             // too wide, but whole
        {"", 100, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakLines(c.text, c.width, 20, Measure), c.lines) << c.text << " @" << c.width;
}

TEST(DesktopTextLayout, BestFitShrinksUntilTheBlockFits) {
    // 8 CJK glyphs at 40 px: 320 px wide, too wide and too tall to wrap in 100x50.
    auto r = FitText("一二三四五六七八", 40, 100, 50, true, Measure);
    EXPECT_LT(r.pixelSize, 40);
    EXPECT_LE(r.width, 100);
    EXPECT_LE(r.height, 50);
    // Not needlessly small: one size up would not fit.
    auto up = FitText("一二三四五六七八", r.pixelSize + 1, 100, 50, false, Measure);
    EXPECT_TRUE(up.width > 100 || up.height > 50);
}

TEST(DesktopTextLayout, BestFitNeverGrowsAndPlainTextNeverShrinks) {
    auto small = FitText("ok", 20, 500, 500, true, Measure);
    EXPECT_EQ(small.pixelSize, 20);
    auto plain = FitText("一二三四五六七八", 40, 100, 50, false, Measure);
    EXPECT_EQ(plain.pixelSize, 40);
    EXPECT_GT(plain.lines.size(), 1u);  // wrapped instead
}
