/*
 * Translates between ticks and calendar fields with the calendar types of std::chrono. The
 * constructor checks the fields, then adds days and time to the Unix epoch; Year, Month and Day go
 * back through CalendarDay on each call, as only ticks are stored. Conversions between local and
 * universal time take their offset from Clock.
 */
#include "runtime/time/DateTime.h"

#include "runtime/Error.h"
#include "runtime/time/Clock.h"

#include <algorithm>

namespace {

constexpr int LastYear = 9999;

std::chrono::year_month_day CalendarDay(DateTime date)
{
    // Date() drops the time first, so the difference is in whole days, also before 1970 where it
    // is negative.
    return std::chrono::sys_days(std::chrono::days((date.Date() - DateTime::UnixEpoch()).Days()));
}

bool Within(int value, int first, int last)
{
    return value >= first && value <= last;
}

}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    // Year and month are tested first, so DaysInMonth is not asked about a month that does not
    // exist.
    if (!Within(year, 1, LastYear) || !Within(month, 1, 12) || !Within(day, 1, DaysInMonth(year, month)))
        throw ArgumentError("There is no date {}-{}-{}", year, month, day);
    if (!Within(hour, 0, 23) || !Within(minute, 0, 59) || !Within(second, 0, 59) || !Within(millisecond, 0, 999))
        throw ArgumentError("There is no time {}:{}:{}.{}", hour, minute, second, millisecond);
    const auto days = std::chrono::sys_days(std::chrono::year(year) / month / day).time_since_epoch().count();
    *this = UnixEpoch() + TimeSpan(static_cast<int>(days), hour, minute, second, millisecond);
}

int DateTime::DaysInMonth(int year, int month)
{
    if (!Within(month, 1, 12))
        throw ArgumentError("There is no month {}", month);
    return static_cast<int>(static_cast<unsigned>((std::chrono::year(year) / month / std::chrono::last).day()));
}

int DateTime::Year() const
{
    return static_cast<int>(CalendarDay(*this).year());
}

int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).month()));
}

int DateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).day()));
}

int DateTime::DayOfYear() const
{
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

DateTime DateTime::AddMonths(int months) const
{
    // Counts months in 64 bits, so a large argument cannot overflow. January 2024 is 24288; one
    // month less is 24287, which splits into year 2023 and remainder 11, December.
    const int64_t count = int64_t{Year()} * 12 + Month() - 1 + months;
    // A count below 12 lies before year 1.
    if (count < 12 || count / 12 > LastYear)
        return months < 0 ? MinValue() : MaxValue();
    const int year = static_cast<int>(count / 12);
    const int month = static_cast<int>(count % 12) + 1;
    // 31 January 2024 plus one month becomes 29 February.
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))) + TimeOfDay();
}

DateTime DateTime::ToLocalTime() const
{
    return *this == MinValue() ? *this : *this + Clock::UtcOffset(*this);
}

// UtcOffset wants a UTC moment, but only the local one is known: the inner call treats it as UTC,
// the outer one asks again at the corrected moment.
DateTime DateTime::ToUniversalTime() const
{
    // The first guess at the offset can be wrong within hours of a change to or from summer time.
    return *this == MinValue() ? *this : *this - Clock::UtcOffset(*this - Clock::UtcOffset(*this));
}
