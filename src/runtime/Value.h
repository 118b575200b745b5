#pragma once

#include "runtime/Handle.h"
#include "runtime/OptionalText.h"
#include "runtime/reflection/TypeInfo.h"

#include <cstdint>
#include <variant>

template <class T> const TypeInfo& TypeOf();

/// A value whose type is known only at run time: none, a truth value, a number, a text, an enumeration member,
/// an object (held strongly), or a boxed copy of anything else (a date, a colour, a list).
/// Empty pointers, destroyed scene things, absent texts and empty optionals all become none.
class Value {
public:
    enum class Kind { None, Bool, Int, Long, Float, Double, Text, Enum, Object, Boxed };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::nullopt_t) {}
    Value(const char* text) : Value(OptionalText(text)) {}
    Value(std::string text) : _data(std::move(text)) {}
    Value(std::string_view text) : _data(std::string(text)) {}
    Value(const OptionalText& text);

    template <class T>
        requires std::is_arithmetic_v<T>
    Value(T number) : _data(static_cast<Stored<T>>(number))
    {
    }

    template <class T>
        requires std::is_enum_v<T>
    Value(T member) : _data(EnumMember{static_cast<std::int64_t>(member), &TypeOf<T>()})
    {
    }

    template <class T> Value(const Ptr<T>& object)
    {
        if (!object)
            return;
        if constexpr (std::is_base_of_v<Object, T>)
            _data = Ptr<Object>(object);
        else if constexpr (std::is_polymorphic_v<T>)
            _data = object.template Cast<Object>();
        else
            _data = Box{std::make_shared<Ptr<T>>(object), &TypeOf<Ptr<T>>()};
    }

    template <class T> Value(const Handle<T>& thing)
    {
        if (const auto* object = dynamic_cast<const Object*>(thing.Get()))
            _data = Ptr<Object>(object->WeakSelf().lock());
    }

    template <class T> Value(const std::optional<T>& value) : Value(value ? From(*value) : Value()) {}

    /// Makes a value of any type, boxing what no constructor takes.
    template <class T> static Value From(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, Value>) {
            return value;
        } else {
            Value boxed;
            boxed._data = Box{std::make_shared<T>(value), &TypeOf<T>()};
            return boxed;
        }
    }

    Kind GetKind() const { return static_cast<Kind>(_data.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    bool IsNumber() const { return GetKind() >= Kind::Int && GetKind() <= Kind::Double; }

    /// The type held; null for none, and `Ptr<Object>` for every object.
    const TypeInfo* Type() const;

    /// Whether it holds exactly a `T` (an `int` is not a `float`), or an object that `Ptr` or `Handle` `T` takes.
    template <class T> bool Is() const
    {
        if constexpr (Detail::IsObjectReference<T>)
            return GetKind() == Kind::Object &&
                   std::get<Ptr<Object>>(_data).template Is<typename Detail::Target<T>::Type>();
        else if constexpr (std::is_same_v<T, OptionalText>)
            return GetKind() == Kind::Text;
        else
            return Holds(typeid(T));
    }

    /// The exact cast: throws `CastError` unless `Is<T>()`, or it is none and `T` can be absent.
    template <class T> T As() const
    {
        constexpr bool canBeAbsent = std::is_same_v<T, OptionalText> || requires { typename Detail::Target<T>::Type; };
        if (!Is<T>() && !(canBeAbsent && IsNone()))
            ThrowNot(typeid(T));
        return To<T>();
    }

    /// Converts between numbers (rounding to even), truth values, enumerations and texts; a text also converts
    /// to any type that has `static T Parse(std::string_view)`. None gives the default `T`.
    /// Throws `CastError`, `FormatError` or `OverflowError`.
    template <class T> T To() const;

    /// The same for a type known only at run time.
    Value ConvertTo(const TypeInfo& type) const;

    /// The default text; empty for none.
    std::string ToString() const;

    /// Orders two values, converting `other` to this one's type when they differ. None comes first.
    std::partial_ordering Compare(const Value& other) const;

    /// Values of different types are never equal; objects are equal by identity.
    bool operator==(const Value& other) const;

    /// The boxed copy, which copies of this value share; null for every other kind.
    void* BoxAddress() const;

private:
    struct EnumMember {
        std::int64_t Number;
        const TypeInfo* Type;
    };
    struct Box {
        std::shared_ptr<void> Contents;
        const TypeInfo* Type;
    };

    template <class T>
    using Stored = std::conditional_t<std::is_same_v<T, bool> || std::is_floating_point_v<T>, T,
                                      std::conditional_t<(sizeof(T) < 4 || std::is_same_v<T, int>), int, std::int64_t>>;

    bool Holds(const std::type_info& type) const;
    [[noreturn]] void ThrowNot(const std::type_info& type) const;
    bool ToBool() const;
    double ToDouble() const;
    std::int64_t ToInteger(std::int64_t least, std::uint64_t most) const;
    std::int64_t ToEnumNumber(const EnumInfo* names) const;

    std::variant<std::monostate, bool, int, std::int64_t, float, double, std::string, EnumMember, Ptr<Object>, Box>
        _data;
};

template <class T> T Value::To() const
{
    if constexpr (std::is_same_v<T, Value>) {
        return *this;
    } else {
        if constexpr (std::is_default_constructible_v<T>)
            if (IsNone())
                return T();

        if constexpr (std::is_same_v<T, bool>) {
            return ToBool();
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(ToInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(ToDouble());
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(ToEnumNumber(TypeOf<T>().Enum));
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, OptionalText>) {
            return ToString();
        } else if constexpr (Detail::IsOptional<T>) {
            return To<typename T::value_type>();
        } else if constexpr (Detail::IsObjectReference<T>) {
            if (!Is<T>())
                ThrowNot(typeid(T));
            return std::get<Ptr<Object>>(_data).template As<typename Detail::Target<T>::Type>();
        } else {
            if constexpr (Detail::IsParsable<T>)
                if (GetKind() == Kind::Text)
                    return T::Parse(std::get<std::string>(_data));
            if (!Holds(typeid(T)))
                ThrowNot(typeid(T));
            return *static_cast<const T*>(BoxAddress());
        }
    }
}

template <> struct fmt::formatter<Value> : fmt::formatter<fmt::string_view> {
    auto format(const Value& value, format_context& context) const
    {
        return formatter<string_view>::format(value.ToString(), context);
    }
};

#include "runtime/reflection/TypeOf.h"
