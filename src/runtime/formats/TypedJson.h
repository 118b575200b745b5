#pragma once

#include "runtime/formats/Json.h"
#include "runtime/reflection/ClassInfo.h"

/// JSON to and from described classes (Describe.h), and lists, maps and optionals of them.
///
/// Members are written in the order described, absent and computed ones too; enumerations as numbers, dates as
/// ISO 8601, map keys as texts. On reading, a key matches a member's name (in any case when none matches exactly),
/// missing keys keep their defaults and unknown ones are ignored. A member of type Json is taken as it is.
/// JSON that does not fit the type throws CastError, FormatError or OverflowError.
namespace TypedJson {

Json FromValue(const Value& value);
Value ToValue(const Json& json, const TypeInfo& type);

Json FromMembers(Instance instance);
/// Sets the members that the table names, and leaves the rest.
void Populate(Instance instance, const Json& table);

template <class T> Json ToTree(const T& value)
{
    if constexpr (std::is_base_of_v<Object, T>)
        return FromMembers(Instance::Of(value));
    else
        return FromValue(Value::From(value));
}

/// Null gives the default `T`.
template <class T> T FromTree(const Json& json)
{
    return ToValue(json, TypeOf<T>()).template To<T>();
}

template <class T> std::string Serialize(const T& value, Json::Layout layout = Json::Layout::Compact)
{
    return ToTree(value).Serialize(layout);
}

template <class T> T Deserialize(std::string_view text)
{
    return FromTree<T>(Json::Parse(text));
}

}
