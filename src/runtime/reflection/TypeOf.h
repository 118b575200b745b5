#pragma once

// The second half of Value.h, which includes it: a value and the description of its type need each other.
#include "runtime/Value.h"

namespace Detail {
template <class T> void DescribeList(TypeInfo& type)
{
    using Element = typename T::value_type;
    type.TypeKind = TypeInfo::Kind::List;
    type.Element = &TypeOf<Element>();
    type.Items = [](const Value& list) {
        std::vector<Value> items;
        for (const Element& item : list.To<T>())
            items.push_back(Value::From(item));
        return items;
    };
    type.FromItems = [](const std::vector<Value>& items) {
        T list;
        for (const Value& item : items)
            list.insert(list.end(), item.To<Element>());
        return Value::From(list);
    };
}

template <class T> void DescribeMap(TypeInfo& type)
{
    type.TypeKind = TypeInfo::Kind::Map;
    type.Key = &TypeOf<typename T::key_type>();
    type.Element = &TypeOf<typename T::mapped_type>();
    type.Items = [](const Value& map) {
        std::vector<Value> items;
        for (const auto& [key, item] : map.To<T>()) {
            items.push_back(Value::From(key));
            items.push_back(Value::From(item));
        }
        return items;
    };
    type.FromItems = [](const std::vector<Value>& items) {
        T map;
        for (std::size_t i = 0; i + 1 < items.size(); i += 2)
            map.insert_or_assign(items[i].To<typename T::key_type>(), items[i + 1].To<typename T::mapped_type>());
        return Value::From(map);
    };
}

template <class T> void DescribeBox(TypeInfo& type)
{
    type.IsParsable = IsParsable<T>;
    if constexpr (requires(const T& box) { box.ToString(); })
        type.BoxToString = [](const void* box) -> std::string { return static_cast<const T*>(box)->ToString(); };
    if constexpr (std::three_way_comparable<T>) {
        type.CompareBoxes = [](const void* a, const void* b) -> std::partial_ordering {
            return *static_cast<const T*>(a) <=> *static_cast<const T*>(b);
        };
    } else if constexpr (std::equality_comparable<T>) {
        type.CompareBoxes = [](const void* a, const void* b) {
            bool isEqual = *static_cast<const T*>(a) == *static_cast<const T*>(b);
            return isEqual ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
        };
    }
}

template <class T> TypeInfo DescribeType()
{
    using Kind = TypeInfo::Kind;
    TypeInfo type;
    type.Id = &typeid(T);
    type.Convert = [](const Value& value) { return Value::From(value.To<T>()); };
    if constexpr (std::is_same_v<T, bool>) {
        type.TypeKind = Kind::Bool;
    } else if constexpr (std::is_arithmetic_v<T>) {
        type.TypeKind = std::is_integral_v<T> ? Kind::Integer : Kind::Real;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, OptionalText>) {
        type.TypeKind = Kind::Text;
    } else if constexpr (std::is_enum_v<T>) {
        type.TypeKind = Kind::Enum;
        if constexpr (DescribedEnum<T>)
            type.Enum = &DescribeEnum(T{});
    } else if constexpr (std::is_same_v<T, Value>) {
        type.TypeKind = Kind::Any;
    } else if constexpr (IsObjectReference<T>) {
        type.TypeKind = std::is_same_v<T, Ptr<typename Target<T>::Type>> ? Kind::Shared : Kind::Handle;
        type.Target = &typeid(typename Target<T>::Type);
    } else if constexpr (IsOptional<T>) {
        type.TypeKind = Kind::Optional;
        type.Element = &TypeOf<typename T::value_type>();
    } else if constexpr (IsMap<T>) {
        DescribeMap<T>(type);
    } else if constexpr (IsList<T>) {
        DescribeList<T>(type);
    } else {
        DescribeBox<T>(type);
    }
    return type;
}
}

/// The target of a `Ptr` or `Handle` must be complete here.
template <class T> const TypeInfo& TypeOf()
{
    static const TypeInfo type = Detail::DescribeType<T>();
    return type;
}
