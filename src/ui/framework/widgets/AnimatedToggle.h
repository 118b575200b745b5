#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

namespace Ui {
class Sprite;
class Toggle;
}

/// A toggle whose dot slides and bounces. Switched on, the dot goes to the marker `Off`, and the other way round.
class AnimatedToggle : public Component {
public:
    /// An empty name leaves the sprite as it is.
    std::string BoxOnSpriteName, DotOnSpriteName, BoxOffSpriteName, DotOffSpriteName;
    Handle<Ui::Sprite> Box, Dot;
    Handle<Transform> On, Off;
    /// By default the one on this object.
    Handle<Ui::Toggle> Toggle;
    Signal<> OnChange;

    bool GetValue() const { return _value; }
    void SetValue(bool value);

private:
    void OnFirstFrame() override;
    void OnValueChange();

    bool _value = false;
};
