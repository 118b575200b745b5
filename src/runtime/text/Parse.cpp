/*
 * Turns text into integers, reals, hexadecimal numbers and flags, leaving the digits to
 * std::from_chars, which ignores the locale. Text is first stripped of what from_chars would
 * refuse, then read into an Outcome that holds a value and a fault. The throwing and Try forms
 * share one reader and differ in the last step: OrThrow raises the fault, quoting the caller's
 * text, and OrNone drops it.
 */
#include "runtime/text/Parse.h"

#include "runtime/Error.h"
#include "runtime/text/Strings.h"

#include <charconv>
#include <limits>

namespace {

constexpr std::string_view Blanks = " \t\n\v\f\r";

template <class T> struct Outcome {
    T Value{};
    // Starts as a failure, so a reader that gives up early need not set it; a default std::errc
    // means success.
    std::errc Fault = std::errc::invalid_argument;

    std::optional<T> OrNone() const { return Fault == std::errc{} ? std::optional(Value) : std::nullopt; }

    T OrThrow(std::string_view text) const
    {
        if (Fault == std::errc::result_out_of_range)
            throw OverflowError("\"{}\" is too large or too small", text);
        if (Fault != std::errc{})
            throw FormatError("\"{}\" is not a number", text);
        return Value;
    }
};

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

std::string WithoutBlanksAndPlus(std::string_view text)
{
    std::string number = Strings::Trim(text, Blanks);
    // std::from_chars takes no leading plus. "+-5" keeps its plus and so fails, where dropping it
    // would read -5.
    if (number.starts_with('+') && !number.starts_with("+-"))
        number.erase(0, 1);
    return number;
}

/// Drops the commas that follow the digits of the whole part.
std::string WithoutGroups(std::string number)
{
    // An empty text or a lone "-" is fine here, since a std::string yields '\0' at its size.
    size_t position = number.starts_with('-') ? 1 : 0;
    if (!IsDigit(number[position]))
        return number;
    // Stops at the first other character: "-1,250.5" becomes "-1250.5", while a comma after the
    // point stays and fails the read.
    while (IsDigit(number[position]) || number[position] == ',') {
        if (number[position] == ',')
            number.erase(position, 1);
        else
            ++position;
    }
    return number;
}

template <class T, class... Options> Outcome<T> ReadWhole(const std::string& number, Options... options)
{
    Outcome<T> outcome;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, outcome.Value, options...);
    // Leftover characters keep invalid_argument, as in "12x". An overflowing number is still
    // consumed to its end, so its result_out_of_range gets through.
    if (result.ptr == end)
        outcome.Fault = result.ec;
    return outcome;
}

template <class T> Outcome<T> ReadInteger(std::string_view text)
{
    return ReadWhole<T>(WithoutBlanksAndPlus(text));
}

Outcome<int> ReadGrouped(std::string_view text)
{
    return ReadWhole<int>(WithoutGroups(WithoutBlanksAndPlus(text)));
}

Outcome<uint64_t> ReadHex(std::string_view text)
{
    // For an unsigned type from_chars refuses a minus, and "0x1F" stops at the "x".
    return ReadWhole<uint64_t>(Strings::Trim(text, Blanks), 16);
}

template <class T> Outcome<T> ReadReal(std::string_view text)
{
    const std::string number = WithoutGroups(WithoutBlanksAndPlus(text));
    const bool named = number == "NaN" || number == "Infinity" || number == "-Infinity";
    // from_chars also knows "inf" and "nan" in any case; this admits just the three spellings
    // above.
    if (!named && number.find_first_not_of("0123456789+-.eE") != number.npos)
        return {};
    const auto outcome = ReadWhole<T>(number);
    // Past the first character a "-" belongs to an exponent, so "1e-400" becomes 0 while "1e400"
    // stays out of range.
    const bool tooNearZero = outcome.Fault == std::errc::result_out_of_range && number.find('-', 1) != number.npos;
    return tooNearZero ? Outcome<T>{0, {}} : outcome;
}

}

int ParseInt(std::string_view text)
{
    return ReadInteger<int>(text).OrThrow(text);
}

int64_t ParseLong(std::string_view text)
{
    return ReadInteger<int64_t>(text).OrThrow(text);
}

std::optional<int> TryParseInt(std::string_view text)
{
    return ReadInteger<int>(text).OrNone();
}

std::optional<int64_t> TryParseLong(std::string_view text)
{
    return ReadInteger<int64_t>(text).OrNone();
}

int ParseGroupedInt(std::string_view text)
{
    return ReadGrouped(text).OrThrow(text);
}

std::optional<int> TryParseGroupedInt(std::string_view text)
{
    return ReadGrouped(text).OrNone();
}

float ParseFloat(std::string_view text)
{
    return ReadReal<float>(text).OrThrow(text);
}

double ParseDouble(std::string_view text)
{
    return ReadReal<double>(text).OrThrow(text);
}

std::optional<float> TryParseFloat(std::string_view text)
{
    return ReadReal<float>(text).OrNone();
}

std::optional<double> TryParseDouble(std::string_view text)
{
    return ReadReal<double>(text).OrNone();
}

uint64_t ParseHex(std::string_view text)
{
    return ReadHex(text).OrThrow(text);
}

std::optional<uint64_t> TryParseHex(std::string_view text)
{
    return ReadHex(text).OrNone();
}

bool ParseBool(std::string_view text)
{
    if (const auto flag = TryParseBool(text))
        return *flag;
    throw FormatError("\"{}\" is neither True nor False", text);
}

std::optional<bool> TryParseBool(std::string_view text)
{
    const std::string word = Strings::ToLower(Strings::Trim(text));
    return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
}
