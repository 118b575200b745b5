/*
 * Turns counts of units and text into ticks, and ticks back into text. The From functions share
 * one rounding helper, and Parse is TryParse with an error in place of none. ToString without a
 * pattern picks one to suit the value and adds the sign, which the pattern form leaves out.
 */
#include "runtime/time/TimeSpan.h"

#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Regex.h"
#include "runtime/text/Strings.h"

namespace {

constexpr int FractionDigits = 7;

TimeSpan FromUnits(double count, int64_t ticksPerUnit)
{
    return TimeSpan(RoundAway<int64_t>(count * static_cast<double>(ticksPerUnit)));
}

}

TimeSpan TimeSpan::FromDays(double days)
{
    return FromUnits(days, TicksPerDay);
}

TimeSpan TimeSpan::FromHours(double hours)
{
    return FromUnits(hours, TicksPerHour);
}

TimeSpan TimeSpan::FromMinutes(double minutes)
{
    return FromUnits(minutes, TicksPerMinute);
}

TimeSpan TimeSpan::FromSeconds(double seconds)
{
    return FromUnits(seconds, TicksPerSecond);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds)
{
    return FromUnits(milliseconds, TicksPerMillisecond);
}

TimeSpan TimeSpan::Parse(std::string_view text)
{
    if (const auto span = TryParse(text))
        return *span;
    throw FormatError("\"{}\" is not a time span", text);
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text)
{
    // Group 2 is the whole number of days standing alone; groups 3 to 7 are days, hours, minutes,
    // seconds and fraction. So "5" is five days, and "24:00" does not match, as hours end at 23.
    static const Regex form(
        R"(^(-)?(?:([0-9]{1,7})|(?:([0-9]{1,7})\.)?([01]?[0-9]|2[0-3]):([0-5]?[0-9])(?::([0-5]?[0-9])(?:\.([0-9]{1,7}))?)?)$)");
    const auto match = form.Find(Strings::Trim(text));
    if (!match)
        return std::nullopt;
    const auto part = [&](int group) { return TryParseInt(match->Groups.at(group)).value_or(0); };
    // Padding on the right turns the digits into ticks: "5" becomes "5000000", half a second.
    const TimeSpan fraction(ParseInt(Strings::PadRight(match->Groups.at(7), FractionDigits, '0')));
    const TimeSpan span = TimeSpan(part(2) + part(3), part(4), part(5), part(6)) + fraction;
    return match->Groups.at(1).empty() ? span : -span;
}

std::string TimeSpan::ToString() const
{
    return (_ticks < 0 ? "-" : "") + ToString(fmt::format("{}hh:mm:ss{}", Days() != 0 ? "d." : "",
                                                          _ticks % TicksPerSecond != 0 ? ".fffffff" : ""));
}

std::string TimeSpan::ToString(std::string_view pattern) const
{
    constexpr std::string_view letters = "dhms";
    const int parts[] = {Days(), Hours(), Minutes(), Seconds()};
    std::string text;
    while (!pattern.empty()) {
        // When the rest of the pattern is one repeated character the search finds nothing, and the
        // minimum takes the whole rest.
        size_t run = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
        if (const size_t part = letters.find(pattern.front()); part != letters.npos) {
            // The run length is a least width: 5 hours under "hh" give "05", while 123 days under
            // "d" stay "123".
            text += fmt::format("{:0{}}", std::abs(parts[part]), run);
        } else if (pattern.front() == 'f') {
            // The fraction is cut, not rounded: 1299999 ticks under "ff" give "12".
            text += fmt::format("{:0{}}", std::abs(_ticks % TicksPerSecond), FractionDigits).substr(0, run);
        } else {
            run = pattern.front() == '\\' && pattern.size() > 1 ? 2 : 1;
            text += pattern[run - 1];
        }
        pattern.remove_prefix(run);
    }
    return text;
}
