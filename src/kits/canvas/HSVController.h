#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "runtime/Signal.h"

#include <vector>

namespace Canvas {

class HsvEffect;

/// Recolours a set of HSV effects from one colour: each effect is shifted by the colour's hue, saturation and value,
/// each less one half, so that a graphic drawn in the neutral colour (hue, saturation and value one half each,
/// "#408080") takes the colour itself, and others keep their distance from it. It also hands on a dark colour and a
/// text colour to whatever listens, for the texts and lines that a shift cannot reach.
class HSVController : public Component {
public:
    /// Applies the colour again on every frame.
    bool Auto = false;
    /// The colour has been applied.
    bool Updated = false;
    /// Clears the effects at the next step, and keeps them clear until `UpdateColor` (or `Auto`).
    bool Reset = false;
    Color SelectColor = Color::White;
    std::vector<Handle<HsvEffect>> Modifiers;
    Color DarkColor = Color::Black;
    Color TextDarkColor = Color::Black;

    Signal<Color> OnDarkColorChanged;
    Signal<Color> OnTextDarkColorChanged;

    /// Marks the colour to be applied; with `now`, applies it at once rather than at the next frame.
    void UpdateColor(bool now);

private:
    void OnFrame() override;
    void Step();
    void Apply();
};

} // namespace Canvas
