/*
 * Carries bound values into labels and toggles and clicks out of buttons, each time casting the
 * bound object to its widget type.
 */
#include "ui/framework/light/bindings/WidgetBindActions.h"

#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Toggle.h"

void TextBindAction::OnValueChanged(const Handle<Object>& label, const Value& value, ValueApplied)
{
    label.As<Ui::Label>()->SetText(value.ToString());
}

void ToggleBindAction::OnValueChanged(const Handle<Object>& toggle, const Value& value, ValueApplied)
{
    toggle.As<Ui::Toggle>()->SetOn(value.To<bool>());
}

void ButtonBindAction::BindOnSelfChange(const Handle<Object>& button, std::function<void(const Value&)> action)
{
    // The button itself is the value sent. The listener holds its own copy of the action until
    // `OnUnRegister` clears the clicks.
    button.As<Ui::Button>()->Clicked.Add([button, action] { action(button); });
}

void ButtonBindAction::OnUnRegister(const Handle<Object>& button)
{
    button.As<Ui::Button>()->Clicked.Clear();
}
