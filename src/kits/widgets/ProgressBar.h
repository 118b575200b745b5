#pragma once

#include "kits/widgets/CurrentWidget.h"
#include "kits/widgets/Element.h"

namespace Ui {

class Sprite;

/// A value from 0 to 1, shown as the fill of a sprite.
class ProgressBar : public Element, public CurrentWidget<ProgressBar> {
public:
    /// On a real change only, also one made by code.
    Signal<float> Changed;
    Handle<Sprite> Foreground;
    /// Kept at the end of the fill.
    Handle<RectTransform> Thumb;
    /// Above 1, the number of values it can take.
    int Steps = 0;

    float GetValue() const { return _value; }
    /// Clamps; NaN is 0.
    void SetValue(float value);

protected:
    void OnLoaded() override { Show(); }

private:
    void Show();

    float _value = 0;
};

} // namespace Ui
