/*
 * Spreads one colour over a set of effects. `Step` does the work, each frame or at once from
 * `UpdateColor`, and the public flags tell it whether to apply or clear.
 */
#include "kits/canvas/HSVController.h"

#include "kits/canvas/HsvEffect.h"
#include "runtime/reflection/Describe.h"

namespace Canvas {

void HSVController::UpdateColor(bool now)
{
    Updated = false;
    if (now)
        Step();
}

void HSVController::OnFrame()
{
    Step();
}

void HSVController::Step()
{
    if (Auto) {
        Updated = false;
        Apply();
    } else if (!Updated) {
        Apply();
        Updated = true;
    }
    // Runs after the apply, so a reset wins within a step. Setting `Updated` stops the next step
    // from applying the colour again.
    if (Reset) {
        Updated = true;
        Reset = false;
        for (const auto& modifier : Modifiers) {
            if (modifier)
                modifier->Hue = modifier->Saturation = modifier->Brightness = 0;
        }
    }
}

void HSVController::Apply()
{
    const Vector3 hsv = SelectColor.ToHsv();
    for (const auto& modifier : Modifiers) {
        if (!modifier)
            continue;
        // A hue of 0.75 gives a shift of 0.25, and 0.5 gives none.
        modifier->Hue = hsv.X - 0.5f;
        modifier->Saturation = hsv.Y - 0.5f;
        modifier->Brightness = hsv.Z - 0.5f;
    }
    OnDarkColorChanged.Raise(DarkColor);
    OnTextDarkColorChanged.Raise(TextDarkColor);
}

} // namespace Canvas

DESCRIBE(Canvas::HSVController)
{
    Base<Component>();
    FIELDS(Auto, Updated, Reset, SelectColor, Modifiers, DarkColor, TextDarkColor);
}
