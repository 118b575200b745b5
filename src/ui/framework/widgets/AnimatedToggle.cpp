#include "ui/framework/widgets/AnimatedToggle.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "runtime/reflection/Describe.h"

namespace {

void ShowSprite(const Handle<Ui::Sprite>& sprite, const std::string& name)
{
    if (!name.empty())
        sprite->SetSpriteName(name);
}

}

void AnimatedToggle::OnFirstFrame()
{
    if (!Toggle)
        Toggle = GetComponent<Ui::Toggle>();
    Toggle->Changed.Add(this, [this](bool) { OnValueChange(); });
}

void AnimatedToggle::OnValueChange()
{
    SetValue(Toggle->IsOn());
    OnChange.Raise();
}

void AnimatedToggle::SetValue(bool value)
{
    const auto dot = Dot->GetTransform();
    Tweens::LocalMove(dot, (value ? Off : On)->LocalPosition(), 0.4f).SetEase(Ease::OutBack);
    if (value) {
        Tweens::Sequence()
            .Append(Tweens::Scale(dot, {1.5f, 1.5f, 1}, 0.05f).SetEase(Ease::OutBack))
            .Append(Tweens::Scale(dot, Vector3::One, 0.1f));
    }
    ShowSprite(Box, value ? BoxOnSpriteName : BoxOffSpriteName);
    ShowSprite(Dot, value ? DotOnSpriteName : DotOffSpriteName);
    _value = value;
}

DESCRIBE(AnimatedToggle)
{
    Base<Component>();
    FIELDS(BoxOnSpriteName, DotOnSpriteName, BoxOffSpriteName, DotOffSpriteName, Box, Dot, On, Off, Toggle);
    Accessor("Value", &Type::GetValue, &Type::SetValue);
    Mark(OptionalReferences{{"Toggle"}});
}
