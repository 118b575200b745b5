#pragma once

#include "runtime/Enum.h"
#include "runtime/Handle.h"

#include <compare>
#include <optional>
#include <typeinfo>
#include <vector>

class Value;

/// What generic code (templates, JSON, bindings, copying) must know of a declared type. `TypeOf<T>()` of
/// Value.h gives it. The operations that do not apply to a type are null.
struct TypeInfo {
    enum class Kind {
        Bool,
        Integer,
        Real,
        Text,
        Enum,
        Any, ///< `Value` itself
        Shared, ///< `Ptr<T>` to an object; `Target` is `T`
        Handle, ///< `Handle<T>`; `Target` is `T`
        Optional, ///< of `Element`
        List, ///< of `Element`
        Map, ///< from `Key` to `Element`
        Other, ///< boxed: a record when `ClassInfo::Find(*Id)` knows it, else a date, a vector, a colour...
    };

    Kind TypeKind = Kind::Other;
    const std::type_info* Id = nullptr;
    const std::type_info* Target = nullptr;
    const TypeInfo* Key = nullptr;
    const TypeInfo* Element = nullptr;
    const EnumInfo* Enum = nullptr;

    /// `Value::To` for this type; none gives a fresh default.
    Value (*Convert)(const Value& value) = nullptr;

    /// Takes a list apart and puts one together. The items of a map are its keys and values by turns.
    std::vector<Value> (*Items)(const Value& container) = nullptr;
    Value (*FromItems)(const std::vector<Value>& items) = nullptr;

    /// Whether a text converts to this boxed type.
    bool IsParsable = false;
    std::string (*BoxToString)(const void* box) = nullptr;
    std::partial_ordering (*CompareBoxes)(const void* a, const void* b) = nullptr;

    bool operator==(const TypeInfo& other) const { return *Id == *other.Id; }
};

namespace Detail {
template <class T> struct Target {};
template <class T> struct Target<Ptr<T>> {
    using Type = T;
};
template <class T> struct Target<Handle<T>> {
    using Type = T;
};

template <class T>
concept IsObjectReference = std::is_polymorphic_v<typename Target<T>::Type>;
template <class T>
concept IsOptional = std::is_same_v<T, std::optional<typename T::value_type>>;
template <class T>
concept IsParsable = requires(std::string_view text) {
    { T::Parse(text) } -> std::same_as<T>;
};
template <class T>
concept IsMap = requires { typename T::mapped_type; };
template <class T>
concept IsList = requires(T list, typename T::value_type item) { list.insert(list.end(), item); };
}
