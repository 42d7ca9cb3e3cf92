/*
 * Converts between ticks, calendar parts, Unix milliseconds and ISO text, with one signed 64-bit
 * tick count as the common form. Spans saturate at the integer limits, and dates are then clamped
 * by the DateTime constructor to years 1 to 9999. The calendar helpers rely on that clamp, since
 * they expect day counts that are not negative. The kind travels with a date as a label and never
 * shifts its ticks.
 */
#include "engine/core/DateTime.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace rb {
namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t out = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

// Rounds to the nearest tick, so 0.25 seconds becomes 2,500,000 ticks. NaN gives an empty span,
// and infinities end at the limits below.
TimeSpan SpanFrom(double value, int64_t ticksPerUnit) {
    double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    if (std::isnan(ticks)) return TimeSpan();
    constexpr double kMax = 9.2e18;  // just inside int64
    // Converting a double outside the int64 range is undefined behaviour, so the bound is applied
    // before the cast.
    if (ticks > kMax) return TimeSpan(static_cast<int64_t>(kMax));
    if (ticks < -kMax) return TimeSpan(static_cast<int64_t>(-kMax));
    return TimeSpan(static_cast<int64_t>(ticks));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 0001-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
    int64_t y1 = y - 1;
    // Counts the leap days of the full years before y. For 1970-01-01, y1 is 1969: 718685 + 492 -
    // 19 + 4 = 719162 days, which is kUnixEpochTicks divided by kTicksPerDay.
    int64_t days = y1 * 365 + y1 / 4 - y1 / 100 + y1 / 400;
    for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
    return days + d - 1;
}

struct Civil {
    int year, month, day;
};
// Inverse of DaysFromCivil for day counts from zero up.
Civil CivilFromDays(int64_t days) {
    // 400-year cycles of 146097 days, then centuries, 4-year blocks and single years.
    int64_t n400 = days / 146097;
    int64_t rem = days % 146097;
    int64_t n100 = rem / 36524;
    // The fourth century of a cycle is one day longer, so the cycle's last day divides to 4. Day
    // 146096 must stay in century 3 to come out as 31 December 400, not as a day of year 401.
    if (n100 == 4) n100 = 3;
    rem -= n100 * 36524;
    int64_t n4 = rem / 1461;
    rem -= n4 * 1461;
    int64_t n1 = rem / 365;
    // Likewise the leap year ending a 4-year block has a 366th day: remainder 1460 gives 4, and
    // holding it at 3 leaves day 365, its 31 December.
    if (n1 == 4) n1 = 3;
    rem -= n1 * 365;
    int year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    int month = 1;
    while (rem >= DaysInMonth(year, month)) {
        rem -= DaysInMonth(year, month);
        ++month;
    }
    return {year, month, static_cast<int>(rem) + 1};
}

// Returns a reference into the current engine when there is one, so use it at once rather than
// keeping it past that engine's life or a SetClock call.
const IClock& EngineClock() {
    static SystemClock fallback;
    if (Engine* e = Engine::Current()) return e->clock();
    return fallback;
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return SpanFrom(days, kTicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFrom(hours, kTicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return SpanFrom(minutes, kTicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return SpanFrom(seconds, kTicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return SpanFrom(ms, kTicksPerMillisecond); }
TimeSpan TimeSpan::operator-() const {
    // The lowest int64 has no positive counterpart, so its negation saturates.
    return TimeSpan(ticks_ == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -ticks_);
}
TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SaturatingAdd(ticks_, other.ticks_)); }
TimeSpan TimeSpan::operator-(TimeSpan other) const { return *this + (-other); }

// Factories and arithmetic all end here, which keeps ticks_ in range for the calendar getters.
DateTime::DateTime(int64_t ticks, DateTimeKind kind)
    : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // The month is tested before DaysInMonth uses it as an array index; short-circuiting makes
    // that order matter.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                    minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                    millisecond * TimeSpan::kTicksPerMillisecond;
    return DateTime(ticks, kind);
}

DateTime DateTime::Now(const IClock& clock) { return FromUnixMs(clock.LocalNowMs(), DateTimeKind::Local); }
DateTime DateTime::UtcNow(const IClock& clock) { return FromUnixMs(clock.UtcNowMs(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return Now(EngineClock()); }
DateTime DateTime::UtcNow() { return UtcNow(EngineClock()); }
DateTime DateTime::Today() { return Now().Date(); }

DateTime DateTime::FromUnixMs(int64_t unixMs, DateTimeKind kind) {
    int64_t ticks = 0;
    // On overflow the product is a wrapped value, so it is replaced by the limit on the side of
    // unixMs's sign.
    if (__builtin_mul_overflow(unixMs, TimeSpan::kTicksPerMillisecond, &ticks))
        ticks = unixMs > 0 ? kMaxTicks : 0;
    else
        ticks = SaturatingAdd(ticks, kUnixEpochTicks);
    return DateTime(ticks, kind);
}

// Ignores the kind: a Local time gives milliseconds of local wall time, the counterpart of
// LocalNowMs.
int64_t DateTime::ToUnixMs() const {
    int64_t delta = ticks_ - kUnixEpochTicks;
    // Floor division so times before 1970 round down like the later ones.
    int64_t ms = delta / TimeSpan::kTicksPerMillisecond;
    // Integer division truncates towards zero, so one tick before 1970 gives 0 with remainder -1
    // and is lowered to -1 ms.
    if (delta % TimeSpan::kTicksPerMillisecond < 0) --ms;
    return ms;
}

int DateTime::Year() const { return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).day; }
// Days here always have 24 hours, so the total hours since year 1 modulo 24 give the hour without
// a calendar conversion.
int DateTime::Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_); }

// Saturating first stops the sum from wrapping; the constructor then narrows it to the date range.
DateTime DateTime::Add(TimeSpan span) const { return DateTime(SaturatingAdd(ticks_, span.Ticks()), kind_); }

std::string DateTime::ToIsoString() const {
    Civil c = CivilFromDays(ticks_ / TimeSpan::kTicksPerDay);
    char buf[40];
    // The fraction is padded to seven digits because it counts ticks: one millisecond is 10,000
    // ticks and prints as 0010000.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", c.year, c.month, c.day, Hour(), Minute(),
                  Second(), static_cast<long long>(ticks_ % TimeSpan::kTicksPerSecond),
                  kind_ == DateTimeKind::Utc ? "Z" : "");
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    size_t pos = 0;
    // Takes exactly the given number of digits and leaves pos alone on failure.
    auto number = [&](size_t digits, int& out) {
        if (pos + digits > text.size()) return false;
        for (size_t i = 0; i < digits; ++i)
            if (text[pos + i] < '0' || text[pos + i] > '9') return false;
        std::from_chars(text.data() + pos, text.data() + pos + digits, out);
        pos += digits;
        return true;
    };
    auto expect = [&](char ch) {
        if (pos < text.size() && text[pos] == ch) {
            ++pos;
            return true;
        }
        return false;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!number(4, y) || !expect('-') || !number(2, mo) || !expect('-') || !number(2, d)) return std::nullopt;
    int64_t fractionTicks = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!number(2, h) || !expect(':') || !number(2, mi)) return std::nullopt;
        if (expect(':')) {
            if (!number(2, s)) return std::nullopt;
            if (expect('.')) {
                // Each digit is worth a tenth of the one before: ".25" adds 2 x 1,000,000 and 5 x
                // 100,000, giving 2,500,000 ticks.
                int64_t scale = TimeSpan::kTicksPerSecond;
                size_t start = pos;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    scale /= 10;
                    fractionTicks += (text[pos] - '0') * scale;  // digits past the 7th add nothing
                    ++pos;
                }
                if (pos == start) return std::nullopt;
            }
        }
    }
    DateTimeKind kind = expect('Z') ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    // Leftover text rejects the whole input, so an offset such as "+02:00" is not accepted.
    if (pos != text.size()) return std::nullopt;
    auto date = FromParts(y, mo, d, h, mi, s, 0, kind);
    if (!date) return std::nullopt;
    // The fraction stays below one second, so it cannot carry into the parts already checked, and
    // 9999-12-31T23:59:59.9999999 lands exactly on kMaxTicks.
    return DateTime(date->ticks_ + fractionTicks, kind);
}

}  // namespace rb
