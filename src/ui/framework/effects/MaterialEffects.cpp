/*
 * Runs three looping looks: materials fading between white and a colour, a texture scrolled frame
 * by frame, and a character tinted by an endless back-and-forth tween. The fade is a chain of legs
 * that start one another, while the tint is a single tween found again by its id.
 */
#include "ui/framework/effects/MaterialEffects.h"

#include "characters/materials/MaterialPropertyBlockSetter.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"
#include "kits/tween/Tweens.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

void LoopingColorEffect::OnFirstFrame()
{
    RunLeg(Random::Shared().NextFloat() < 0.5f, 0);
}

void LoopingColorEffect::RunLeg(bool towardsColor, float delay)
{
    // A blend of 0 is white and 1 is `To`. The start is shown at once, so it also holds through
    // the delay.
    const float start = towardsColor ? 0 : 1;
    Show(start);
    Tweens::Float(start, 1 - start, Duration, Weak(this, &LoopingColorEffect::Show))
        .SetEase(Ease::Linear)
        .SetDelay(delay)
        .OnComplete(Weak(this, [this, towardsColor] { RunLeg(!towardsColor, static_cast<float>(Delay)); }));
}

void LoopingColorEffect::Show(float blend) const
{
    for (const auto& material : MaterialList)
        material->SetMainColor(Color::Lerp(Color::White, To, blend));
}

void LoopingMaterialEffect::OnFrame()
{
    // The floor of 1 keeps a zero Duration from dividing by zero. With an OffsetVector of (1, 0),
    // a Duration of 4 and a frame of 0.02 seconds, the step is 0.005.
    Show(_offset + OffsetVector * (Time::Delta() / static_cast<float>(std::max(Duration, 1))));
}

void LoopingMaterialEffect::Show(Vector2 offset)
{
    _offset = offset;
    if (Material)
        Material->SetTextureOffset(PropertyId::MainTex(), offset);
}

bool MaterialColorTween::IsTweening() const
{
    return Tweens::IsRunning(this);
}

void MaterialColorTween::StartColorTween()
{
    if (!MC)
        MC = GetComponentInParent<Vessa::Vorn::MaterialPropertyBlockSetter>();
    if (!MC || IsTweening())
        return;
    // So that neighbours do not pulse in step.
    const float delay = static_cast<float>(Random::Shared().Next(31)) / 100;
    // Set before the tween, so that `From` shows during the delay.
    MC->SetColor(From);
    Tweens::Tint(MC, To, 1).SetEase(Ease::Linear).SetLoops(Tween::Endless, LoopType::Yoyo).SetDelay(delay).SetId(this);
}

void MaterialColorTween::StopColorTween()
{
    // The id is given to a tween only after MC was found, so this also returns when MC was never
    // set.
    if (!IsTweening())
        return;
    Tweens::Kill(this);
    MC->SetColor(Color::White);
}

DESCRIBE(LoopingColorEffect)
{
    Base<Component>();
    FIELDS(MaterialList, To, Duration, Delay);
}

DESCRIBE(LoopingMaterialEffect)
{
    Base<Component>();
    FIELDS(Material, OffsetVector, Duration);
}

DESCRIBE(MaterialColorTween)
{
    Base<Component>();
    FIELDS(From, To, MC);
    METHODS(StartColorTween, StopColorTween);
}
