#pragma once

#include "runtime/Value.h"

#include <functional>

/// How the light framework shows values in one kind of widget, and hears from it.
class ICustomBinding {
public:
    using ValueApplied = std::function<void(const Handle<Object>& widget, const Value& value)>;

    virtual ~ICustomBinding() = default;

    /// Makes the widget's own event call `action` with the widget.
    virtual void BindOnSelfChange(const Handle<Object>& /*widget*/, std::function<void(const Value&)> /*action*/) {}
    /// Shows the value, and may call `onValueChangedAction` (which may be empty) once it shows.
    virtual void OnValueChanged(const Handle<Object>& /*widget*/, const Value& /*value*/,
                                ValueApplied /*onValueChangedAction*/)
    {
    }
    /// Detaches all that was attached and releases what was loaded.
    virtual void OnUnRegister(const Handle<Object>& /*widget*/) {}
};
