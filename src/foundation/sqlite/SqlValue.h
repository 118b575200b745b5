#pragma once

#include "runtime/time/DateTime.h"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace SQLite {

using Blob = std::vector<uint8_t>;

/// A value on its way into a statement, or one cell of an untyped result. The default is NULL.
class SqlValue {
public:
    using Content = std::variant<std::monostate, int64_t, double, std::string, DateTime, Blob>;

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    template <class T>
        requires std::integral<T> || std::is_enum_v<T>
    SqlValue(T number) : _content(static_cast<int64_t>(number))
    {
    }
    template <std::floating_point T> SqlValue(T number) : _content(static_cast<double>(number)) {}
    SqlValue(const char* text) : _content(std::string(text)) {}
    SqlValue(std::string_view text) : _content(std::string(text)) {}
    SqlValue(std::string text) : _content(std::move(text)) {}
    SqlValue(DateTime date) : _content(date) {}
    SqlValue(Blob bytes) : _content(std::move(bytes)) {}
    template <class T> SqlValue(const std::optional<T>& value) : SqlValue(value ? SqlValue(*value) : SqlValue()) {}

    const Content& Get() const { return _content; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(_content); }

    // These convert much as SQLite does: NULL and text that is no number give 0.
    int64_t AsLong() const;
    int AsInt() const { return static_cast<int>(AsLong()); }
    double AsDouble() const;
    std::string AsText() const;
    /// Reads ticks or date text; the minimum date when the value is neither.
    DateTime AsDateTime() const { return TryAsDateTime().value_or(DateTime()); }
    /// Nothing for NULL and for a text that is neither ticks nor a date.
    std::optional<DateTime> TryAsDateTime() const;

    template <class T> T As() const
    {
        if constexpr (std::same_as<T, bool>)
            return AsLong() == 1;
        else if constexpr (std::same_as<T, std::string>)
            return AsText();
        else if constexpr (std::same_as<T, DateTime>)
            return AsDateTime();
        else if constexpr (std::floating_point<T>)
            return static_cast<T>(AsDouble());
        else
            return static_cast<T>(AsLong());
    }

    bool operator==(const SqlValue&) const = default;

private:
    Content _content;
};

/// The values for the "?" markers of a statement, in order; also one row of an untyped result.
using SqlValues = std::vector<SqlValue>;

/// "(?,?,?)" for an IN list of that many values.
std::string Placeholders(size_t count);

/// A table, column or index name made safe to stand in a statement.
std::string Quote(std::string_view name);

}
