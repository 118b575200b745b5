/*
 * Passes a count to the animator and remembers it only when the animator could take it, so
 * ReadyCount() reports the last count passed on.
 */
#include "ui/framework/widgets/AnimatedCountButton.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

const Handle<::Animator>& AnimatedCountButton::AnimatorOf()
{
    // An empty handle is looked up again at the next call.
    if (!_mAnimator)
        _mAnimator = GetComponent<::Animator>();
    return _mAnimator;
}

void AnimatedCountButton::SetReadyCount(int count)
{
    const auto& animator = AnimatorOf();
    if (!animator || !animator->GetObject()->IsActiveInHierarchy())
        return;
    animator->SetInteger(READY_COUNT, count);
    _readyCount = count;
}

DESCRIBE(AnimatedCountButton)
{
    Base<Component>();
    Accessor("ReadyCount", &Type::ReadyCount, &Type::SetReadyCount);
}
