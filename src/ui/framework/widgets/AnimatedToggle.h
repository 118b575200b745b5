#pragma once

#include "engine/scene/Component.h"
#include "runtime/Signal.h"

#include <functional>
#include <string>

namespace Ui {
class Sprite;
class Toggle;
}

/// A toggle whose dot slides between two markers and bounces as it turns on. The template places the markers: turning
/// on moves the dot to `Off`'s place and turning off to `On`'s.
class AnimatedToggle : public Component {
public:
    std::string BoxOnSpriteName, DotOnSpriteName, BoxOffSpriteName, DotOffSpriteName;
    Handle<Ui::Sprite> Box, Dot;
    Handle<Transform> On, Off;
    /// The toggle on this object when not set.
    Handle<Ui::Toggle> Toggle;
    /// After every change of the toggle.
    std::function<void()> OnChange;

    bool Value() const { return _value; }
    void SetValue(bool value);
    /// Takes the toggle's value, then tells OnChange.
    void OnValueChange();

    void AnimateOn();
    void AnimateOff();

protected:
    void OnFirstFrame() override;

private:
    Subscription _changed;
    bool _value = false;
};
