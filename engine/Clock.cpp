/*
 * Converts moments between a tick count from year 1, calendar fields, Unix seconds and ISO 8601
 * text, and shifts them between UTC and local time. Calendar work goes through two inverse
 * functions that count days from 1970, so their callers shift by kDaysBeforeUnixEpoch to reach
 * year 1. Fields given by a caller or read from text pass IsValidCivil first, because the
 * arithmetic itself checks nothing. The system clock hands whole seconds to the C library, which
 * knows the zone rules, and carries the part below a second around it. The fake clock adds or
 * subtracts a fixed offset instead.
 */
#include "engine/Clock.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

// Must agree with UnixEpochTicks: 719'162 * TicksPerDay is exactly that value.
constexpr std::int64_t kDaysBeforeUnixEpoch = 719'162;  // 0001-01-01 .. 1970-01-01

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 (H. Hinnant's civil-from-days algorithms, eras of 400 years).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so the leap day comes last and shifts no later month. 2024-02-29
    // becomes year 2023, month index 11, and doy = 337 + 29 - 1 = 365.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01, where era 0
    // starts, to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out so that a plain division by 365 gives the year. On the last day of
    // an era, 146096 - 100 + 4 - 1 = 145999, which gives 399; without the last term it would give
    // 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the March-based year before, so they get their year
    // back.
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Floor division, so moments before the Unix epoch split into day and time correctly.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

DateTime FromTimespec(const timespec& ts) {
    return DateTime{DateTime::UnixEpochTicks + static_cast<std::int64_t>(ts.tv_sec) * DateTime::TicksPerSecond +
                    ts.tv_nsec / 100};
}

std::int64_t TicksFromFields(std::int64_t y, int m, int d, int hh, int mm, int ss, int fraction) {
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kDaysBeforeUnixEpoch;
    return days * DateTime::TicksPerDay + hh * DateTime::TicksPerHour + mm * DateTime::TicksPerMinute +
           ss * DateTime::TicksPerSecond + fraction;
}

// A zone's shift can push the first or last day past the valid range: clamp.
DateTime FromTm(const tm& t, int fraction) {
    // tm counts years from 1900 and months from 0. A leap second (60) is folded into 59 so it
    // stays within its minute.
    const std::int64_t ticks = TicksFromFields(std::int64_t{t.tm_year} + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                               t.tm_min, std::min(t.tm_sec, 59), fraction);
    return DateTime{std::clamp(ticks, std::int64_t{0}, DateTime::MaxTicks)};
}

// Reads exactly n decimal digits.
bool Digits(std::string_view s, std::size_t& pos, int n, int& out) {
    if (pos + static_cast<std::size_t>(n) > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    // The position moves only after the whole number is read, so a failed read leaves pos where it
    // was, though out may hold a partial value.
    pos += static_cast<std::size_t>(n);
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// The month test must come before DaysInMonth, which would otherwise index outside its table.
bool DateTime::IsValidCivil(const CivilTime& c) {
    return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= DaysInMonth(c.year, c.month) && c.hour >= 0 && c.hour < 24 && c.minute >= 0 &&
           c.minute < 60 && c.second >= 0 && c.second < 60 && c.fraction >= 0 && c.fraction < TicksPerSecond;
}

DateTime DateTime::FromCivil(const CivilTime& c) {
    if (!IsValidCivil(c)) throw std::out_of_range("date or time fields out of range");
    return DateTime{TicksFromFields(c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction)};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int fraction) {
    return FromCivil(CivilTime{year, month, day, hour, minute, second, fraction});
}

CivilTime DateTime::ToCivil() const {
    CivilTime c;
    // Whole days come off first, leaving rest within one day for the divisions below.
    // 1'296'000'000'000 ticks is day 1 with half a day over: 0001-01-02T12:00:00.
    const std::int64_t days = FloorDiv(ticks, TicksPerDay);
    std::int64_t rest = ticks - days * TicksPerDay;
    CivilFromDays(days - kDaysBeforeUnixEpoch, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / TicksPerHour);
    rest %= TicksPerHour;
    c.minute = static_cast<int>(rest / TicksPerMinute);
    rest %= TicksPerMinute;
    c.second = static_cast<int>(rest / TicksPerSecond);
    c.fraction = static_cast<int>(rest % TicksPerSecond);
    return c;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return DateTime{UnixEpochTicks + seconds * TicksPerSecond};
}

std::int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ticks - UnixEpochTicks, TicksPerSecond); }

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN fails both range tests below and would reach the integer cast, where the result is
    // undefined.
    if (std::isnan(seconds)) return *this;
    const double delta = std::round(seconds * TicksPerSecond);
    // Checked in double first: a huge count must not overflow the integer.
    if (delta >= static_cast<double>(MaxTicks)) return DateTime{MaxTicks};
    // Past these two tests, which also catch infinities, the shift is no longer than the valid
    // range, so adding it to valid ticks fits in 64 bits before the clamp.
    if (delta <= -static_cast<double>(MaxTicks)) return DateTime{0};
    // Added as an integer so small steps stay exact at any date.
    return DateTime{std::clamp(ticks + static_cast<std::int64_t>(delta), std::int64_t{0}, MaxTicks)};
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
    CivilTime c;
    std::size_t pos = 0;
    if (!Digits(s, pos, 4, c.year) || !Expect(s, pos, '-') || !Digits(s, pos, 2, c.month) ||
        !Expect(s, pos, '-') || !Digits(s, pos, 2, c.day) || !Expect(s, pos, 'T') || !Digits(s, pos, 2, c.hour) ||
        !Expect(s, pos, ':') || !Digits(s, pos, 2, c.minute) || !Expect(s, pos, ':') ||
        !Digits(s, pos, 2, c.second))
        return std::nullopt;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        // Each digit is worth a tenth of the one before: ".25" gives 2 * 1'000'000 + 5 * 100'000 =
        // 2'500'000 ticks. After seven digits scale is 1, so an eighth has no tick to stand for
        // and is refused.
        int n = 0, scale = static_cast<int>(TicksPerSecond);
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            if (++n > 7) return std::nullopt;
            scale /= 10;
            c.fraction += (s[pos++] - '0') * scale;
        }
        if (n == 0) return std::nullopt;
    }
    std::int64_t offsetMinutes = 0;
    if (pos < s.size() && s[pos] == 'Z') {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sign = s[pos++] == '-' ? -1 : 1;
        int hh = 0, mm = 0;
        if (!Digits(s, pos, 2, hh) || !Expect(s, pos, ':') || !Digits(s, pos, 2, mm)) return std::nullopt;
        if (mm > 59 || hh * 60 + mm > 14 * 60) return std::nullopt;  // offsets stop at +-14:00
        offsetMinutes = sign * (hh * 60 + mm);
    } else {
        return std::nullopt;
    }
    // Trailing text is refused, and the fields are checked here so that bad input returns nullopt
    // and FromCivil does not throw.
    if (pos != s.size() || !IsValidCivil(c)) return std::nullopt;
    // Local time is UTC plus the offset, so the offset is subtracted: 12:00 at +02:00 becomes
    // 10:00. This can leave the valid range, as with 0001-01-01T00:00:00+01:00, which is refused
    // and not clamped.
    const std::int64_t utc = FromCivil(c).ticks - offsetMinutes * TicksPerMinute;
    if (utc < 0 || utc > MaxTicks) return std::nullopt;
    return DateTime{utc};
}

std::string DateTime::ToIso8601() const {
    const CivilTime c = ToCivil();
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                          c.minute, c.second);
    std::string out(buf, static_cast<std::size_t>(n));
    if (c.fraction != 0) {
        // Padding to seven digits keeps the leading zeros: 500'000 ticks gives ".0500000", then
        // ".05". A nonzero fraction has a digit to stop the trimming, so the dot is not left
        // alone.
        std::snprintf(buf, sizeof buf, ".%07d", c.fraction);
        std::string frac(buf);
        frac.erase(frac.find_last_not_of('0') + 1);
        out += frac;
    }
    return out + "Z";
}

// ---- clocks ----

DateTime SystemClock::NowUtc() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return FromTimespec(ts);
}

DateTime SystemClock::NowLocal() const { return UtcToLocal(NowUtc()); }

DateTime SystemClock::UtcToLocal(DateTime utc) const {
    const std::int64_t seconds = utc.ToUnixSeconds();
    // ToUnixSeconds rounds down, so this is 0 to 9'999'999 even before 1970: one tick before the
    // epoch is second -1 with fraction 9'999'999.
    const int fraction = static_cast<int>(utc.ticks - DateTime::FromUnixSeconds(seconds).ticks);
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    tzset();  // localtime_r need not read TZ itself
    if (!localtime_r(&t, &local)) return utc;
    return FromTm(local, fraction);
}

DateTime SystemClock::LocalToUtc(DateTime local) const {
    const CivilTime c = local.ToCivil();
    tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    t.tm_isdst = -1;  // let the zone rules decide
    t.tm_wday = -1;   // mktime sets it on success; -1 alone is also a valid time
    tzset();
    const time_t seconds = mktime(&t);
    if (t.tm_wday < 0) return local;
    // mktime works in whole seconds, so the fraction is added back here. A zone shift at either
    // end of the range is clamped.
    return DateTime{std::clamp(DateTime::FromUnixSeconds(seconds).ticks + c.fraction, std::int64_t{0},
                               DateTime::MaxTicks)};
}

FakeClock::FakeClock() : utc_(DateTime::FromCivil(2026, 1, 1)) {}

// Undoes UtcToLocal by using the opposite sign, except near the ends of the range, where
// AddSeconds clamps.
DateTime FakeClock::LocalToUtc(DateTime local) const {
    return local.AddSeconds(-static_cast<double>(offsetMinutes_) * 60);
}

DateTime FakeClock::UtcToLocal(DateTime utc) const { return utc.AddSeconds(static_cast<double>(offsetMinutes_) * 60); }

}  // namespace engine
