#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Canvas {
class HsvEffect;
}

/// Colours a screen's art, through its HSV effects, after one colour.
class HSVController : public Component {
public:
    /// Applies the colour in every frame.
    bool Auto = false;
    /// Clears the effects in the next frame, until `UpdateColor`.
    bool Reset = false;
    Color SelectColor = Color::White;
    std::vector<Handle<Canvas::HsvEffect>> Modifiers;
    Color DarkColor, TextDarkColor;
    Signal<Color> OnDarkColorChanged, OnTextDarkColorChanged;

    void UpdateColor(bool now);

private:
    void OnFrame() override;
    void Shift(Vector3 shifts) const;

    bool _updated = false;
};
