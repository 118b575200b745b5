#include "ui/framework/bindings/WidgetTargetBindings.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"

namespace Corvane::Bindwell::Binding::Vantor::Target {

BnxUIProgressBarValueTargetBinding::BnxUIProgressBarValueTargetBinding(const Handle<Ui::ProgressBar>& bar)
    : TwoWayWidgetTargetBinding(bar, "Error - UIProgressBar is null in BnxUIProgressBarValueTargetBinding")
{
}

void BnxUIProgressBarValueTargetBinding::Apply(Ui::ProgressBar& bar, const float& value)
{
    bar.SetValue(value);
}

BnxUISliderValueTargetBinding::BnxUISliderValueTargetBinding(const Handle<Ui::Slider>& slider)
    : TwoWayWidgetTargetBinding(slider, "Error - UISlider is null in BnxUISliderValueTargetBinding")
{
}

void BnxUISliderValueTargetBinding::Apply(Ui::Slider& slider, const float& value)
{
    slider.SetValue(value);
}

BnxUIToggleValueTargetBinding::BnxUIToggleValueTargetBinding(const Handle<Ui::Toggle>& toggle)
    : TwoWayWidgetTargetBinding(toggle, "Error - UIToggle is null in BnxUIToggleIsCheckedTargetBinding")
{
}

void BnxUIToggleValueTargetBinding::Apply(Ui::Toggle& toggle, const bool& value)
{
    toggle.SetOn(value);
}

BnxUIInputTextTargetBinding::BnxUIInputTextTargetBinding(const Handle<Ui::InputField>& input)
    : TwoWayWidgetTargetBinding(input, "Error - UIInput is null in BnxUIInputTextTargetBinding")
{
}

void BnxUIInputTextTargetBinding::Apply(Ui::InputField& input, const std::string& value)
{
    input.SetText(value);
}

BnxUIWidgetActiveTargetBinding::BnxUIWidgetActiveTargetBinding(const Handle<Ui::Widget>& widget)
    : WidgetPropertyTargetBinding(widget, "Error - UIWidget is null in BnxUIWidgetActiveTargetBinding")
{
}

void BnxUIWidgetActiveTargetBinding::Apply(Ui::Widget& widget, const bool& shown)
{
    widget.SetAlpha(shown ? 1 : 0);
}

BnxUILabelTextTargetBinding::BnxUILabelTextTargetBinding(const Handle<Ui::Label>& label)
    : WidgetPropertyTargetBinding(label, "Error - UILabel is null in BnxUILabelTextTargetBinding")
{
}

void BnxUILabelTextTargetBinding::Apply(Ui::Label& label, const std::string& text)
{
    label.SetText(text);
}

BnxUISpriteSpriteNameTargetBinding::BnxUISpriteSpriteNameTargetBinding(const Handle<Ui::Sprite>& sprite)
    : WidgetPropertyTargetBinding(sprite, "Error - UISprite is null in BnxUISpriteSpriteNameTargetBinding")
{
}

void BnxUISpriteSpriteNameTargetBinding::Apply(Ui::Sprite& sprite, const std::string& name)
{
    if (!name.empty())
        sprite.SetSpriteName(name);
}

BnxUIButtonIsEnabledTargetBinding::BnxUIButtonIsEnabledTargetBinding(const Handle<Ui::Button>& button)
    : WidgetPropertyTargetBinding(button, "Error - UIButton is null in BnxUIButtonIsEnabledTargetBinding")
{
}

void BnxUIButtonIsEnabledTargetBinding::Apply(Ui::Button& button, const bool& enabled)
{
    button.SetInteractable(enabled);
}

BnxStagepieceActiveTargetBinding::BnxStagepieceActiveTargetBinding(const Handle<SceneMember>& member)
    : WidgetPropertyTargetBinding(member, "Error - Stagepiece is null in BnxStagepieceActiveTargetBinding")
{
}

void BnxStagepieceActiveTargetBinding::Apply(SceneMember& member, const bool& active)
{
    member.GetObject()->SetActive(active);
}

BnxBehaviourEnabledTargetBinding::BnxBehaviourEnabledTargetBinding(const Handle<Component>& behaviour)
    : WidgetPropertyTargetBinding(behaviour, "Error - Behaviour is null in BnxBehaviourEnabledTargetBinding")
{
}

void BnxBehaviourEnabledTargetBinding::Apply(Component& behaviour, const bool& enabled)
{
    behaviour.SetEnabled(enabled);
}

UISpriteColorTargetBinding::UISpriteColorTargetBinding(const Handle<Ui::Widget>& widget)
    : WidgetPropertyTargetBinding(widget, "Error - UISprite is null in UISpriteColorTargetBinding")
{
}

void UISpriteColorTargetBinding::Apply(Ui::Widget& widget, const Color& color)
{
    widget.SetColor(color);
}

UIButtonColorTargetBinding::UIButtonColorTargetBinding(const Handle<Ui::Button>& button)
    : WidgetPropertyTargetBinding(button, "Error - UIButton is null in UIButtonColorTargetBinding")
{
}

void UIButtonColorTargetBinding::Apply(Ui::Button& button, const Color& color)
{
    button.SetNormalColor(color);
    button.SetPressedColor(color);
    button.SetHoverColor(color);
}

}
