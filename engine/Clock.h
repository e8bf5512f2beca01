#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Calendar fields of a moment (proleptic Gregorian). fraction is in 100-ns ticks.
struct CivilTime {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int fraction = 0;  // 0 .. 9'999'999
    bool operator==(const CivilTime&) const = default;
};

// A moment as 100-ns ticks since 0001-01-01T00:00:00, the count the game
// stores. Whether it is UTC or local is up to the caller, as with the
// platform's date type. Valid range: year 1 to year 9999.
struct DateTime {
    std::int64_t ticks = 0;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;     // 9999-12-31T23:59:59.9999999

    // Throws std::out_of_range for fields that name no moment (2023-02-29, hour 24...).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int fraction = 0);
    static DateTime FromCivil(const CivilTime& c);
    static bool IsValidCivil(const CivilTime& c);
    CivilTime ToCivil() const;

    static DateTime FromUnixSeconds(std::int64_t seconds);
    std::int64_t ToUnixSeconds() const;  // rounded down

    // Ticks can't leave the valid range: the result is clamped to it. NaN adds nothing.
    DateTime AddSeconds(double seconds) const;
    double SecondsSince(DateTime earlier) const { return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond; }

    // "2026-12-23T10:00:00Z", "2026-12-23T12:00:00+02:00", an optional fraction of
    // 1 to 7 digits after the seconds. The offset is required; the result is UTC.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    // "2026-12-23T10:00:00Z", with ".fffffff" (trailing zeros dropped) when the
    // fraction is not zero. The value is written as UTC.
    std::string ToIso8601() const;

    auto operator<=>(const DateTime&) const = default;
};

// The wall clock. Local times are DateTimes in the device's time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime NowUtc() const = 0;
    virtual DateTime NowLocal() const = 0;
    virtual DateTime LocalToUtc(DateTime local) const = 0;
    virtual DateTime UtcToLocal(DateTime utc) const = 0;
};

// Real time; the zone comes from the C library (TZ, /etc/localtime).
class SystemClock final : public Clock {
public:
    DateTime NowUtc() const override;
    DateTime NowLocal() const override;
    DateTime LocalToUtc(DateTime local) const override;
    DateTime UtcToLocal(DateTime utc) const override;
};

// Time that moves only when told, with a fixed local offset (default 0, UTC).
// Starts at 2026-01-01T00:00:00Z so code that measures time away sees a plausible date.
class FakeClock final : public Clock {
public:
    FakeClock();
    explicit FakeClock(DateTime utc) : utc_(utc) {}

    void Set(DateTime utc) { utc_ = utc; }
    void Advance(double seconds) { utc_ = utc_.AddSeconds(seconds); }
    void SetLocalOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }
    int LocalOffsetMinutes() const { return offsetMinutes_; }

    DateTime NowUtc() const override { return utc_; }
    DateTime NowLocal() const override { return UtcToLocal(utc_); }
    DateTime LocalToUtc(DateTime local) const override;
    DateTime UtcToLocal(DateTime utc) const override;

private:
    DateTime utc_;
    int offsetMinutes_ = 0;
};

}  // namespace engine
