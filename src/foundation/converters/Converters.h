#pragma once

#include "kits/binding/BnxValueConverter.h"

class ValueConverterRegistry;

/// The game's value converters, for bindings to name.
struct Converters {
    /// The length of a text; 0 for anything else.
    static const BnxValueConverter& Length;
    /// A float to its text, and back.
    static const BnxValueConverter& Float;
    /// An integer to its text, and back.
    static const BnxValueConverter& Int;
    /// Rounds to even on the way back.
    static const BnxValueConverter& IntToFloat;
    /// The parameter is a format such as "Qty {0}". Groups of digits are set apart by a blank.
    static const BnxValueConverter& StringFormat;
    /// An enumeration's member to its name, and back; the parameter is any member of that enumeration.
    static const BnxValueConverter& StringToEnum;
    static const BnxValueConverter& Not;
    /// These compare the value with the parameter. None equals only none, and is neither less nor greater.
    static const BnxValueConverter& EqualTo;
    static const BnxValueConverter& NotEqualTo;
    static const BnxValueConverter& LessThan;
    static const BnxValueConverter& LessThanOrEqualTo;
    static const BnxValueConverter& GreaterThan;
    static const BnxValueConverter& GreaterThanOrEqualTo;
    static const BnxValueConverter& IsNull;
    static const BnxValueConverter& NotNull;
    /// The smaller or the larger of value and parameter, in the value's type.
    static const BnxValueConverter& Min;
    static const BnxValueConverter& Max;
    /// Seconds as DurationText writes them; the parameter is the most units to show. No time left reads "0s".
    static const BnxValueConverter& TimerText;
    static const BnxValueConverter& DayTimerText;
    /// No time left reads "Soon".
    static const BnxValueConverter& ContestVoteTimerText;
    /// No time left reads "Idle": the boost is not running. With fewer than four units the time is green.
    static const BnxValueConverter& BoosterTimerTextConverter;
    /// "Qty x3", and nothing below 1.
    static const BnxValueConverter& QtyTextConverter;

    /// Each of the above, and StringReverse, which bindings reach only by its name there.
    static void RegisterAll(ValueConverterRegistry& registry);
};
