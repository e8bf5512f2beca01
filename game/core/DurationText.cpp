/*
 * Turns a count of seconds into Chinese display text at three levels of detail. About wraps Format
 * with a forecast mark, while Rough picks a single unit by itself.
 */
#include "game/core/DurationText.h"

#include <cmath>
#include <cstdio>
#include <string>

std::string DurationText::Format(double seconds) {
    // NaN and negative spans read as "0分 0秒".
    if (std::isnan(seconds) || seconds < 0) seconds = 0;
    // Tested before the cast: a double too large for long, infinity included, has no defined
    // conversion.
    if (seconds >= kMaxDays * 86400) return "超过 1万天";
    const long s = static_cast<long>(seconds);
    char text[48];
    if (s >= 86400) std::snprintf(text, sizeof text, "%ld天 %ld小时", s / 86400, s / 3600 % 24);
    else if (s >= 3600) std::snprintf(text, sizeof text, "%ld小时 %ld分", s / 3600, s / 60 % 60);
    else std::snprintf(text, sizeof text, "%ld分 %ld秒", s / 60, s % 60);
    return text;
}

std::string DurationText::About(double seconds) {
    // "约" says it is a forecast; under a minute the seconds alone.
    if (!(seconds >= 1)) return "不到1秒";
    // Returned without "约", as the text for the cap is already inexact.
    if (seconds >= kMaxDays * 86400) return Format(seconds);
    if (seconds < 60) return "约 " + std::to_string(static_cast<int>(seconds)) + "秒";
    return "约 " + Format(seconds);
}

std::string DurationText::Rough(double seconds) {
    if (!(seconds >= 1)) return "不到1秒";
    if (seconds >= kMaxDays * 86400) return "超过 1万天";
    struct Unit {
        double seconds;
        const char* name;
    };
    // Each unit from 1.5 of it up, so "约 1分钟" never stands for 119 s.
    for (const Unit& u : {Unit{86400, "天"}, Unit{3600, "小时"}, Unit{60, "分钟"}})
        if (seconds >= 1.5 * u.seconds) return "约 " + std::to_string(std::lround(seconds / u.seconds)) + u.name;
    // Reached below 90 s: 89 gives "约 89秒", while 90 gives "约 2分钟" above.
    return "约 " + std::to_string(std::lround(seconds)) + "秒";
}
