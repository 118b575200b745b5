#pragma once

#include "runtime/time/TimeSpan.h"

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and time in ticks of 100 ns from 0001-01-01, without a zone: the caller knows whether it is local or UTC. The
/// default, tick 0, means "unset". Arithmetic stops at the ends of the range (the years 1 to 9999). The present comes
/// from Clock.
///
/// Patterns know yyyy, yy, MMMM, MMM, MM, M, dddd, ddd, dd, d, HH, H, hh, h, mm, m, ss, s, f to fffffff, tt and zzz;
/// anything else, anything in single quotes and a character behind a backslash stand for themselves.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : _ticks(ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks) {}
    /// Throws ArgumentError for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(719'162 * TimeSpan::TicksPerDay); }
    static DateTime FromUnixSeconds(double seconds) { return UnixEpoch().AddSeconds(seconds); }
    static int DaysInMonth(int year, int month);

    /// Reads month/day/year or year-month-day with an optional 12- or 24-hour time, ISO 8601 and RFC 1123. A text that
    /// names its zone gives UTC. Throws FormatError.
    static DateTime Parse(std::string_view text);
    static std::optional<DateTime> TryParse(std::string_view text);
    static DateTime ParseExact(std::string_view text, std::string_view pattern);
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

    constexpr int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    constexpr ::DayOfWeek DayOfWeek() const
    {
        return static_cast<::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
    }
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }
    /// The midnight that starts this day.
    constexpr DateTime Date() const { return *this - TimeOfDay(); }
    constexpr int64_t ToUnixSeconds() const
    {
        return _ticks / TimeSpan::TicksPerSecond - UnixEpoch()._ticks / TimeSpan::TicksPerSecond;
    }

    DateTime AddYears(int years) const { return AddMonths(12 * years); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int months) const;
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime AddMilliseconds(double milliseconds) const { return *this + TimeSpan::FromMilliseconds(milliseconds); }

    /// Convert by the zone of Clock. An unset date stays unset.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    /// "M/d/yyyy h:mm:ss tt"
    std::string ToString() const;
    /// "zzz" writes the offset of the local zone.
    std::string ToString(std::string_view pattern) const;
    /// "2024-03-09T14:05:00", with a fraction when there is one.
    std::string ToIso8601() const;
    /// "Sat, 09 Mar 2024 14:05:00 GMT"
    std::string ToRfc1123() const;

    constexpr auto operator<=>(const DateTime&) const = default;
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr DateTime operator+(TimeSpan span) const
    {
        return span.Ticks() > MaxTicks ? MaxValue() : DateTime(_ticks + span.Ticks());
    }
    constexpr DateTime operator-(TimeSpan span) const { return span.Ticks() < -MaxTicks ? MaxValue() : *this + -span; }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

private:
    static constexpr int64_t MaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;

    int64_t _ticks = 0;
};
