/*
 * Checks calendar arithmetic on tick counts, ISO 8601 reading and writing, and two clocks: one
 * moved by hand and one that follows the system. A tick is 100 nanoseconds and tick 0 is the start
 * of 0001-01-01. The calendar is checked first against hand-computed day counts and then by a walk
 * over every day; the clock tests build on those conversions. The system clock tests change TZ for
 * the whole process while they run, so nothing else in it should depend on the zone at that time.
 */
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/Clock.h"

using namespace engine;

namespace {

constexpr std::int64_t kDay = DateTime::TicksPerDay;
constexpr std::int64_t kHour = DateTime::TicksPerHour;

// Day counts worked out by hand: 365 per year plus one per leap year before it
// (y/4 - y/100 + y/400 for the y full years), plus the days of the months before.
struct KnownDate {
    CivilTime civil;
    std::int64_t ticks;
};
// For 1600-03-01 there are 1599 full years before it, with 399 - 15 + 3 = 387 leap days, then 31 +
// 29 days for January and February. The day of the month counts one less than it reads, so 23
// December adds 334 + 22. The end of 1999 is written as the first tick of 2000 minus one.
const KnownDate kKnownDates[] = {
    {{1, 1, 1, 0, 0, 0, 0}, 0},
    {{1, 3, 1, 0, 0, 0, 0}, 59 * kDay},                                      // year 1 is no leap year
    {{1600, 3, 1, 0, 0, 0, 0}, (1599 * 365 + 387 + 31 + 29) * kDay},          // 1600 is one (400 rule)
    {{1900, 3, 1, 0, 0, 0, 0}, (1899 * 365 + 460 + 31 + 28) * kDay},          // 1900 is not (100 rule)
    {{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},                          // 719162 days
    {{2000, 2, 29, 0, 0, 0, 0}, (1999 * 365 + 484 + 31 + 28) * kDay},         // a leap day
    {{2026, 12, 23, 10, 0, 0, 0}, (2025 * 365 + 491 + 334 + 22) * kDay + 10 * kHour},
    {{2026, 12, 23, 10, 0, 0, 1234567}, (2025 * 365 + 491 + 334 + 22) * kDay + 10 * kHour + 1234567},
    {{1999, 12, 31, 23, 59, 59, 9999999}, (1999 * 365 + 484) * kDay - 1},
    {{9999, 12, 31, 23, 59, 59, 9999999}, 3155378975999999999},
};

// The text serves for comparison as well as for messages, so a mismatch prints two readable dates.
// The fraction has seven digits because a second holds ten million ticks.
std::string Show(const CivilTime& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%07d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second, c.fraction);
    return buf;
}

TEST(DateTime, CivilFieldsMatchHandComputedTicks) {
    for (const auto& k : kKnownDates) {
        SCOPED_TRACE(Show(k.civil));
        EXPECT_EQ(DateTime::FromCivil(k.civil).ticks, k.ticks);
        EXPECT_EQ(Show(DateTime{k.ticks}.ToCivil()), Show(k.civil));
    }
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 9999999).ticks, DateTime::MaxTicks);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, DateTime::UnixEpochTicks);
}

// Walks every day of the range and checks each against the simple rule "the
// next day of the month, or the first of the next month or year".
TEST(DateTime, EveryDayFollowsThePreviousOne) {
    // States the leap year rule on its own, so the walk does not lean on the code it checks.
    auto daysIn = [](int y, int m) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return lengths[m - 1];
    };
    CivilTime expected{1, 1, 1, 0, 0, 0, 0};
    // The division drops the time of day and leaves 3652058, the index of 9999-12-31 when
    // 0001-01-01 is day 0.
    const std::int64_t lastDay = DateTime::MaxTicks / kDay;
    int failures = 0;
    // One wrong day usually shifts all that follow, so the walk gives up after five failures
    // instead of reporting millions.
    for (std::int64_t day = 0; day <= lastDay && failures < 5; ++day) {
        // A moment late in the day, so the day/time split is exercised too.
        const DateTime moment{day * kDay + 23 * kHour + 7};
        const CivilTime got = moment.ToCivil();
        CivilTime want = expected;
        want.hour = 23;
        want.fraction = 7;
        // Checks both directions for the day: ticks to fields, and fields back to the same ticks.
        if (!(got == want) || DateTime::FromCivil(want) != moment) {
            ++failures;
            ADD_FAILURE() << "day " << day << ": " << Show(got) << ", expected " << Show(want);
        }
        if (++expected.day > daysIn(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    EXPECT_EQ(expected.year, 10000);  // the walk covered the whole range
}

TEST(DateTime, ImpossibleFieldsAreRefused) {
    // Each entry has a single field out of range, mostly by the smallest possible step, so one
    // missing bound is enough to fail. Second 60 is refused, so leap seconds cannot be
    // represented, and a fraction of 10000000 would be a full second.
    const CivilTime bad[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {2026, 4, 31, 0, 0, 0, 0}, {2026, 13, 1, 0, 0, 0, 0},
        {2026, 0, 1, 0, 0, 0, 0},  {2026, 1, 0, 0, 0, 0, 0},  {0, 12, 31, 0, 0, 0, 0},   {10000, 1, 1, 0, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0, 0}, {2026, 1, 1, 0, 60, 0, 0}, {2026, 1, 1, 0, 0, 60, 0}, {2026, 1, 1, 0, 0, 0, 10000000},
        {2026, 1, 1, -1, 0, 0, 0}, {2026, 1, 1, 0, 0, 0, -1},
    };
    for (const auto& c : bad) {
        // The check and the conversion must agree: whatever IsValidCivil rejects, FromCivil throws
        // on instead of rolling over into the next day or month.
        EXPECT_FALSE(DateTime::IsValidCivil(c)) << Show(c);
        EXPECT_THROW(DateTime::FromCivil(c), std::out_of_range) << Show(c);
    }
    EXPECT_TRUE(DateTime::IsValidCivil({2024, 2, 29, 23, 59, 59, 9999999}));
}

TEST(DateTime, UnixSecondsShareTheEpochOf1970) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks, 621355968000000000);
    // 20810 days and 10 hours after the epoch.
    EXPECT_EQ(DateTime::FromUnixSeconds(20810LL * 86400 + 36000), DateTime::FromCivil(2026, 12, 23, 10));
    EXPECT_EQ(DateTime::FromUnixSeconds(-86400), DateTime::FromCivil(1969, 12, 31));
    // The checks from here on pin the rounding. One tick before the epoch must give -1, whereas
    // plain integer division truncates towards zero and would give 0.
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 23, 10).ToUnixSeconds(), 20810LL * 86400 + 36000);
    // Rounded down, also before the epoch.
    EXPECT_EQ(DateTime{DateTime::UnixEpochTicks - 1}.ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime{DateTime::UnixEpochTicks + 9999999}.ToUnixSeconds(), 0);
}

TEST(DateTime, AddSecondsIsExactAndStaysInRange) {
    const DateTime t = DateTime::FromCivil(2026, 12, 23, 10);
    // A second is 10000000 ticks, so 1.5 seconds add 15000000.
    EXPECT_EQ(t.AddSeconds(1.5).ticks, t.ticks + 15000000);
    EXPECT_EQ(t.AddSeconds(-0.25).ticks, t.ticks - 2500000);
    EXPECT_EQ(t.AddSeconds(86400 * 365.0).ToCivil().year, 2027);
    // One tick late in the range: a sum in double would round it away.
    EXPECT_EQ(DateTime{DateTime::MaxTicks - 10}.AddSeconds(1e-7).ticks, DateTime::MaxTicks - 9);
    // Results outside the range stick to its ends. The limit has to be applied before the
    // conversion to an integer, since converting a double as large as 1e300 to a 64-bit integer is
    // undefined behaviour.
    EXPECT_EQ(t.AddSeconds(1e300).ticks, DateTime::MaxTicks);
    EXPECT_EQ(t.AddSeconds(-1e300).ticks, 0);
    EXPECT_EQ(DateTime{5}.AddSeconds(-1).ticks, 0);
    // NaN leaves the time unchanged. It compares false with every bound, so range checks alone
    // would let it through to the conversion.
    EXPECT_EQ(t.AddSeconds(std::nan("")), t);
    EXPECT_DOUBLE_EQ(t.AddSeconds(90.5).SecondsSince(t), 90.5);
}

TEST(DateTime, ParsesIso8601WithZoneOffsets) {
    const DateTime ten = DateTime::FromCivil(2026, 12, 23, 10);
    struct Case {
        const char* text;
        DateTime expected;
    };
    // The offset is subtracted to reach UTC: 12:30 at +02:30 and 05:00 at -05:00 are both 10:00.
    // Fraction digits count from the left, so ".5" is 5000000 ticks and not 5. An offset of +14:00
    // is still accepted; one minute more is refused in the next test.
    const Case cases[] = {
        {"2026-12-23T10:00:00Z", ten},
        {"2026-12-23T12:30:00+02:30", ten},
        {"2026-12-23T05:00:00-05:00", ten},
        {"2026-12-23T10:00:00+00:00", ten},
        {"2026-12-23T10:00:00.5Z", DateTime{ten.ticks + 5000000}},
        {"2026-12-23T10:00:00.1234567Z", DateTime{ten.ticks + 1234567}},
        {"2026-12-23T10:00:00.0000001Z", DateTime{ten.ticks + 1}},
        {"2027-01-01T01:00:00+02:00", DateTime::FromCivil(2026, 12, 31, 23)},  // back across a year
        {"2024-02-29T23:59:59Z", DateTime::FromCivil(2024, 2, 29, 23, 59, 59)},
        {"0001-01-01T00:00:00Z", DateTime{0}},
        {"9999-12-31T23:59:59.9999999Z", DateTime{DateTime::MaxTicks}},
        {"2026-12-23T10:00:00+14:00", DateTime::FromCivil(2026, 12, 22, 20)},
    };
    for (const auto& c : cases) {
        auto got = DateTime::ParseIso8601(c.text);
        // Has to be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(got->ticks, c.expected.ticks) << c.text;
    }
}

TEST(DateTime, RefusesMalformedIso8601) {
    // Field widths are fixed, the zone is mandatory, and an offset needs its colon. An eighth
    // fraction digit is refused rather than rounded, and nothing may stand before or after the
    // text. The last two entries are well formed, but applying their offsets moves them an hour
    // outside the range.
    const char* bad[] = {
        "",
        "2026-12-23",
        "2026-12-23T10:00:00",          // no zone: local or UTC would be a guess
        "2026-12-23 10:00:00Z",
        "2026-12-23t10:00:00z",
        "2026-13-01T00:00:00Z",
        "2026-02-29T00:00:00Z",
        "2026-12-23T24:00:00Z",
        "2026-12-23T10:60:00Z",
        "2026-12-23T10:00:60Z",
        "2026-12-23T10:00Z",
        "26-12-23T10:00:00Z",
        "2026-1-23T10:00:00Z",
        "2026-12-23T10:00:00.Z",
        "2026-12-23T10:00:00.12345678Z",
        "2026-12-23T10:00:00+2:00",
        "2026-12-23T10:00:00+0200",
        "2026-12-23T10:00:00+02:60",
        "2026-12-23T10:00:00+14:01",
        "2026-12-23T10:00:00Zjunk",
        " 2026-12-23T10:00:00Z",
        "+2026-12-23T10:00:00Z",
        "0001-01-01T00:00:00+01:00",    // before the first moment
        "9999-12-31T23:00:00-01:00",    // after the last
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso8601(text).has_value()) << '"' << text << '"';
}

TEST(DateTime, WritesIso8601AndReadsItBack) {
    const DateTime ten = DateTime::FromCivil(2026, 12, 23, 10);
    struct Case {
        DateTime value;
        const char* text;
    };
    // The writer gives the shortest exact form: trailing zeros of the fraction are dropped, so
    // 1200000 ticks become ".12", and a zero fraction loses its point as well. A single tick needs
    // all seven digits.
    const Case cases[] = {
        {DateTime{0}, "0001-01-01T00:00:00Z"},
        {ten, "2026-12-23T10:00:00Z"},
        {DateTime{ten.ticks + 5000000}, "2026-12-23T10:00:00.5Z"},
        {DateTime{ten.ticks + 1}, "2026-12-23T10:00:00.0000001Z"},
        {DateTime::FromCivil(2024, 2, 29, 7, 8, 9, 1200000), "2024-02-29T07:08:09.12Z"},
        {DateTime{DateTime::MaxTicks}, "9999-12-31T23:59:59.9999999Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        auto back = DateTime::ParseIso8601(c.value.ToIso8601());
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(back->ticks, c.value.ticks) << c.text;
    }
}

TEST(FakeClock, MovesOnlyWhenTold) {
    FakeClock clock;
    EXPECT_EQ(clock.NowUtc(), DateTime::FromCivil(2026, 1, 1));
    EXPECT_EQ(clock.NowLocal(), clock.NowUtc());  // offset 0 by default
    const DateTime ten = *DateTime::ParseIso8601("2026-12-23T10:00:00Z");
    clock.Set(ten);
    EXPECT_EQ(clock.NowUtc(), ten);
    clock.Advance(1.5);
    // This is exactly one tick. Together with the 1.5 seconds it makes 15000001, so small advances
    // must not get lost.
    clock.Advance(0.0000001);
    EXPECT_EQ(clock.NowUtc().ticks, ten.ticks + 15000001);
    // Time may also be moved backwards.
    clock.Advance(-3600);
    EXPECT_EQ(clock.NowUtc().ticks, ten.ticks + 15000001 - kHour);
}

TEST(FakeClock, LocalTimeUsesTheFixedOffset) {
    const DateTime ten = DateTime::FromCivil(2026, 12, 23, 10);
    struct Case {
        int offsetMinutes;
        DateTime local;
    };
    // Offsets are minutes east of UTC. -210 is three and a half hours back, from 10:00 to 06:30,
    // and 840 is fourteen hours ahead, which lands on midnight of the next day.
    const Case cases[] = {
        {480, DateTime::FromCivil(2026, 12, 23, 18)},
        {-210, DateTime::FromCivil(2026, 12, 23, 6, 30)},
        {840, DateTime::FromCivil(2026, 12, 24, 0)},
        {0, ten},
    };
    for (const auto& c : cases) {
        FakeClock clock(ten);
        clock.SetLocalOffsetMinutes(c.offsetMinutes);
        EXPECT_EQ(clock.LocalOffsetMinutes(), c.offsetMinutes);
        EXPECT_EQ(clock.NowLocal(), c.local) << c.offsetMinutes;
        EXPECT_EQ(clock.LocalToUtc(c.local), ten) << c.offsetMinutes;
        EXPECT_EQ(clock.UtcToLocal(ten), c.local) << c.offsetMinutes;
    }
}

// Sets TZ for one test (POSIX rule strings, so no zone database is needed).
class ZoneScope {
public:
    // The old value is copied before TZ changes, because setenv may invalidate the pointer that
    // getenv returned. tzset then makes the C library read the new rule.
    explicit ZoneScope(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Restoring must tell a TZ that was set from one that was not, which is why the old value is
    // optional. The second tzset keeps the test's zone from lingering in the C library.
    ~ZoneScope() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

// Emscripten's C library takes the zone from the JavaScript host, never from TZ.
#ifdef __EMSCRIPTEN__
#define ZV_SKIP_WITHOUT_TZ() GTEST_SKIP() << "the zone cannot be set from TZ under emscripten"
#else
// Expands to an empty statement, so the macro takes a semicolon in either build. The skipping form
// returns from the enclosing function and therefore belongs directly in the test body, ahead of
// any ZoneScope.
#define ZV_SKIP_WITHOUT_TZ() (void)0
#endif

TEST(SystemClock, FollowsTheZoneIncludingSummerTime) {
    ZV_SKIP_WITHOUT_TZ();
    // POSIX counts the offset westwards, so EST5 is five hours behind UTC. Summer time runs from
    // the second Sunday in March to the first Sunday in November.
    ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    SystemClock clock;
    struct Case {
        DateTime local;
        DateTime utc;
    };
    // The last case crosses into the next year and carries 4321 ticks, which the C library's
    // whole-second calendar fields cannot hold, so the clock has to preserve them separately.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 1, 15, 12), DateTime::FromCivil(2026, 1, 15, 17)},   // winter, -5
        {DateTime::FromCivil(2026, 7, 15, 12), DateTime::FromCivil(2026, 7, 15, 16)},   // summer, -4
        {DateTime::FromCivil(2026, 12, 31, 22, 0, 0, 4321), DateTime::FromCivil(2027, 1, 1, 3, 0, 0, 4321)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clock.LocalToUtc(c.local).ToIso8601(), c.utc.ToIso8601());
        EXPECT_EQ(clock.UtcToLocal(c.utc).ToIso8601(), c.local.ToIso8601());
    }
}

TEST(SystemClock, NowIsTheRealTimeInBothForms) {
    ZV_SKIP_WITHOUT_TZ();
    ZoneScope zone("XYZ-8");  // eight hours east, no summer time
    SystemClock clock;
    // Not ::time(): it reads the coarse clock, which can lag the precise one by a tick.
    auto unixNow = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    // The clock is read between two readings of the real time, so its value must lie between them
    // however slowly the test runs.
    const std::int64_t before = unixNow();
    const DateTime utc = clock.NowUtc();
    const DateTime local = clock.NowLocal();
    const std::int64_t after = unixNow();
    EXPECT_GE(utc.ToUnixSeconds(), before);
    EXPECT_LE(utc.ToUnixSeconds(), after);
    const std::int64_t shift = local.ticks - utc.ticks;
    EXPECT_GE(shift, 8 * kHour);
    // Local time is read after UTC, so the shift is eight hours plus the time that passed in
    // between. Whole seconds can understate that by almost one: equal readings still allow 0.9
    // seconds, hence the + 1.
    EXPECT_LT(shift, 8 * kHour + (after - before + 1) * DateTime::TicksPerSecond);
}

}  // namespace
