/*
 * Holds a length of time as one signed 64-bit count of ticks, from which the parts, the totals and
 * the comparisons are worked out on demand. Arithmetic yields new spans through the tick
 * constructor, and the compound operators are built on the plain ones.
 */
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A length of time in ticks of 100 ns. Its parts are truncated toward zero, and all negative for a negative span.
class TimeSpan {
public:
    // One tick is 100 ns, so 10,000 make a millisecond; each larger unit is built on the one
    // before it.
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so that a bare integer never turns into ticks unnoticed.
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
    // Three numbers start at hours and four at days: (1, 2, 3) is 1 h 2 min 3 s, but (1, 2, 3, 0)
    // is 1 day 2 h 3 min.
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    // The constants are 64-bit, so each product is too. The parts need not stay within their usual
    // ranges: 25 hours read back as `Days` 1 and `Hours` 1.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond)
    {
    }

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    /// These round to the nearest tick, and saturate.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]" or a whole number of days; throws FormatError.
    static TimeSpan Parse(std::string_view text);
    static std::optional<TimeSpan> TryParse(std::string_view text);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Dividing first and then taking the remainder leaves only this part, with the sign of the
    // span: −90 minutes give `Hours` −1 and `Minutes` −30.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // The cast comes before the division, so the fraction is kept: 36 hours give 1.5, where `Days`
    // gives 1.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    constexpr TimeSpan Abs() const { return _ticks < 0 ? -*this : *this; }
    // Ten ticks make a microsecond and the rest is dropped: 19 ticks give 1.
    constexpr std::chrono::microseconds ToChrono() const { return std::chrono::microseconds(_ticks / 10); }

    /// "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;
    /// Runs of d, h, m, s and f stand for the parts, without a sign; a backslash keeps the next character.
    std::string ToString(std::string_view pattern) const;

    // Compares the signed ticks, so −2 hours is less than 1 hour; use `Abs` to compare lengths
    // alone.
    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(_ticks + other._ticks); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

private:
    int64_t _ticks = 0;
};
