/*
 * Follows a toggle's changes with a sliding dot and a swap of the box and dot sprites. A change
 * arrives at OnValueChange, which passes the toggle's value to SetValue and then calls OnChange.
 * SetValue animates even when the value is the same, and does not write back to the toggle.
 */
#include "ui/framework/widgets/AnimatedToggle.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "runtime/reflection/Describe.h"

void AnimatedToggle::OnFirstFrame()
{
    if (!Toggle)
        Toggle = GetComponent<Ui::Toggle>();
    if (Toggle)
        _changed = Toggle->Changed.Subscribe(this, [this](bool) { OnValueChange(); });
}

void AnimatedToggle::OnValueChange()
{
    SetValue(Toggle->IsOn());
    // Called last, so that a listener reading Value() gets the new value.
    if (OnChange)
        OnChange();
}

void AnimatedToggle::SetValue(bool value)
{
    if (value)
        AnimateOn();
    else
        AnimateOff();
    _value = value;
}

void AnimatedToggle::AnimateOn()
{
    const auto dot = Dot->GetTransform();
    // The dot swells to 1.5 and settles back within 0.05 + 0.1 = 0.15 seconds, while the move
    // inserted at time 0 runs beside it for 0.4 seconds.
    Tweens::Sequence()
        .Append(Tweens::Scale(dot, Vector3{1.5f, 1.5f, 1}, 0.05f).SetEase(Ease::OutBack))
        .Append(Tweens::Scale(dot, Vector3{1, 1, 1}, 0.1f))
        .Insert(0, Tweens::LocalMove(dot, Off->LocalPosition(), 0.4f).SetEase(Ease::OutBack));
    Box->SetSpriteName(BoxOnSpriteName);
    Dot->SetSpriteName(DotOnSpriteName);
}

void AnimatedToggle::AnimateOff()
{
    // The marker's local position becomes the dot's own, so the two need parents with the same
    // frame.
    Tweens::LocalMove(Dot->GetTransform(), On->LocalPosition(), 0.4f).SetEase(Ease::OutBack);
    Box->SetSpriteName(BoxOffSpriteName);
    Dot->SetSpriteName(DotOffSpriteName);
}

DESCRIBE(AnimatedToggle)
{
    Base<Component>();
    FIELDS(BoxOnSpriteName, DotOnSpriteName, BoxOffSpriteName, DotOffSpriteName, Box, Dot, On, Off, Toggle);
    Accessor("Value", &Type::Value, &Type::SetValue);
    Mark(OptionalReferences{{"Toggle"}});
}
