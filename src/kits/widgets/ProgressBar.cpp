/*
 * Rounds a value to the allowed steps, shows it and only then raises Changed, so handlers meet an
 * up-to-date bar.
 */
#include "kits/widgets/ProgressBar.h"

#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

void ProgressBar::SetValue(float value)
{
    value = Math::Clamp01(value);
    // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (Steps > 1)
        value = std::round(value * static_cast<float>(Steps - 1)) / static_cast<float>(Steps - 1);
    if (std::exchange(_value, value) == value)
        return;
    Show();
    RaiseAsCurrent(this, Changed, value);
}

void ProgressBar::Show()
{
    if (Foreground)
        Foreground->SetFillAmount(_value);
    // Set back by half its width, so the thumb's middle marks the end of the fill.
    if (Thumb)
        Thumb->SetAnchor(Side::Left,
                         {.Relative = _value, .Absolute = -Thumb->Rules().Size[0].Amount / 2, .ToParent = true});
}

} // namespace Ui

DESCRIBE(Ui::ProgressBar)
{
    Base<Ui::Element>();
    FIELDS(Foreground, Thumb, Steps);
    Accessor("Value", &Type::GetValue, &Type::SetValue);
    Mark(TemplateEvents().Add("Changed", &Type::Changed));
    Mark(OptionalReferences{{"Foreground", "Thumb"}});
}
