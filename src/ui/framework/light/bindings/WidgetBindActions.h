/*
 * Declares bindings for plain widgets: text and toggle take values in, and the button sends its
 * clicks out.
 */
#pragma once

#include "foundation/binding/ICustomBinding.h"

// Takes a value of another type too, since it shows the value's string form.
class TextBindAction : public ICustomBinding {
public:
    void OnValueChanged(const Handle<Object>& label, const Value& value, ValueApplied) override;
};

class ToggleBindAction : public ICustomBinding {
public:
    void OnValueChanged(const Handle<Object>& toggle, const Value& value, ValueApplied) override;
};

class ButtonBindAction : public ICustomBinding {
public:
    void BindOnSelfChange(const Handle<Object>& button, std::function<void(const Value&)> action) override;
    /// Takes off every listener, also those that others added.
    void OnUnRegister(const Handle<Object>& button) override;
};
