#include "runtime/Value.h"

#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"

#include <cmath>

Value::Value(const OptionalText& text)
{
    // An absent text leaves None, while an empty one is still held as a Text.
    if (text)
        _data = *text;
}

const TypeInfo* Value::Type() const
{
    switch (GetKind()) {
    case Kind::None: return nullptr;
    case Kind::Bool: return &TypeOf<bool>();
    case Kind::Int: return &TypeOf<int>();
    case Kind::Long: return &TypeOf<std::int64_t>();
    case Kind::Float: return &TypeOf<float>();
    case Kind::Double: return &TypeOf<double>();
    case Kind::Text: return &TypeOf<std::string>();
    case Kind::Enum: return std::get<EnumMember>(_data).Type;
    case Kind::Object: return &TypeOf<Ptr<Object>>();
    case Kind::Boxed: return std::get<Box>(_data).Type;
    }
    return nullptr;
}

bool Value::Holds(const std::type_info& type) const
{
    // None is tested first because Type() is null for it.
    return !IsNone() && *Type()->Id == type;
}

void* Value::BoxAddress() const
{
    const auto* box = std::get_if<Box>(&_data);
    return box ? box->Contents.get() : nullptr;
}

void Value::ThrowNot(const std::type_info& type) const
{
    // Type() is Ptr<Object> for every object, so the message takes the dynamic type instead.
    if (const auto* object = std::get_if<Ptr<Object>>(&_data)) {
        const Object& target = **object;
        throw CastError("A {} is not a {}", TypeName(typeid(target)), TypeName(type));
    }
    throw CastError("{} is not a {}", IsNone() ? "None" : "A " + TypeName(*Type()->Id), TypeName(type));
}

bool Value::ToBool() const
{
    const auto* text = std::get_if<std::string>(&_data);
    return text ? ParseBool(*text) : ToDouble() != 0;
}

double Value::ToDouble() const
{
    switch (GetKind()) {
    case Kind::Bool: return std::get<bool>(_data);
    case Kind::Int: return std::get<int>(_data);
    case Kind::Long: return static_cast<double>(std::get<std::int64_t>(_data));
    case Kind::Float: return std::get<float>(_data);
    case Kind::Double: return std::get<double>(_data);
    case Kind::Text: return ParseDouble(std::get<std::string>(_data));
    case Kind::Enum: return static_cast<double>(std::get<EnumMember>(_data).Number);
    default: ThrowNot(typeid(double));
    }
}

std::int64_t Value::ToInteger(std::int64_t least, std::uint64_t most) const
{
    std::int64_t number = 0;
    // Longs and texts skip the double, which is exact for all integers only up to 2^53.
    if (GetKind() == Kind::Long) {
        number = std::get<std::int64_t>(_data);
    } else if (GetKind() == Kind::Text) {
        number = ParseLong(std::get<std::string>(_data));
    } else {
        // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives
        // 4.
        double rounded = std::nearbyint(ToDouble());
        // The negated comparison also catches NaN; casting NaN or 2^63 to a 64-bit integer is
        // undefined.
        if (!(std::abs(rounded) < 0x1p63))
            throw OverflowError("{} is out of range", ToString());
        number = static_cast<std::int64_t>(rounded);
    }
    // A plain > would turn -1 into a huge unsigned number. For a uint8_t the bounds are 0 and 255,
    // so 300 throws.
    if (number < least || std::cmp_greater(number, most))
        throw OverflowError("{} is out of range", number);
    return number;
}

std::int64_t Value::ToEnumNumber(const EnumInfo* names) const
{
    // Without names, a text has to be the number itself.
    if (names && GetKind() == Kind::Text)
        return names->Parse(std::get<std::string>(_data), LetterCase::Any);
    return To<std::int64_t>();
}

Value Value::ConvertTo(const TypeInfo& type) const
{
    return type.Convert(*this);
}

std::string Value::ToString() const
{
    switch (GetKind()) {
    case Kind::None: return {};
    case Kind::Bool: return std::get<bool>(_data) ? "True" : "False";
    case Kind::Int:
    case Kind::Long: return std::to_string(To<std::int64_t>());
    case Kind::Float: return ToText(std::get<float>(_data));
    case Kind::Double: return ToText(std::get<double>(_data));
    case Kind::Text: return std::get<std::string>(_data);
    case Kind::Enum: {
        std::int64_t number = std::get<EnumMember>(_data).Number;
        return Type()->Enum ? Type()->Enum->ToString(number) : std::to_string(number);
    }
    case Kind::Object: return std::get<Ptr<Object>>(_data)->ToString();
    case Kind::Boxed: return Type()->BoxToString ? Type()->BoxToString(BoxAddress()) : TypeName(*Type()->Id);
    }
    return {};
}

std::partial_ordering Value::Compare(const Value& other) const
{
    // None against 5 gives false <=> true, which is less, so None comes first.
    if (IsNone() || other.IsNone())
        return other.IsNone() <=> IsNone();
    // The left side's type decides: 2 against "10" compares numbers, "10" against 2 compares
    // texts.
    if (*Type() != *other.Type())
        return Compare(other.ConvertTo(*Type()));

    // Identity gives no order, so two different objects are unordered, neither less nor greater.
    auto sameness = [](bool isSame) {
        return isSame ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
    };
    switch (GetKind()) {
    case Kind::Float:
    case Kind::Double: return ToDouble() <=> other.ToDouble();
    case Kind::Text: return std::get<std::string>(_data) <=> std::get<std::string>(other._data);
    case Kind::Object: return sameness(std::get<Ptr<Object>>(_data) == std::get<Ptr<Object>>(other._data));
    case Kind::Boxed:
        return Type()->CompareBoxes ? Type()->CompareBoxes(BoxAddress(), other.BoxAddress())
                                    : sameness(BoxAddress() == other.BoxAddress());
    default: return To<std::int64_t>() <=> other.To<std::int64_t>();
    }
}

bool Value::operator==(const Value& other) const
{
    if (IsNone() || other.IsNone())
        return IsNone() == other.IsNone();
    // Checking types first keeps Compare from converting, so an int 1 and a long 1 differ.
    // Unordered is not 0, so NaN does not equal itself.
    return *Type() == *other.Type() && Compare(other) == 0;
}
