/*
 * Checks dates, spans and the clock against worked values: tick arithmetic, the text forms read
 * and written, and virtual time. The clock's zone and its virtual mode are shared by the whole
 * process, so the two tests that change them put them back on their last lines. The checks there
 * are EXPECT, which carries on after a failure, so the resetting is still reached.
 */
#include "runtime/Error.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"

#include <gtest/gtest.h>

TEST(DateTime, CountsTicksFromTheYearOne)
{
    // 719162 days lie between 1/1/0001 and 1/1/1970, at 864000000000 ticks of 100 ns each.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime(2024, 3, 10).DayOfWeek(), DayOfWeek::Sunday);
    // The day is cut to the month's last, 29 in a leap year, and half a day adds 12 hours.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1).AddDays(0.5), DateTime(2024, 2, 29, 12));
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentError);
}

TEST(DateTime, UnsetSurvivesEverything)
{
    // With a zone of two hours, an unset date that was converted like others would move, so the
    // two conversions below really test the exception.
    Clock::SetZone(TimeSpan(2, 0, 0));
    const DateTime unset;
    EXPECT_EQ(unset.ToString(), "1/1/0001 12:00:00 AM");
    for (const DateTime date : {DateTime::Parse(unset.ToString()), DateTime::Parse(unset.ToIso8601()),
                                unset.AddDays(-1), unset.ToLocalTime(), unset.ToUniversalTime()})
        EXPECT_EQ(date, unset);
    Clock::SetZone({});
}

TEST(DateTime, ReadsAndWritesItsForms)
{
    const DateTime date(2024, 3, 9, 14, 5, 0);
    // Only the form with an offset is shifted: 16:05 at +02:00 is 14:05.
    for (const char* text : {"3/9/2024 2:05:00 PM", " 03/09/2024 14:05", "2024-03-09T14:05:00.000Z", "2024-3-9 2:05pm",
                             "2024-03-09T16:05:00+02:00", "Sat, 09 Mar 2024 14:05:00 GMT"})
        EXPECT_EQ(DateTime::TryParse(text), date) << text;
    for (const char* text : {"", "13/9/2024", "2/30/2024", "2024-03-09 25:00", "2024-03-09 x"})
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    EXPECT_EQ(DateTime::ParseExact("09032024", "ddMMyyyy"), date.Date());
    // "dd" and "MM" want two digits, so single ones are refused.
    EXPECT_FALSE(DateTime::TryParseExact("9/3/2024", "dd/MM/yyyy"));
    EXPECT_EQ(date.AddMilliseconds(120).ToString("yy-MMM-dd hh:mm:ss.fff tt"), "24-Mar-09 02:05:00.120 PM");
    EXPECT_EQ(date.AddMilliseconds(120).ToIso8601(), "2024-03-09T14:05:00.12");
    EXPECT_EQ(date.ToRfc1123(), "Sat, 09 Mar 2024 14:05:00 GMT");
}

TEST(TimeSpan, PartsOfANegativeSpanAreNegative)
{
    const TimeSpan span = -TimeSpan(1, 2, 3, 4, 500);
    EXPECT_EQ(std::tuple(span.Days(), span.Hours(), span.Minutes(), span.Seconds()), std::tuple(-1, -2, -3, -4));
    EXPECT_EQ(span.ToString(), "-1.02:03:04.5000000");
    EXPECT_EQ(TimeSpan::Parse(span.ToString()), span);
    EXPECT_FALSE(TimeSpan::TryParse("1:60"));
}

TEST(Clock, VirtualTimeMovesOnlyWhenAdvanced)
{
    const DateTime start(2024, 3, 9, 23, 0, 0);
    Clock::UseVirtual(start);
    Clock::SetZone(TimeSpan(-5, -30, 0));
    const auto stopwatch = Stopwatch::StartNew();
    Clock::Advance(TimeSpan::FromHours(2));
    Clock::ShiftDeviceTime(TimeSpan::FromDays(1));

    // 23:00 on the 9th plus the two hours advanced and the day shifted is 01:00 on the 11th; less
    // 5:30 that is 19:30 on the 10th. The shift shows here but not in the steady time or the
    // stopwatch.
    EXPECT_EQ(Clock::Now().ToString("d HH:mm zzz"), "10 19:30 -05:30");
    EXPECT_EQ(Clock::SteadyUtcNow(), start.AddHours(2));
    EXPECT_EQ(stopwatch.Elapsed(), TimeSpan::FromHours(2));

    Clock::SetZone({});
    Clock::UseReal();
    // The span measured in virtual time is kept when the real clock returns.
    EXPECT_GE(stopwatch.Elapsed(), TimeSpan::FromHours(2));
}
