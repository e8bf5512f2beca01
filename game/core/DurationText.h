#pragma once
#include <string>

// Spans of time as the player reads them: the two largest units ("3分 20秒", "2小时 5分",
// "1天 3小时"). Every duration the game shows goes through it.
class DurationText {
public:
    static std::string Format(double seconds);
    // "约 35分 10秒": a span worked out ahead, never exact.
    static std::string About(double seconds);
    // "约 35分钟": the same in its largest unit alone, rounded, for a line with little room.
    static std::string Rough(double seconds);
    // Spans beyond this many days read as "over 10000 days".
    static constexpr double kMaxDays = 10000;
};
