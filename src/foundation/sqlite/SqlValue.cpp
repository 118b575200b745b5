/*
 * Converts a cell or argument to the type a caller asks for, whatever the variant holds, and
 * builds pieces of SQL text. The conversions test one alternative after another and fall back to a
 * default instead of throwing on NULL. AsLong is the common fallback: AsDouble and TryAsDateTime
 * hand it what they don't treat themselves.
 */
#include "foundation/sqlite/SqlValue.h"

#include "runtime/Numbers.h"
#include "runtime/text/Parse.h"

#include <fmt/core.h>

namespace SQLite {

int64_t SqlValue::AsLong() const
{
    if (const auto* number = std::get_if<int64_t>(&_content))
        return *number;
    if (const auto* real = std::get_if<double>(&_content))
        return Truncate<int64_t>(*real);
    if (const auto* text = std::get_if<std::string>(&_content))
        return TryParseLong(*text).value_or(0);
    if (const auto* date = std::get_if<DateTime>(&_content))
        return date->Ticks();
    // NULL and blobs end here.
    return 0;
}

double SqlValue::AsDouble() const
{
    if (const auto* real = std::get_if<double>(&_content))
        return *real;
    // Parsed here, since AsLong reads text as a whole number.
    if (const auto* text = std::get_if<std::string>(&_content))
        return TryParseDouble(*text).value_or(0);
    return static_cast<double>(AsLong());
}

std::string SqlValue::AsText() const
{
    if (const auto* text = std::get_if<std::string>(&_content))
        return *text;
    if (const auto* number = std::get_if<int64_t>(&_content))
        return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&_content))
        return fmt::format("{}", *real);
    // Fractions of a second are lost, unlike in AsLong, which gives the full ticks.
    if (const auto* date = std::get_if<DateTime>(&_content))
        return date->ToString("yyyy-MM-dd HH:mm:ss");
    if (const auto* bytes = std::get_if<Blob>(&_content))
        return {bytes->begin(), bytes->end()};
    return {};
}

std::optional<DateTime> SqlValue::TryAsDateTime() const
{
    if (IsNull())
        return std::nullopt;
    const auto* text = std::get_if<std::string>(&_content);
    if (!text)
        return DateTime(AsLong());
    // Ticks come first, so the text "2024" means 2024 ticks, not a year.
    if (const auto ticks = TryParseLong(*text))
        return DateTime(*ticks);
    return DateTime::TryParse(*text);
}

// A count of 0 gives "()", which SQLite accepts after IN as an empty list.
std::string Placeholders(size_t count)
{
    std::string list = "(";
    for (size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ",?";
    return list + ")";
}

std::string Quote(std::string_view name)
{
    std::string quoted = "\"";
    // A quote inside the name is doubled so that it doesn't end the identifier: a"b becomes
    // "a""b".
    for (const char letter : name)
        quoted.append(letter == '"' ? 2 : 1, letter);
    return quoted + '"';
}

}
