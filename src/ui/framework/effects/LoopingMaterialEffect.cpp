/*
 * Scrolls the main texture with one endless tween made at the first frame; disabling only writes a
 * zero offset and leaves the tween alone.
 */
#include "ui/framework/effects/LoopingMaterialEffect.h"

#include "engine/render/Material.h"
#include "kits/tween/Tweens.h"
#include "runtime/reflection/Describe.h"

namespace {

Vector2 MainOffset(const Material& material)
{
    return material.GetTextureOffset(PropertyId::MainTex());
}

void SetMainOffset(Material& material, Vector2 offset)
{
    material.SetTextureOffset(PropertyId::MainTex(), offset);
}

}

void LoopingMaterialEffect::OnFirstFrame()
{
    if (!Material)
        return;
    // Incremental loops carry on from the last end value: starting at zero, an OffsetVector of
    // (0.5, 0) ends its third loop at (1.5, 0).
    Tweens::Property(Material, "offset", &MainOffset, &SetMainOffset, OffsetVector, static_cast<float>(Duration))
        .SetEase(Ease::Linear)
        .SetLoops(Tween::Endless, LoopType::Incremental);
}

void LoopingMaterialEffect::OnDisable()
{
    if (Material)
        SetMainOffset(*Material, {});
}

DESCRIBE(LoopingMaterialEffect)
{
    Base<Component>();
    FIELDS(Material, OffsetVector, Duration);
}
