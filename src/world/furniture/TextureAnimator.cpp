/*
 * Steps through a list of textures on an endless tween, whose step callback hands the next frame
 * to the material changer; enabling starts the tween and destruction ends it.
 */
#include "world/furniture/TextureAnimator.h"

#include "engine/scene/Transform.h"
#include "kits/tween/Tweens.h"
#include "runtime/reflection/Describe.h"
#include "world/furniture/MaterialChanger.h"

void TextureAnimator::ShowNextFrame()
{
    if (!MC)
        MC = GetComponentInParent<MaterialChanger>();
    if (!MC || AnimatedTextureList.empty())
        return;
    // The count runs one past the last frame before it wraps: with three frames it stands at 3
    // after the last, and the next call starts again at 0.
    if (_count >= static_cast<int>(AnimatedTextureList.size()))
        _count = 0;
    MC->TextureToUse = AnimatedTextureList[static_cast<size_t>(_count)];
    MC->UseTexture();
    ++_count;
}

void TextureAnimator::OnEnable()
{
    // The tween only keeps time: each of its loops ends with a frame.
    Tweens::Float(static_cast<float>(_count), 1, static_cast<float>(Second), [](float) {})
        .SetLoops(Tween::Endless, LoopType::Yoyo)
        .SetId(GetTransform())
        .OnStepComplete(Weak(this, &TextureAnimator::ShowNextFrame));
}

void TextureAnimator::OnDestroy()
{
    Tweens::Rewind(GetTransform());
    Tweens::Kill(GetTransform());
}

DESCRIBE(TextureAnimator)
{
    Base<Component>();
    FIELDS(AnimatedTextureList, MC, Second);
}
