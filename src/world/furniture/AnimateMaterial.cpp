/*
 * Slides a texture along a sine computed from the time since the start, so the offset does not
 * drift with the frame rate.
 */
#include "world/furniture/AnimateMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/PropertyId.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "runtime/reflection/Describe.h"

#include <cmath>

Vector2 AnimateMaterial::OffsetAt(float seconds) const
{
    // Half of height is the swing: the defaults move between 0.05 and 0.15.
    return {add_x + std::sin(seconds * scrollSpeedx) * height * 0.5f,
            add_y + std::sin(seconds * scrollSpeedy) * height * 0.5f};
}

void AnimateMaterial::OnFrame()
{
    if (const auto renderer = GetComponent<Renderer>())
        renderer->OwnMaterial()->SetTextureOffset(PropertyId::MainTex(), OffsetAt(Time::SinceStart()));
}

DESCRIBE(AnimateMaterial)
{
    Base<Component>();
    FIELDS(height, scrollSpeedx, scrollSpeedy, add_x, add_y);
}
