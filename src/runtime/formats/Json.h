#pragma once

#include "runtime/OptionalText.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// A JSON value; copying it copies the whole tree. It keeps kinds (1 is not "1") and the order of a table's members.
/// Reading a value as a kind that it is not throws CastError, and reading a missing key throws KeyError.
///
///     auto request = Json::Table({{"name", "vote"}, {"ids", Json::List({1,
///     2})}}); request.Set("first", true);
class Json {
public:
    enum class Kind { Null, Boolean, Number, Text, List, Table };
    enum class Layout { Compact, Indented };
    struct Member;

    Json();
    Json(std::nullptr_t);
    Json(std::same_as<bool> auto flag) : Json() { Assign(flag); }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T number) : Json()
    {
        Assign(static_cast<int64_t>(number));
    }
    /// Keeps the digits that the float shows: 0.1f is written as 0.1.
    Json(float number);
    Json(double number);
    Json(std::string text);
    Json(std::string_view text);
    Json(const char* text);
    /// An absent text is null.
    Json(const OptionalText& text);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json) noexcept;
    ~Json();

    static Json List(std::vector<Json> items = {});
    static Json List(std::initializer_list<Json> items);
    static Json Table(std::initializer_list<Member> members = {});
    template <class Range> static Json ListOf(const Range& values)
    {
        return List(std::vector<Json>(std::begin(values), std::end(values)));
    }

    /// None for bad input.
    static std::optional<Json> TryParse(std::string_view text);
    /// Throws FormatError for bad input.
    static Json Parse(std::string_view text);
    std::string Serialize(Layout = Layout::Compact) const;

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBoolean() const { return GetKind() == Kind::Boolean; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    /// A number that was written without a fraction or an exponent.
    bool IsInteger() const;
    bool IsText() const { return GetKind() == Kind::Text; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsTable() const { return GetKind() == Kind::Table; }

    bool AsBool() const;
    /// Any number converts; a fraction is truncated and what does not fit saturates.
    int AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    /// None for anything but a text.
    OptionalText AsText() const;
    /// The text form of any value: a text as it is, "True", "12" and never "12.0", nothing for null, and JSON for a
    /// list or table.
    std::string ToString() const;

    /// The items of a list or the members of a table; 0 for other kinds.
    int Count() const;

    const std::vector<Json>& Items() const;
    std::vector<Json>& Items();
    const Json& At(int index) const;
    /// Makes a list of null.
    Json& Add(Json item);

    const std::vector<Member>& Members() const;
    /// Null when this is no table or lacks the key.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    const Json& At(std::string_view key) const;
    Json& At(std::string_view key);
    /// The null value when this is no table or lacks the key, so look-ups can be chained. Never adds a member.
    const Json& operator[](std::string_view key) const;
    /// Adds the member, or replaces its value in place; answers the stored value. Makes a table of null.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);

    bool operator==(const Json&) const;

private:
    void Assign(bool flag);
    void Assign(int64_t number);
    template <class T> const T& Expect(std::string_view kindName) const;

    std::variant<std::nullptr_t, bool, int64_t, double, std::string, std::vector<Json>, std::vector<Member>> _value;
};

struct Json::Member {
    std::string Key;
    Json Value;

    bool operator==(const Member&) const = default;
};
