/*
 * Runs one table of durations through three texts: Format and About cut down to whole units and
 * show up to two of them, while Rough rounds to a single one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/core/DurationText.h"

namespace {

TEST(DurationText, TwoLargestUnitsAForecastsAboutAndItsLargestUnitRounded) {
    struct Row {
        double seconds;
        const char* format;
        const char* about;
        const char* rough;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Rough moves to the next unit at one and a half of it and rounds halves up: 89 seconds stay
    // seconds, 90 are 1.5 and so 2 minutes, 36 hours are 2 days. Negative and NaN input reads as
    // zero; from 10000 days on, infinity included, the text is fixed.
    for (const Row& r : std::vector<Row>{
             {0, "0分 0秒", "不到1秒", "不到1秒"},
             {0.4, "0分 0秒", "不到1秒", "不到1秒"},
             {12.5, "0分 12秒", "约 12秒", "约 13秒"},
             {59.9, "0分 59秒", "约 59秒", "约 60秒"},
             {89, "1分 29秒", "约 1分 29秒", "约 89秒"},
             {90, "1分 30秒", "约 1分 30秒", "约 2分钟"},
             {750, "12分 30秒", "约 12分 30秒", "约 13分钟"},
             {5399, "1小时 29分", "约 1小时 29分", "约 90分钟"},
             {5400, "1小时 30分", "约 1小时 30分", "约 2小时"},
             {30 * 3600.0, "1天 6小时", "约 1天 6小时", "约 30小时"},
             {36 * 3600.0, "1天 12小时", "约 1天 12小时", "约 2天"},
             {9999 * 86400.0, "9999天 0小时", "约 9999天 0小时", "约 9999天"},
             {10000 * 86400.0, "超过 1万天", "超过 1万天", "超过 1万天"},
             {inf, "超过 1万天", "超过 1万天", "超过 1万天"},
             {std::numeric_limits<double>::quiet_NaN(), "0分 0秒", "不到1秒", "不到1秒"},
             {-5, "0分 0秒", "不到1秒", "不到1秒"},
         }) {
        EXPECT_EQ(DurationText::Format(r.seconds), r.format) << r.seconds;
        EXPECT_EQ(DurationText::About(r.seconds), r.about) << r.seconds;
        EXPECT_EQ(DurationText::Rough(r.seconds), r.rough) << r.seconds;
    }
}

}  // namespace
