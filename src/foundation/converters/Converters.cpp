/*
 * Converts bound values to display text, numbers and flags, and some of them back again. The
 * converters hold no state, so one constant object of each class serves all bindings. Converters
 * exposes these objects as references, and RegisterAll hands the same objects to the registry. The
 * comparisons rest on Value's Compare with none handled apart, and the timers rest on
 * DurationText.
 */
#include "foundation/converters/Converters.h"

#include "foundation/converters/DurationText.h"
#include "kits/binding/ValueConverterRegistry.h"
#include "runtime/Numbers.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace {

// None is settled before Compare is called: two nones are equal, and none differs from any real
// value, 0 included.
bool AreEqual(const Value& value, const Value& other)
{
    return value.IsNone() || other.IsNone() ? value.IsNone() == other.IsNone() : value.Compare(other) == 0;
}

// DurationText gives an empty text when there is no time to show, and `noTime` then takes its
// place. The converters differ in that word alone, which is why they share this function.
std::string TimerTextOr(const char* noTime, const Value& seconds, const Value& mostUnits)
{
    const auto text = DurationText(seconds.To<double>(), mostUnits.To<int>());
    return text.empty() ? noTime : text;
}

std::string FormatWithBlanks(const std::string& format, const Value& value)
{
    const FormatArgument argument(value);
    return FormatArguments(format, {&argument, 1}, " ");
}

// One constant object for each converter class. Naming Shared<T> again gives the same object, so
// the references and RegisterAll agree.
template <class T> const T Shared;

}

// Each is a class of its own because the registry knows it by its class's name.

struct LengthValueConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override
    {
        return value.Is<std::string>() ? Strings::Length(value.ToString()) : 0;
    }
};

struct FloatConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return ToText(value.To<float>()); }
    Value ConvertBack(const Value& value, const Value&) const override { return ParseFloat(value.ToString()); }
};

struct IntConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return ToText(value.To<int>()); }
    Value ConvertBack(const Value& value, const Value&) const override { return ParseInt(value.ToString()); }
};

// A float holds whole numbers exactly only up to 16777216, so 16777217 comes back as 16777216. On
// the way back 2.5 gives 2 and 3.5 gives 4.
struct IntToFloatConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return static_cast<float>(value.To<int>()); }
    Value ConvertBack(const Value& value, const Value&) const override { return RoundToEven(value.To<float>()); }
};

struct StringFormatValueConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return FormatWithBlanks(parameter.ToString(), value);
    }
};

struct StringReverseValueConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override
    {
        // The text is reversed by code points, not bytes, so a character of several bytes stays
        // whole. A value that is not a text counts as an empty one.
        auto characters = Strings::ToCodePoints(value.Is<std::string>() ? value.ToString() : "");
        std::ranges::reverse(characters);
        return Strings::FromCodePoints(characters);
    }
};

struct StringToEnumConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return value.ToString(); }
    Value ConvertBack(const Value& value, const Value& parameter) const override
    {
        // Only the parameter's type is used, to know which enumeration the name belongs to; which
        // member it is does not matter. The check comes first because any other kind of value
        // would name the wrong type to convert to.
        if (parameter.GetKind() != Value::Kind::Enum)
            throw ArgumentError("The parameter must be a member of the enumeration");
        return value.ConvertTo(*parameter.Type());
    }
};

// Negation is its own inverse, so both directions do the same and a two-way binding gets its first
// value back.
struct NotConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return !value.To<bool>(); }
    Value ConvertBack(const Value& value, const Value&) const override { return !value.To<bool>(); }
};

struct EqualToConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override { return AreEqual(value, parameter); }
};

struct NotEqualToConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override { return !AreEqual(value, parameter); }
};

// A none value gives false before Compare is reached, here and in the next three converters. So
// none is not "less than or equal to" none, although EqualTo calls the two equal, and negating one
// of these results is not the same as using the opposite converter.
struct LessThanConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return !value.IsNone() && value.Compare(parameter) < 0;
    }
};

struct LessThanOrEqualToConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return !value.IsNone() && value.Compare(parameter) <= 0;
    }
};

struct GreaterThanConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return !value.IsNone() && value.Compare(parameter) > 0;
    }
};

struct GreaterThanOrEqualToConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return !value.IsNone() && value.Compare(parameter) >= 0;
    }
};

struct IsNullConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return value.IsNone(); }
};

struct NotNullConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override { return !value.IsNone(); }
};

// The parameter acts as an upper limit: with 5, a value of 7 gives 5 and a value of 3 stays 3. On
// a tie the converted parameter is returned. A none value has no type to convert to, so the
// parameter is then passed on as it is.
struct MinConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        if (value.IsNone())
            return parameter;
        return value.Compare(parameter) >= 0 ? parameter.ConvertTo(*value.Type()) : value;
    }
};

// The mirror of MinConverter, with the parameter as a lower limit: with 5, a value of 3 gives 5
// and a value of 7 stays 7.
struct MaxConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        if (value.IsNone())
            return parameter;
        return value.Compare(parameter) <= 0 ? parameter.ConvertTo(*value.Type()) : value;
    }
};

struct TimerTextConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return TimerTextOr("0s", value, parameter);
    }
};

// Gives the same text as TimerTextConverter; the separate class gives bindings a second name to
// use.
struct DayTimerTextConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return TimerTextOr("0s", value, parameter);
    }
};

struct ContestVoteTimerTextConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        return TimerTextOr("Soon", value, parameter);
    }
};

struct BoosterTimerTextConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value& parameter) const override
    {
        // TimerTextOr does not fit here, because the colour must go around a real time and never
        // around "Idle".
        const auto text = DurationText(value.To<double>(), parameter.To<int>());
        if (text.empty())
            return "Idle";
        // The test looks at the parameter, not at the units that really appear: with 3 the text is
        // green, and with 4 it stays plain even if the time is short enough for one unit.
        return parameter.To<int>() < 4 ? Format("[00FF00]{0}[-]", text) : text;
    }
};

struct QtyTextConverter : BnxValueConverter {
    Value Convert(const Value& value, const Value&) const override
    {
        const int quantity = value.To<int>();
        // Zero and negative quantities give an empty text, so the label shows nothing.
        return quantity >= 1 ? Format("Qty x{0}", quantity) : "";
    }
};

const BnxValueConverter& Converters::Length = Shared<LengthValueConverter>;
const BnxValueConverter& Converters::Float = Shared<FloatConverter>;
const BnxValueConverter& Converters::Int = Shared<IntConverter>;
const BnxValueConverter& Converters::IntToFloat = Shared<IntToFloatConverter>;
const BnxValueConverter& Converters::StringFormat = Shared<StringFormatValueConverter>;
const BnxValueConverter& Converters::StringToEnum = Shared<StringToEnumConverter>;
const BnxValueConverter& Converters::Not = Shared<NotConverter>;
const BnxValueConverter& Converters::EqualTo = Shared<EqualToConverter>;
const BnxValueConverter& Converters::NotEqualTo = Shared<NotEqualToConverter>;
const BnxValueConverter& Converters::LessThan = Shared<LessThanConverter>;
const BnxValueConverter& Converters::LessThanOrEqualTo = Shared<LessThanOrEqualToConverter>;
const BnxValueConverter& Converters::GreaterThan = Shared<GreaterThanConverter>;
const BnxValueConverter& Converters::GreaterThanOrEqualTo = Shared<GreaterThanOrEqualToConverter>;
const BnxValueConverter& Converters::IsNull = Shared<IsNullConverter>;
const BnxValueConverter& Converters::NotNull = Shared<NotNullConverter>;
const BnxValueConverter& Converters::Min = Shared<MinConverter>;
const BnxValueConverter& Converters::Max = Shared<MaxConverter>;
const BnxValueConverter& Converters::TimerText = Shared<TimerTextConverter>;
const BnxValueConverter& Converters::DayTimerText = Shared<DayTimerTextConverter>;
const BnxValueConverter& Converters::ContestVoteTimerText = Shared<ContestVoteTimerTextConverter>;
// The leading "::" is needed here and on the next line. Inside this initialiser the plain name
// would find the member of Converters being defined, not the class of the same name.
const BnxValueConverter& Converters::BoosterTimerTextConverter = Shared<::BoosterTimerTextConverter>;
const BnxValueConverter& Converters::QtyTextConverter = Shared<::QtyTextConverter>;

void Converters::RegisterAll(ValueConverterRegistry& registry)
{
    // The list holds pointers because an initialiser list cannot hold references. A new converter
    // needs an entry here as well as its reference above, or bindings cannot find it by name.
    for (const auto* converter : {&Length,
                                  &Float,
                                  &Int,
                                  &IntToFloat,
                                  &StringFormat,
                                  &StringToEnum,
                                  &Not,
                                  &EqualTo,
                                  &NotEqualTo,
                                  &LessThan,
                                  &LessThanOrEqualTo,
                                  &GreaterThan,
                                  &GreaterThanOrEqualTo,
                                  &IsNull,
                                  &NotNull,
                                  &Min,
                                  &Max,
                                  &TimerText,
                                  &DayTimerText,
                                  &ContestVoteTimerText,
                                  &BoosterTimerTextConverter,
                                  &QtyTextConverter})
        registry.Add(*converter);
    // Converters has no member for this one, so its shared object is added directly.
    registry.Add(Shared<StringReverseValueConverter>);
}
