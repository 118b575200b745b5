/*
 * Keeps a JSON value in a variant and checks its kind on access. The typed readers end in Expect,
 * which throws CastError when another alternative is held, while Find and operator[] answer a
 * wrong kind with null. Tables are vectors of members, so a look-up scans from the front and the
 * order of insertion survives. References to items or members hold only until their vector changes
 * or the value is reassigned.
 */
#include "runtime/formats/Json.h"

#include "runtime/Numbers.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"

#include <algorithm>

Json::Json() = default;
Json::Json(std::nullptr_t) {}
// Goes through the shortest text: 0.1f becomes "0.1" and then the double 0.1, where a plain cast
// would give 0.10000000149.
Json::Json(float number) : _value(ParseDouble(ToRoundTripText(number))) {}
Json::Json(double number) : _value(number) {}
Json::Json(std::string text) : _value(std::move(text)) {}
Json::Json(std::string_view text) : _value(std::string(text)) {}
Json::Json(const char* text) : Json(OptionalText(text)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

Json::Json(const OptionalText& text)
{
    if (text)
        _value = *text;
}

// The parameter is a value of its own before the old content goes, so a value can be assigned one
// of its own descendants.
Json& Json::operator=(Json other) noexcept
{
    _value = std::move(other._value);
    return *this;
}

void Json::Assign(bool flag)
{
    _value = flag;
}

void Json::Assign(int64_t number)
{
    _value = number;
}

Json Json::List(std::vector<Json> items)
{
    Json list;
    list._value = std::move(items);
    return list;
}

Json Json::List(std::initializer_list<Json> items)
{
    return List(std::vector<Json>(items));
}

Json Json::Table(std::initializer_list<Member> members)
{
    Json table;
    table._value = std::vector<Member>(members);
    return table;
}

template <class T> const T& Json::Expect(std::string_view kindName) const
{
    if (const T* value = std::get_if<T>(&_value))
        return *value;
    throw CastError("The JSON value is not {}", kindName);
}

Json::Kind Json::GetKind() const
{
    using enum Kind;
    // Indexed by the variant's alternative, so the order must match the declaration of _value.
    // Number stands twice, for int64_t at 2 and double at 3.
    constexpr Kind kinds[] = {Null, Boolean, Number, Number, Text, List, Table};
    return kinds[_value.index()];
}

bool Json::IsInteger() const
{
    return std::holds_alternative<int64_t>(_value);
}

bool Json::AsBool() const
{
    return Expect<bool>("a boolean");
}

int Json::AsInt() const
{
    return Saturate(AsLong());
}

int64_t Json::AsLong() const
{
    // AsLong and AsDouble call each other without looping, because each passes on only what the
    // other reads directly. Anything but a number ends in AsDouble's Expect and throws.
    return IsInteger() ? std::get<int64_t>(_value) : Truncate<int64_t>(AsDouble());
}

float Json::AsFloat() const
{
    return static_cast<float>(AsDouble());
}

double Json::AsDouble() const
{
    return IsInteger() ? static_cast<double>(AsLong()) : Expect<double>("a number");
}

OptionalText Json::AsText() const
{
    return IsText() ? OptionalText(std::get<std::string>(_value)) : std::nullopt;
}

std::string Json::ToString() const
{
    if (IsBoolean())
        return ToText(AsBool());
    return IsNull() || IsText() ? AsText().OrEmpty() : Serialize();
}

int Json::Count() const
{
    return static_cast<int>(IsList() ? Items().size() : IsTable() ? Members().size() : 0);
}

const std::vector<Json>& Json::Items() const
{
    return Expect<std::vector<Json>>("a list");
}

std::vector<Json>& Json::Items()
{
    // The cast is sound because this overload runs only on a non-const value; the const overload
    // does the checking.
    return const_cast<std::vector<Json>&>(std::as_const(*this).Items());
}

const Json& Json::At(int index) const
{
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as
    // it does past the end.
    return Items().at(index);
}

// Only null turns into a list; any other kind that is no list throws CastError. The returned
// reference may dangle after the next Add, as the vector can move its items.
Json& Json::Add(Json item)
{
    if (IsNull())
        *this = List();
    return Items().emplace_back(std::move(item));
}

const std::vector<Json::Member>& Json::Members() const
{
    return Expect<std::vector<Member>>("a table");
}

const Json* Json::Find(std::string_view key) const
{
    if (!IsTable())
        return nullptr;
    const auto found = std::ranges::find(Members(), key, &Member::Key);
    return found == Members().end() ? nullptr : &found->Value;
}

Json* Json::Find(std::string_view key)
{
    return const_cast<Json*>(std::as_const(*this).Find(key));
}

const Json& Json::At(std::string_view key) const
{
    if (const Json* value = Find(key))
        return *value;
    throw KeyError("The JSON value has no member \"{}\"", key);
}

Json& Json::At(std::string_view key)
{
    return const_cast<Json&>(std::as_const(*this).At(key));
}

const Json& Json::operator[](std::string_view key) const
{
    // Never destroyed: a worker that the exit leaves running may still look a member up.
    static const Json& null = *new Json();
    const Json* value = Find(key);
    return value ? *value : null;
}

Json& Json::Set(std::string_view key, Json value)
{
    if (IsNull())
        *this = Table();
    if (Json* old = Find(key))
        return *old = std::move(value);
    // Members() also rejects kinds other than a table here: Find answered null for them, and this
    // call throws CastError.
    return const_cast<std::vector<Member>&>(Members()).emplace_back(Member{std::string(key), std::move(value)}).Value;
}

bool Json::Remove(std::string_view key)
{
    auto* members = std::get_if<std::vector<Member>>(&_value);
    // A value that is no table gives false, like a missing key.
    return members && std::erase_if(*members, [&](const Member& member) { return member.Key == key; }) > 0;
}

bool Json::operator==(const Json& other) const
{
    // An integer and a double are different alternatives, so the variant alone would call 1 and
    // 1.0 unequal.
    if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger())
        return AsDouble() == other.AsDouble();
    // Compares nested values with this same operator. The order of members counts: {"a":1,"b":2}
    // differs from {"b":2,"a":1}.
    return _value == other._value;
}
