/*
 * Turns dates into text and back by patterns. TakeToken cuts a pattern into runs of one letter and
 * literal texts for both directions: Write formats one token of a date, while DateReader takes
 * what one token describes from the front of a text and keeps it in fields. Finish then checks the
 * fields together and builds the date. TryParse tries a list of day patterns, each with an
 * optional time behind it; TryParseExact follows the caller's pattern alone.
 */
#include "runtime/time/DateTime.h"

#include "runtime/Error.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <array>
#include <span>
#include <vector>

namespace {

constexpr std::array<std::string_view, 12> MonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 2> Designators = {"AM", "PM"};
// The quoted GMT is written as it stands and nothing is converted, so the date must already be
// UTC.
constexpr std::string_view Rfc1123Pattern = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
constexpr int FractionDigits = 7;

/// A run of one pattern letter, or with the letter 0 a text that stands for itself.
struct Token {
    char Letter;
    std::string_view Text;

    int Count() const { return static_cast<int>(Text.size()); }
    // Three letters cut a name to three characters, "March" to "Mar"; four leave it whole.
    size_t NameLength() const { return Count() == 3 ? 3 : Text.npos; }
};

// The pattern must not be empty. Each call removes at least one character, so the loops over a
// pattern end. "yyyy-MM" gives the letter y with "yyyy", a literal "-", then the letter M with
// "MM".
Token TakeToken(std::string_view& pattern)
{
    const auto take = [&](size_t count) {
        const std::string_view taken = pattern.substr(0, count);
        pattern.remove_prefix(taken.size());
        return taken;
    };
    const char first = pattern.front();
    if (Strings::Contains("yMdHhmsftz", pattern.substr(0, 1)))
        return {first, take(pattern.find_first_not_of(first))};
    if (first == '\'' || first == '\\')
        take(1);
    if (first != '\'')
        return {0, take(1)};
    const std::string_view quoted = take(pattern.find('\''));
    // Drops the closing quote. Without one, the literal has already run to the end of the pattern
    // and nothing is left to take.
    take(1);
    return {0, quoted};
}

std::string Write(DateTime date, Token token)
{
    // The run's length is the least width, padded with zeros: March is "3" for M and "03" for MM.
    const auto number = [&](int value) { return fmt::format("{:0{}}", value, token.Count()); };
    const auto name = [&](std::string_view whole) { return std::string(whole.substr(0, token.NameLength())); };
    switch (token.Letter) {
    case 'y': return number(token.Count() <= 2 ? date.Year() % 100 : date.Year());
    case 'M': return token.Count() <= 2 ? number(date.Month()) : name(MonthNames.at(date.Month() - 1));
    case 'd': return token.Count() <= 2 ? number(date.Day()) : name(DayNames.at(static_cast<int>(date.DayOfWeek())));
    case 'H': return number(date.Hour());
    // Maps 0 to 12, 12 to 12 and 13 to 1: (13 + 11) % 12 + 1 = 1.
    case 'h': return number((date.Hour() + 11) % 12 + 1);
    case 'm': return number(date.Minute());
    case 's': return number(date.Second());
    case 'f': return date.TimeOfDay().ToString(token.Text);
    case 't': return std::string(Designators.at(date.Hour() / 12).substr(0, token.Count()));
    case 'z': {
        // The date is taken as local here, so its distance from its UTC form is the zone's offset.
        const TimeSpan offset = date - date.ToUniversalTime();
        return offset.ToString(offset < TimeSpan::Zero() ? "-hh:mm" : "+hh:mm");
    }
    default: return std::string(token.Text);
    }
}

/// Takes the parts of a date from the front of a text. Each step tells whether it found what it looked for.
class DateReader {
public:
    explicit DateReader(std::string_view text) : _rest(text) {}

    bool ReadPattern(std::string_view pattern)
    {
        while (!pattern.empty()) {
            // A failure leaves what earlier tokens took removed from the text, so a reader is not
            // fit for a second pattern after a partial match.
            if (!Read(TakeToken(pattern)))
                return false;
        }
        return true;
    }

    /// What may follow the day in a lenient date: nothing, or a time with an optional designator and zone.
    bool ReadOptionalTime()
    {
        if (_rest.empty())
            return true;
        // Either a T or at least one blank must part the time from the day.
        if (!(Skip("T") || SkipBlanks()) || !ReadPattern("H"))
            return false;
        const bool hasMinutes = Skip(":");
        if (hasMinutes && (!ReadPattern("m") || (Skip(":") && !ReadPattern("s"))))
            return false;
        if (Skip(".") && !ReadFraction(1, 12))
            return false;
        SkipBlanks();
        // May fail without harm: a name that does not match takes nothing from the text.
        const bool hasDesignator = ReadPattern("tt");
        SkipBlanks();
        // An hour alone is too vague: "5 PM" and "5:00" pass, "5" does not.
        return (hasMinutes || hasDesignator) && (_rest.empty() || ReadZone());
    }

    std::optional<DateTime> Finish() const
    {
        // 12 AM gives 0, 12 PM gives 12 and 5 PM gives 5 + 12 = 17. An hour above 12 is already on
        // the 24-hour scale and stays as it is.
        const int hour = _halfOfDay >= 0 && _hour <= 12 ? _hour % 12 + 12 * _halfOfDay : _hour;
        // Text left over also fails. The month is tested before DaysInMonth is called, which
        // throws for a month outside 1 to 12.
        if (!_rest.empty() || _year < 1 || _month < 1 || _month > 12 || _day < 1 ||
            _day > DateTime::DaysInMonth(_year, _month) || hour > 23 || _minute > 59 || _second > 59)
            return std::nullopt;
        // Taking the offset away gives UTC: 14:05 with +02:00 becomes 12:05. Without a zone the
        // offset is zero and the time stays as written.
        return DateTime(_year, _month, _day, hour, _minute, _second) + _fraction - _offset;
    }

private:
    bool Read(Token token)
    {
        // A single letter accepts one or two digits, a double one insists on two.
        const int least = std::min(token.Count(), 2);
        // Only gets the reader past the day's name; the value is not kept.
        int weekday = 0;
        switch (token.Letter) {
        case 'y': return token.Count() <= 2 ? ReadShortYear() : ReadNumber(_year, 4, 4);
        case 'M':
            return token.Count() <= 2 ? ReadNumber(_month, least, 2)
                                      : ReadName(_month, MonthNames, token.NameLength(), 1);
        case 'd':
            return token.Count() <= 2 ? ReadNumber(_day, least, 2) : ReadName(weekday, DayNames, token.NameLength());
        case 'H': return ReadNumber(_hour, least, 2);
        case 'h': return ReadNumber(_hour, least, 2) && _hour <= 12;
        case 'm': return ReadNumber(_minute, least, 2);
        case 's': return ReadNumber(_second, least, 2);
        case 'f': return ReadFraction(token.Count(), token.Count());
        case 't': return ReadName(_halfOfDay, Designators, token.Count());
        case 'z': return ReadZone();
        default: return Skip(token.Text);
        }
    }

    // Ignores case and takes the text away only on a match. An empty text matches and takes
    // nothing.
    bool Skip(std::string_view text)
    {
        if (!Strings::EqualsIgnoreCase(_rest.substr(0, text.size()), text))
            return false;
        _rest.remove_prefix(text.size());
        return true;
    }

    bool SkipBlanks()
    {
        const bool any = _rest.starts_with(' ');
        while (Skip(" ")) {
        }
        return any;
    }

    std::optional<std::string_view> TakeDigits(size_t least, size_t most)
    {
        // Stops after the largest count even if more digits follow. For "2024-3-9", M takes "20"
        // and leaves "24-3-9", where the "/" of M/d/yyyy then fails.
        const std::string_view digits = _rest.substr(0, std::min(_rest.find_first_not_of("0123456789"), most));
        _rest.remove_prefix(digits.size());
        return digits.size() >= least ? std::optional(digits) : std::nullopt;
    }

    bool ReadNumber(int& target, size_t least, size_t most)
    {
        const auto digits = TakeDigits(least, most);
        if (digits)
            target = ParseInt(*digits);
        return digits.has_value();
    }

    bool ReadShortYear()
    {
        const bool found = ReadNumber(_year, 2, 2);
        // 49 becomes 2049 and 50 becomes 1950.
        _year += _year < 50 ? 2000 : 1900;
        return found;
    }

    bool ReadFraction(size_t least, size_t most)
    {
        const auto digits = TakeDigits(least, most);
        // Seven digits are whole ticks: "5" is padded to 5000000, half a second, and digits beyond
        // the seventh are cut off.
        if (digits)
            _fraction = TimeSpan(ParseInt(Strings::PadRight(digits->substr(0, FractionDigits), FractionDigits, '0')));
        return digits.has_value();
    }

    bool ReadName(int& target, std::span<const std::string_view> names, size_t length, int firstNumber = 0)
    {
        for (int i = 0; i < std::ssize(names); ++i) {
            // Compares only the part of the name that the pattern asks for, so MMM takes "Mar"
            // from "March" and leaves "ch" to the next token.
            if (Skip(names[i].substr(0, length))) {
                target = firstNumber + i;
                return true;
            }
        }
        return false;
    }

    bool ReadZone()
    {
        if (Skip("Z") || Skip("GMT") || Skip("UTC"))
            return true;
        const bool behind = Skip("-");
        int hours = 0;
        int minutes = 0;
        if (!(behind || Skip("+")) || !ReadNumber(hours, 2, 2) || hours > 14)
            return false;
        // Accepts "+02:00" and "+0200"; the minutes may be missing only where the text ends, as in
        // "+02".
        if ((Skip(":") || !_rest.empty()) && !ReadNumber(minutes, 2, 2))
            return false;
        _offset = behind ? -TimeSpan(hours, minutes, 0) : TimeSpan(hours, minutes, 0);
        return true;
    }

    std::string_view _rest;
    int _year = 1;
    int _month = 1;
    int _day = 1;
    int _hour = 0;
    int _minute = 0;
    int _second = 0;
    int _halfOfDay = -1;
    TimeSpan _fraction;
    TimeSpan _offset;
};

}

DateTime DateTime::Parse(std::string_view text)
{
    if (const auto date = TryParse(text))
        return *date;
    throw FormatError("\"{}\" is not a date", text);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text)
{
    const std::string trimmed = Strings::Trim(text);
    for (const char* day :
         {"M/d/yyyy", "yyyy-M-d", "yyyy/M/d", "M-d-yyyy", "M/d/yy", "ddd, d MMM yyyy", "d MMM yyyy"}) {
        // A new reader for each pattern, since a failed one has used up text and set fields.
        DateReader reader(trimmed);
        // The first pattern that fits in form decides. "13/1/2024" fits M/d/yyyy, Finish finds no
        // month 13, and no later pattern is tried.
        if (reader.ReadPattern(day) && reader.ReadOptionalTime())
            return reader.Finish();
    }
    return std::nullopt;
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view pattern)
{
    if (const auto date = TryParseExact(text, pattern))
        return *date;
    throw FormatError("\"{}\" is not a date of the form \"{}\"", text, pattern);
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern)
{
    // Unlike TryParse this does not trim, so blanks at the ends must be in the pattern.
    DateReader reader(text);
    return reader.ReadPattern(pattern) ? reader.Finish() : std::nullopt;
}

std::string DateTime::ToString() const
{
    return ToString("M/d/yyyy h:mm:ss tt");
}

std::string DateTime::ToString(std::string_view pattern) const
{
    std::string text;
    while (!pattern.empty())
        text += Write(*this, TakeToken(pattern));
    return text;
}

std::string DateTime::ToIso8601() const
{
    // The fraction is trimmed apart from the rest, so that the zeros of "14:05:00" survive:
    // ".1234000" becomes ".1234" and ".0000000" vanishes.
    return ToString("yyyy-MM-ddTHH:mm:ss") + Strings::TrimEnd(ToString(".fffffff"), ".0");
}

std::string DateTime::ToRfc1123() const
{
    return ToString(Rfc1123Pattern);
}
