/*
 * Checks calendar conversion, arithmetic, ISO text and the current time of DateTime. Dates are
 * built from parts or from Unix milliseconds and compared through their parts, ticks or text. The
 * current time comes from the engine's clock, so the one test that needs it installs a FakeClock,
 * which makes its result the same on any machine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"

namespace rb {
namespace {

// A refused date is recorded as a failure but the test goes on with a default DateTime; fatal
// gtest asserts cannot be used in a function that returns a value.
DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto dt = DateTime::FromParts(y, mo, d, h, mi, s);
    EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d;
    return dt.value_or(DateTime());
}

TEST(DateTime, CalendarPartsSurviveTicksForBoundaryDates) {
    // The dates sit where calendar code tends to slip: the first and last years, 29 February 2000
    // (a leap year, divisible by 400), and the end of February in 1900 and 2100, which are not
    // leap years.
    struct Case {
        int y, mo, d, h, mi, s;
    } cases[] = {{1, 1, 1, 0, 0, 0},       {1970, 1, 1, 0, 0, 0},   {2000, 2, 29, 23, 59, 59},
                 {1900, 2, 28, 12, 0, 0},  {2024, 12, 31, 1, 2, 3}, {2100, 3, 1, 0, 0, 1},
                 {9999, 12, 31, 23, 59, 59}};
    for (const Case& c : cases) {
        DateTime dt = Make(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.Year(), c.y);
        EXPECT_EQ(dt.Month(), c.mo);
        EXPECT_EQ(dt.Day(), c.d) << c.y << "-" << c.mo;
        EXPECT_EQ(dt.Hour(), c.h);
        EXPECT_EQ(dt.Minute(), c.mi);
        EXPECT_EQ(dt.Second(), c.s);
    }
}

TEST(DateTime, ImpossibleDatesAreRefused) {
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2024, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
}

TEST(DateTime, UnixEpochMatchesTheTickOrigin) {
    EXPECT_EQ(Make(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
    // 2026-01-01 00:00 UTC is the fake clock's default instant.
    EXPECT_EQ(DateTime::FromUnixMs(1'767'225'600'000).ToIsoString(), "2026-01-01T00:00:00.0000000Z");
    EXPECT_EQ(Make(2026, 1, 1).ToUnixMs(), 1'767'225'600'000);
    // One millisecond before 1970 must come back as -1, not be rounded to 0.
    EXPECT_EQ(DateTime::FromUnixMs(-1).ToUnixMs(), -1);
}

TEST(DateTime, NowFollowsTheEngineClockAndItsLocalOffset) {
    Engine engine({.deterministic = true});
    auto clock = std::make_shared<FakeClock>(1'767'225'600'000, 120);
    engine.SetClock(clock);
    EXPECT_EQ(DateTime::UtcNow().ToIsoString(), "2026-01-01T00:00:00.0000000Z");
    // The fake clock's offset is 120 minutes, so midnight UTC reads as 02:00 local time.
    EXPECT_EQ(DateTime::Now().Hour(), 2);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // 23 hours later it is 23:00 on 1 January in UTC but 01:00 on 2 January locally, so Today has
    // to use the local date. Its text has no Z, which marks UTC.
    clock->AdvanceSeconds(23 * 3600.0);
    EXPECT_EQ(DateTime::Today().ToIsoString(), "2026-01-02T00:00:00.0000000");
}

TEST(DateTime, DifferencesAndAddsAreExact) {
    DateTime a = Make(2026, 3, 1, 10);
    EXPECT_DOUBLE_EQ((a.AddHours(8) - a).TotalHours(), 8.0);
    EXPECT_DOUBLE_EQ((a - a.AddDays(3)).TotalDays(), -3.0);
    EXPECT_EQ(a.AddDays(-1).Day(), 28);  // 2026 is no leap year
    EXPECT_EQ(a.AddMinutes(90).Minute(), 30);
    EXPECT_EQ(a.Date().Hour(), 0);
    // A tick is 100 nanoseconds, 10,000,000 to the second, so 1.5 seconds are 15,000,000 ticks.
    EXPECT_EQ((a.AddSeconds(1.5) - a).Ticks(), 15'000'000);
}

TEST(DateTime, ArithmeticSaturatesAtTheEnds) {
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // Distance from the minimum value to now is huge but finite (used by "never spun").
    EXPECT_GT((Make(2026, 1, 1) - DateTime::MinValue()).TotalHours(), 1.7e7);
}

TEST(DateTime, IsoTextRoundTrips) {
    // 123.4567 ms is 1,234,567 ticks, which fills all seven decimals of the text, so a lost digit
    // would show in the tick comparison.
    DateTime local = Make(2026, 7, 4, 9, 8, 7).AddMilliseconds(123.4567);
    auto back = DateTime::Parse(local.ToIsoString());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), local.Ticks());
    // The text carries no zone mark, so parsing cannot tell which kind it was; the trailing Z
    // below restores Utc.
    EXPECT_EQ(back->Kind(), DateTimeKind::Unspecified);
    auto utc = DateTime::Parse(DateTime::FromUnixMs(1'700'000'000'123).ToIsoString());
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc->ToUnixMs(), 1'700'000'000'123);
}

TEST(DateTime, ParseFailsCleanlyOnBadText) {
    // The bad texts include missing or short fields, a day and an hour out of range, a decimal
    // point without digits, text after the Z and a time without minutes.
    const char* bad[] = {"", "2026", "2026-1-01", "2026-02-30", "2026-01-01T25:00", "2026-01-01T10:00:00.",
                         "2026-01-01T10:00:00Zjunk", "yesterday", "2026-01-01T10", "-001-01-01"};
    for (const char* text : bad) EXPECT_FALSE(DateTime::Parse(text)) << text;
    auto dateOnly = DateTime::Parse("2026-01-02");
    ASSERT_TRUE(dateOnly);
    EXPECT_EQ(dateOnly->Day(), 2);
    // Seconds may be left out, but as "2026-01-01T10" shows above, minutes may not.
    EXPECT_TRUE(DateTime::Parse("2026-01-02T03:04"));
}

}  // namespace
}  // namespace rb
