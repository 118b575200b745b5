#include "simulation/FadeIn.h"

#include "engine/render/BlobShadow.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

#include <algorithm>

void FadeIn::Restart()
{
    if (_shadow)
        _shadow->Strength = _shadowStrength;
    _shadow = GetComponentInChildren<BlobShadow>(true);
    _shadowStrength = _shadow ? _shadow->Strength : 1;
    _elapsed = 0;
    SetEnabled(true);
    Show(0);
}

float FadeIn::Share() const
{
    const float t = std::clamp(_elapsed / Seconds, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void FadeIn::OnFrame()
{
    _elapsed += Time::Delta();
    Show(Share());
    if (_elapsed >= Seconds)
        SetEnabled(false);
}

void FadeIn::OnDisable()
{
    // Put away mid-way, as into the pool, she must not come back out half there.
    _elapsed = Seconds;
    Show(1);
}

void FadeIn::Show(float share)
{
    // What is below her is looked up each frame: a garment put on while she fades in fades with the rest.
    for (const Handle<Renderer>& renderer : GetComponentsInChildren<Renderer>(true)) {
        if (renderer == _shadow)
            continue;
        MaterialPropertyBlock block = renderer->GetPropertyBlock();
        if (share < 1)
            block.SetFloat(PropertyId::Fade(), share);
        else
            block.RemoveVector(PropertyId::Fade());
        renderer->SetPropertyBlock(block);
    }
    if (_shadow)
        _shadow->Strength = _shadowStrength * share;
}
