/*
 * Runs an endless chain of linear colour tweens, one chain for each material. A leg towards `To`
 * and a leg to white start one another from their completion callbacks, which carry the material,
 * so chains never wait for each other. The callbacks hold the component weakly, so a chain ends
 * with it.
 */
#include "ui/framework/effects/LoopingColorEffect.h"

#include "engine/render/Material.h"
#include "kits/tween/Tweens.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"

void LoopingColorEffect::OnFirstFrame()
{
    if (From.empty())
        From.assign(MaterialList.size(), Color::White);
    if (Random::Shared().NextFloat() < 0.5f)
        GotoColor(0);
    else
        ResetColor(0);
}

void LoopingColorEffect::GotoColor(float delay)
{
    for (const auto& material : MaterialList)
        GotoColor(material, delay);
}

void LoopingColorEffect::ResetColor(float delay)
{
    for (const auto& material : MaterialList)
        ResetColor(material, delay);
}

// Each material's finished leg starts that material's next one only: were it to start the next leg of every material,
// the running tweens would multiply by the number of materials at every leg.
void LoopingColorEffect::GotoColor(const Handle<Material>& material, float delay)
{
    if (!material)
        return;
    Tweens::Property(material, "color", &Material::MainColor, &Material::SetMainColor, To, Duration)
        .SetEase(Ease::Linear)
        .SetDelay(delay)
        .OnComplete(Weak(this, [this, material] {
            // Killed before the next leg is made; the other way round, the kill would be aimed at
            // the new tween.
            Tweens::Kill(material);
            ResetColor(material, static_cast<float>(Delay));
        }));
}

void LoopingColorEffect::ResetColor(const Handle<Material>& material, float delay)
{
    if (!material)
        return;
    // Set before the delay runs, so `To` is held through the wait. With Delay 2 and Duration 1, a
    // full cycle takes 6 seconds.
    material->SetMainColor(To);
    Tweens::Property(material, "color", &Material::MainColor, &Material::SetMainColor, Color::White, Duration)
        .SetEase(Ease::Linear)
        .SetDelay(delay)
        .OnComplete(Weak(this, [this, material] {
            Tweens::Kill(material);
            GotoColor(material, static_cast<float>(Delay));
        }));
}

DESCRIBE(LoopingColorEffect)
{
    Base<Component>();
    FIELDS(MaterialList, To, Duration, Delay);
}
