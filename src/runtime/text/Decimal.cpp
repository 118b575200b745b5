#include "runtime/text/Decimal.h"

#include "runtime/Error.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <charconv>

namespace {

template <class... Precision> std::string Scientific(auto value, Precision... precision)
{
    char buffer[64];
    return {buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::scientific, precision...).ptr};
}

std::string Grouped(std::string digits, std::string_view separator)
{
    for (auto position = std::ssize(digits) - 3; position > 0; position -= 3)
        digits.insert(position, separator);
    return digits;
}

/// Spells out "D3", "F2" and "N0" as placeholders.
std::string Expanded(std::string_view pattern)
{
    const auto count = pattern.size() > 3 ? std::nullopt : TryParseInt(pattern.substr(1));
    if (pattern.size() > 1 && (!count || *count < 0))
        return std::string(pattern);
    switch (pattern.front()) {
    case 'D':
    case 'd': return std::string(std::max(1, count.value_or(1)), '0');
    case 'F':
    case 'f': return "0." + std::string(count.value_or(2), '0');
    case 'N':
    case 'n': return "#,0." + std::string(count.value_or(2), '0');
    default: return std::string(pattern);
    }
}

}

Decimal::Decimal(int64_t value) : Decimal(std::to_string(value)) {}

Decimal::Decimal(uint64_t value) : Decimal(std::to_string(value)) {}

Decimal::Decimal(double value, int significantDigits) : Decimal(Scientific(value, significantDigits - 1)) {}

Decimal Decimal::Shortest(float value)
{
    return Decimal(Scientific(value));
}

Decimal Decimal::Shortest(double value)
{
    return Decimal(Scientific(value));
}

Decimal::Decimal(std::string_view text) : _negative(text.starts_with('-'))
{
    const size_t exponent = text.find('e');
    _digits = text.substr(0, exponent);
    std::erase_if(_digits, [](char character) { return character == '-' || character == '.'; });
    _point = exponent == text.npos ? static_cast<int>(_digits.size()) : ParseInt(text.substr(exponent + 1)) + 1;
    DropTrailingZeros();
}

void Decimal::DropTrailingZeros()
{
    _digits.erase(_digits.find_last_not_of('0') + 1);
    if (_digits.empty()) {
        _negative = false;
        _point = 0;
    }
}

void Decimal::Round(int decimals)
{
    const int kept = _point + decimals;
    if (kept >= std::ssize(_digits))
        return;
    const bool up = kept >= 0 && _digits.at(kept) >= '5';
    _digits.resize(std::max(kept, 0));
    if (up) {
        _digits.erase(_digits.find_last_not_of('9') + 1);
        if (_digits.empty()) {
            _digits = "1";
            ++_point;
        } else {
            ++_digits.back();
        }
    }
    DropTrailingZeros();
}

std::string Decimal::WholePart(size_t leastDigits) const
{
    std::string whole = _digits;
    whole.resize(std::max(_point, 0), '0');
    return Strings::PadLeft(whole, static_cast<int>(leastDigits), '0');
}

std::string Decimal::Fraction(size_t leastDigits) const
{
    std::string fraction(std::max(-_point, 0), '0');
    fraction += _digits.substr(std::clamp<ptrdiff_t>(_point, 0, std::ssize(_digits)));
    fraction.resize(std::max(fraction.size(), leastDigits), '0');
    return fraction.empty() ? "" : "." + fraction;
}

std::string Decimal::ToString(int mostWholeDigits) const
{
    const std::string sign = _negative ? "-" : "";
    if (_point > -4 && _point <= mostWholeDigits)
        return sign + WholePart(1) + Fraction(0);
    Decimal mantissa = *this;
    mantissa._point = 1;
    return fmt::format("{}E{:+03}", mantissa.ToString(1), _point - 1);
}

std::string Decimal::ToString(std::string_view pattern, std::string_view groupSeparator) const
{
    const auto sections = Strings::Split(Expanded(pattern), ';');
    if (_digits.empty() && sections.size() > 2)
        return ByPlaceholders(sections.at(2), groupSeparator);
    if (!_negative || sections.size() == 1)
        return ByPlaceholders(sections.front(), groupSeparator);

    // A negative number that rounds to zero is written as zero is.
    Decimal magnitude = *this;
    magnitude._negative = false;
    const std::string text = magnitude.ByPlaceholders(sections.at(1), groupSeparator);
    const Decimal zero(int64_t{0});
    return text == zero.ByPlaceholders(sections.at(1), groupSeparator) ? zero.ToString(pattern, groupSeparator) : text;
}

std::string Decimal::ByPlaceholders(std::string_view pattern, std::string_view groupSeparator) const
{
    const size_t start = pattern.find_first_of("0#.");
    if (start == pattern.npos)
        return std::string(pattern);
    const size_t end = std::min(pattern.find_first_not_of("0#.,", start), pattern.size());
    const std::string_view places = pattern.substr(start, end - start);
    const std::string_view whole = places.substr(0, places.find('.'));
    const std::string_view fraction = places.substr(std::min(whole.size() + 1, places.size()));

    Decimal number = *this;
    if (Strings::Contains(pattern, "%") && !_digits.empty())
        number._point += 2;
    number.Round(static_cast<int>(fraction.size()));
    const std::string digits = number.WholePart(std::ranges::count(whole, '0'));
    return fmt::format("{}{}{}{}{}", number._negative ? "-" : "", pattern.substr(0, start),
                       Strings::Contains(whole, ",") ? Grouped(digits, groupSeparator) : digits,
                       number.Fraction(fraction.rfind('0') + 1), pattern.substr(end));
}
