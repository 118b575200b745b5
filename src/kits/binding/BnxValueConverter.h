#pragma once

#include "runtime/Value.h"

/// Turns a view model's value into a widget's and, where it can, back. Converters hold no state and live as long as
/// the process. One that throws fails its binding, which then shows its fallback.
class BnxValueConverter {
public:
    virtual ~BnxValueConverter() = default;

    virtual Value Convert(const Value& value, const Value& parameter) const = 0;
    /// Throws `NotSupportedError` unless overridden.
    virtual Value ConvertBack(const Value& value, const Value& parameter) const;
};
