#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Vessa::Vorn {
class MaterialPropertyBlockSetter;
}

/// Pulses the colour of a character's material back and forth between two colours, each character a little apart
/// from its neighbours.
class MaterialColorTween : public Component {
public:
    Color From = Color::White;
    Color To = Color::White;
    /// The nearest on this object or above it, when the pulse starts, if not set.
    Handle<Vessa::Vorn::MaterialPropertyBlockSetter> MC;

    bool IsTweening() const { return _isTweening; }
    /// Does nothing while a pulse runs, or without a material changer.
    void StartColorTween();
    /// Leaves the material white.
    void StopColorTween();

private:
    bool _isTweening = false;
};
