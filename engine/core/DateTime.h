#pragma once
// Calendar time in 100 ns ticks from 0001-01-01 00:00, and spans between two such times.
// Now/UtcNow read the running engine's clock, so tests and replays control every date.
// Arithmetic saturates at MinValue/MaxValue instead of failing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

class IClock;

class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    TimeSpan operator-() const;
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks outside [0, kMaxTicks] are clamped.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // A calendar date; none when a part is out of range (month 13, 31 February, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(kMaxTicks); }

    // From the running engine's clock (the system clock when no engine runs).
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();  // local midnight
    static DateTime Now(const IClock& clock);
    static DateTime UtcNow(const IClock& clock);

    static DateTime FromUnixMs(int64_t unixMs, DateTimeKind kind = DateTimeKind::Utc);
    int64_t ToUnixMs() const;

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    DateTime Date() const;  // the same day at 00:00

    DateTime Add(TimeSpan span) const;
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    // Compares the instant only; the kind is a label carried along, as the save stores it.
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    // "2026-01-31T13:05:09.1234567", with a trailing "Z" for UTC times.
    std::string ToIsoString() const;
    // Reads "YYYY-MM-DD", "YYYY-MM-DDTHH:MM[:SS[.fraction]]" with an optional "Z"; none for
    // anything else, including impossible dates.
    static std::optional<DateTime> Parse(std::string_view text);

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace rb
