#pragma once

#include "engine/math/Color.h"
#include "kits/binding/BindingTrace.h"
#include "kits/binding/TargetBinding.h"
#include "runtime/Signal.h"

#include <string_view>

class Component;
class SceneMember;

namespace Ui {
class Button;
class InputField;
class Label;
class ProgressBar;
class Slider;
class Sprite;
class Toggle;
class Widget;
}

namespace Corvane::Bindwell::Binding::Vantor::Target {

/// Writes one property of a widget or object, converted to `V`. A binding made for a target that is already gone
/// says so once and does nothing; so does a write after the target has gone.
template <class T, class V> class WidgetPropertyTargetBinding : public ConvertingTargetBinding {
protected:
    /// `missing` is the error traced for a missing target: at once, unless the binding is two-way, which traces
    /// it when it subscribes to the widget's changes.
    WidgetPropertyTargetBinding(const Handle<T>& target, std::string_view missing, bool isTwoWay = false)
        : ConvertingTargetBinding(target, TypeOf<V>()), _missing(missing)
    {
        if (!target && !isTwoWay)
            TraceMissing();
    }

    virtual void Apply(T& target, const V& value) = 0;
    void TraceMissing() const { BindingTrace::Write(TraceLevel::Error, _missing); }

private:
    void Write(const Value& converted) final
    {
        if (const Handle<T> target = this->template Target<T>())
            Apply(*target, converted.To<V>());
    }

    std::string_view _missing;
};

/// Also reports the player's changes of the widget, which raises `Changed` with its new value.
template <class T, class V> class TwoWayWidgetTargetBinding : public WidgetPropertyTargetBinding<T, V> {
public:
    BindingMode DefaultMode() const final { return BindingMode::TwoWay; }
    void SubscribeToEvents() final
    {
        const Handle<T> widget = this->template Target<T>();
        if (!widget) {
            this->TraceMissing();
            return;
        }
        _changes = widget->Changed.Subscribe(this, [this](const V& value) { this->Report(Value::From(value)); });
    }
    void Dispose() final { _changes.Reset(); }

protected:
    TwoWayWidgetTargetBinding(const Handle<T>& widget, std::string_view missing)
        : WidgetPropertyTargetBinding<T, V>(widget, missing, true)
    {
    }

private:
    Subscription _changes;
};

/// "value" of a progress bar.
class BnxUIProgressBarValueTargetBinding final : public TwoWayWidgetTargetBinding<Ui::ProgressBar, float> {
public:
    explicit BnxUIProgressBarValueTargetBinding(const Handle<Ui::ProgressBar>& bar);

private:
    void Apply(Ui::ProgressBar& bar, const float& value) override;
};

/// "value" of a slider.
class BnxUISliderValueTargetBinding final : public TwoWayWidgetTargetBinding<Ui::Slider, float> {
public:
    explicit BnxUISliderValueTargetBinding(const Handle<Ui::Slider>& slider);

private:
    void Apply(Ui::Slider& slider, const float& value) override;
};

/// "value" of a toggle: whether it is checked.
class BnxUIToggleValueTargetBinding final : public TwoWayWidgetTargetBinding<Ui::Toggle, bool> {
public:
    explicit BnxUIToggleValueTargetBinding(const Handle<Ui::Toggle>& toggle);

private:
    void Apply(Ui::Toggle& toggle, const bool& value) override;
};

/// "text" of an input field, reported on every change of the text.
class BnxUIInputTextTargetBinding final : public TwoWayWidgetTargetBinding<Ui::InputField, std::string> {
public:
    explicit BnxUIInputTextTargetBinding(const Handle<Ui::InputField>& input);

private:
    void Apply(Ui::InputField& input, const std::string& value) override;
};

/// "widgetActive": shows or hides a widget by its alpha. It stays active, so it keeps its place in a layout.
class BnxUIWidgetActiveTargetBinding final : public WidgetPropertyTargetBinding<Ui::Widget, bool> {
public:
    explicit BnxUIWidgetActiveTargetBinding(const Handle<Ui::Widget>& widget);

private:
    void Apply(Ui::Widget& widget, const bool& shown) override;
};

/// "text" of a label; none empties it.
class BnxUILabelTextTargetBinding final : public WidgetPropertyTargetBinding<Ui::Label, std::string> {
public:
    explicit BnxUILabelTextTargetBinding(const Handle<Ui::Label>& label);

private:
    void Apply(Ui::Label& label, const std::string& text) override;
};

/// "spriteName" of a sprite, from its atlas. An empty name keeps the sprite it has.
class BnxUISpriteSpriteNameTargetBinding final : public WidgetPropertyTargetBinding<Ui::Sprite, std::string> {
public:
    explicit BnxUISpriteSpriteNameTargetBinding(const Handle<Ui::Sprite>& sprite);

private:
    void Apply(Ui::Sprite& sprite, const std::string& name) override;
};

/// "isEnabled" of a button: whether it takes taps.
class BnxUIButtonIsEnabledTargetBinding final : public WidgetPropertyTargetBinding<Ui::Button, bool> {
public:
    explicit BnxUIButtonIsEnabledTargetBinding(const Handle<Ui::Button>& button);

private:
    void Apply(Ui::Button& button, const bool& enabled) override;
};

/// "active" of an object, or of a component's object. An object that already is so is left alone.
class BnxStagepieceActiveTargetBinding final : public WidgetPropertyTargetBinding<SceneMember, bool> {
public:
    explicit BnxStagepieceActiveTargetBinding(const Handle<SceneMember>& member);

private:
    void Apply(SceneMember& member, const bool& active) override;
};

/// "enabled" of a component.
class BnxBehaviourEnabledTargetBinding final : public WidgetPropertyTargetBinding<Component, bool> {
public:
    explicit BnxBehaviourEnabledTargetBinding(const Handle<Component>& behaviour);

private:
    void Apply(Component& behaviour, const bool& enabled) override;
};

/// "color" of a sprite, or of any other widget: all four channels.
class UISpriteColorTargetBinding final : public WidgetPropertyTargetBinding<Ui::Widget, Color> {
public:
    explicit UISpriteColorTargetBinding(const Handle<Ui::Widget>& widget);

private:
    void Apply(Ui::Widget& widget, const Color& color) override;
};

/// "defaultColor" of a button: its normal, pressed and hover colours, shown at once.
class UIButtonColorTargetBinding final : public WidgetPropertyTargetBinding<Ui::Button, Color> {
public:
    explicit UIButtonColorTargetBinding(const Handle<Ui::Button>& button);

private:
    void Apply(Ui::Button& button, const Color& color) override;
};

}
