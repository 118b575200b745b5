#include "ui/framework/animation/MaterialColorTween.h"

#include "characters/materials/MaterialPropertyBlockSetter.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/tween/Tweens.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

using Vessa::Vorn::MaterialPropertyBlockSetter;

void MaterialColorTween::StartColorTween()
{
    if (!MC)
        MC = GetComponentInParent<MaterialPropertyBlockSetter>();
    if (_isTweening || !MC)
        return;
    // Up to 0.3 s late, so that neighbouring characters do not pulse in step.
    const float delay = static_cast<float>(Random::Shared().Range(0, 31)) / 100;
    MC->SetColor(From);
    Tweens::Property(MC, "color", &MaterialPropertyBlockSetter::GetColor, &MaterialPropertyBlockSetter::SetColor, To, 1)
        .SetEase(Ease::Linear)
        .SetLoops(Tween::Endless, LoopType::Yoyo)
        .SetDelay(delay)
        .SetId(GetTransform());
    _isTweening = true;
}

void MaterialColorTween::StopColorTween()
{
    if (_isTweening) {
        const TweenId id(GetTransform());
        Tweens::Pause(id);
        Tweens::Rewind(id);
        Tweens::Kill(id);
        if (MC)
            MC->SetColor(Color::White);
    }
    _isTweening = false;
}

DESCRIBE(MaterialColorTween)
{
    Base<Component>();
    FIELDS(From, To, MC);
    Mark(OptionalReferences{{"MC"}});
    Method("StartColorTween", &Type::StartColorTween);
    Method("StopColorTween", &Type::StopColorTween);
}
