#pragma once

#include "runtime/Enum.h"
#include "runtime/OptionalText.h"
#include "runtime/time/DateTime.h"

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <utility>
#include <variant>

class Value;

// Values as the player and the stored files see them: always en-US. (Logs and errors use fmt's "{}" instead.)

/// At most 7 significant digits of a float and 15 of a double, without trailing zeros: 0.35f * 100 reads "35".
std::string ToText(float value);
std::string ToText(double value);
/// The shortest text that reads back as the same number.
std::string ToRoundTripText(float value);
std::string ToRoundTripText(double value);

/// Any value that can be formatted: a flag, number, text, date, span or enumeration, an optional one, or something with
/// a `ToString()`.
class FormatArgument {
public:
    template <class T> FormatArgument(const T& value) { Assign(value); }

    /// Number patterns are made of "0", "#", "." and "," with a second section for negatives ("0.0#", "+0;-0"), or are
    /// one of "D", "F", "N" and "X" with a count of digits ("N0", "X2"). They round the digits of the default text,
    /// halves away from zero. Dates and spans take their own patterns, and the rest ignore the pattern.
    std::string ToString(std::string_view pattern = {}, std::string_view groupSeparator = ",") const;

private:
    template <class T> void Assign(const T& value)
    {
        if constexpr (std::is_same_v<T, char>)
            _value = std::string(1, value);
        else if constexpr (std::is_constructible_v<Variant, std::in_place_type_t<T>, T>)
            _value.emplace<T>(value);
        else if constexpr (DescribedEnum<T>)
            _value = EnumName(value);
        else if constexpr (std::unsigned_integral<T>)
            _value = static_cast<uint64_t>(value);
        else if constexpr (std::signed_integral<T> || std::is_enum_v<T>)
            _value = static_cast<int64_t>(value);
        else if constexpr (requires { value.has_value(); })
            value.has_value() ? Assign(*value) : void();
        else if constexpr (std::is_same_v<T, Value>)
            AssignDynamic(value);
        else if constexpr (requires { value.ToString(); })
            Assign(value.ToString());
        else if constexpr (requires { value.Get(); })
            Assign(value.Get());
        else
            _value = OptionalText(value).OrEmpty();
    }

    void AssignDynamic(const Value& value);

    using Variant = std::variant<std::string, bool, int, int64_t, uint64_t, float, double, DateTime, TimeSpan>;

    Variant _value;
};

/// The default text: "True" and "False" for flags, the name of an enumeration's member, nothing for none.
template <class T> std::string ToText(const T& value)
{
    return FormatArgument(value).ToString();
}

/// By a pattern: `ToText(1250, "N0")` is "1,250".
inline std::string ToText(const FormatArgument& value, std::string_view pattern, std::string_view groupSeparator = ",")
{
    return value.ToString(pattern, groupSeparator);
}

std::string FormatArguments(std::string_view format, std::span<const FormatArgument> arguments,
                            std::string_view groupSeparator = ",");

/// Fills "{0}", "{1:0.#}" and "{2,-8}" in a format that is read at run time; "{{" and "}}" are braces. Throws
/// FormatError for a malformed format or a missing argument.
template <class... Arguments> std::string Format(std::string_view format, const Arguments&... arguments)
{
    const std::array<FormatArgument, sizeof...(Arguments)> list{FormatArgument(arguments)...};
    return FormatArguments(format, list);
}

/// The default texts of the values, joined.
template <class Range> std::string JoinAsText(std::string_view separator, const Range& values)
{
    std::string text;
    bool first = true;
    for (const auto& value : values) {
        if (!std::exchange(first, false))
            text += separator;
        text += ToText(value);
    }
    return text;
}
