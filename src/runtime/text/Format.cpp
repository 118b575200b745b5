#include "runtime/text/Format.h"

#include "runtime/Value.h"
#include "runtime/text/Decimal.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <cmath>

namespace {

template <class Real> constexpr int SignificantDigits = std::is_same_v<Real, float> ? 7 : 15;

/// Keeps a downloaded format from asking for gigabytes of padding.
constexpr int WidestField = 10'000;

std::string NameOfNonFinite(double value)
{
    return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
}

struct Writer {
    std::string_view Pattern;
    std::string_view GroupSeparator;

    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    std::string operator()(DateTime date) const { return Pattern.empty() ? date.ToString() : date.ToString(Pattern); }
    std::string operator()(TimeSpan span) const { return Pattern.empty() ? span.ToString() : span.ToString(Pattern); }

    template <std::floating_point Real> std::string operator()(Real value) const
    {
        if (!std::isfinite(value))
            return NameOfNonFinite(value);
        const Decimal number(value, SignificantDigits<Real>);
        return Pattern.empty() ? number.ToString(SignificantDigits<Real>) : number.ToString(Pattern, GroupSeparator);
    }

    template <std::integral Integer> std::string operator()(Integer value) const
    {
        if (Pattern.empty())
            return std::to_string(value);
        if (Pattern.size() <= 3 && (Pattern.front() == 'X' || Pattern.front() == 'x')) {
            const int width = std::max(1, TryParseInt(Pattern.substr(1)).value_or(1));
            const std::string digits = fmt::format("{:0{}x}", static_cast<std::make_unsigned_t<Integer>>(value), width);
            return Pattern.front() == 'X' ? Strings::ToUpper(digits) : digits;
        }
        using Wide = std::conditional_t<std::is_signed_v<Integer>, int64_t, uint64_t>;
        return Decimal(Wide{value}).ToString(Pattern, GroupSeparator);
    }
};

/// `field` is what stands between the braces: "index[,width][:pattern]".
std::string Fill(std::string_view field, std::span<const FormatArgument> arguments, std::string_view groupSeparator)
{
    const size_t colon = field.find(':');
    const std::string_view head = field.substr(0, colon);
    const size_t comma = head.find(',');
    const auto index = TryParseInt(head.substr(0, comma));
    const auto width = comma == head.npos ? 0 : TryParseInt(head.substr(comma + 1));
    if (!index || *index < 0 || *index >= std::ssize(arguments) || !width || *width > WidestField ||
        *width < -WidestField)
        throw FormatError("The placeholder {{{}}} does not fit {} arguments", field, arguments.size());
    const std::string text =
        arguments[*index].ToString(colon == field.npos ? "" : field.substr(colon + 1), groupSeparator);
    return *width < 0 ? Strings::PadRight(text, -*width) : Strings::PadLeft(text, *width);
}

}

std::string ToText(float value)
{
    return Writer{}(value);
}

std::string ToText(double value)
{
    return Writer{}(value);
}

std::string ToRoundTripText(float value)
{
    return std::isfinite(value) ? Decimal::Shortest(value).ToString(SignificantDigits<double>) : NameOfNonFinite(value);
}

std::string ToRoundTripText(double value)
{
    return std::isfinite(value) ? Decimal::Shortest(value).ToString(SignificantDigits<double>) : NameOfNonFinite(value);
}

void FormatArgument::AssignDynamic(const Value& value)
{
    if (value.Is<int>())
        Assign(value.As<int>());
    else if (value.Is<int64_t>())
        Assign(value.As<int64_t>());
    else if (value.Is<float>())
        Assign(value.As<float>());
    else if (value.Is<double>())
        Assign(value.As<double>());
    else if (value.Is<DateTime>())
        Assign(value.As<DateTime>());
    else if (value.Is<TimeSpan>())
        Assign(value.As<TimeSpan>());
    else
        Assign(value.ToString());
}

std::string FormatArgument::ToString(std::string_view pattern, std::string_view groupSeparator) const
{
    return std::visit(Writer{pattern, groupSeparator}, _value);
}

std::string FormatArguments(std::string_view format, std::span<const FormatArgument> arguments,
                            std::string_view groupSeparator)
{
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        const std::string_view rest = format.substr(i);
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            text += format[i++];
        } else if (rest.front() != '{' && rest.front() != '}') {
            text += rest.front();
        } else {
            const size_t close = rest.find('}');
            if (close == 0 || close == rest.npos)
                throw FormatError("A brace has no partner in \"{}\"", format);
            text += Fill(rest.substr(1, close - 1), arguments, groupSeparator);
            i += close;
        }
    }
    return text;
}
