#include "ui/framework/effects/HSVController.h"

#include "engine/templates/TemplateEvents.h"
#include "kits/canvas/HsvEffect.h"
#include "runtime/reflection/Describe.h"

void HSVController::UpdateColor(bool now)
{
    _updated = false;
    if (now)
        OnFrame();
}

void HSVController::OnFrame()
{
    if (!std::exchange(_updated, true) || Auto) {
        Shift(SelectColor.ToHsv() - Vector3::One * 0.5f);
        OnDarkColorChanged.Raise(DarkColor);
        OnTextDarkColorChanged.Raise(TextDarkColor);
    }
    if (std::exchange(Reset, false))
        Shift(Vector3::Zero);
}

void HSVController::Shift(Vector3 shifts) const
{
    for (const auto& modifier : Modifiers) {
        modifier->Hue = shifts.X;
        modifier->Saturation = shifts.Y;
        modifier->Brightness = shifts.Z;
    }
}

DESCRIBE(HSVController)
{
    Base<Component>();
    FIELDS(Auto, SelectColor, Modifiers, DarkColor, TextDarkColor);
    Mark(TemplateEvents()
             .Add("OnDarkColorChanged", &Type::OnDarkColorChanged)
             .Add("OnTextDarkColorChanged", &Type::OnTextDarkColorChanged));
}
