/*
 * Mirrors two flags into animator booleans of the same meaning. Both setters go through SetFlag,
 * which drops repeats, stores the value and then tells the animator if there is one.
 */
#include "ui/framework/widgets/AnimatedEmptyCallToAction.h"

#include "engine/animation/Animator.h"
#include "runtime/reflection/Describe.h"

void AnimatedEmptyCallToAction::OnFirstFrame()
{
    // Overrides a false written before the first frame; a true written earlier makes this a repeat
    // that does nothing.
    SetActive(true);
}

void AnimatedEmptyCallToAction::SetActive(bool active)
{
    SetFlag(_active, ACTIVE, active);
}

void AnimatedEmptyCallToAction::SetShowing(bool showing)
{
    SetFlag(_showing, SHOWING, showing);
}

void AnimatedEmptyCallToAction::SetFlag(bool& flag, const char* name, bool value)
{
    if (flag == value)
        return;
    flag = value;
    if (const auto& animator = AnimatorOf())
        animator->SetBool(name, value);
}

const Handle<::Animator>& AnimatedEmptyCallToAction::AnimatorOf()
{
    if (!_animator)
        _animator = GetComponent<::Animator>();
    return _animator;
}

DESCRIBE(AnimatedEmptyCallToAction)
{
    Base<Component>();
    Accessor("Active", &Type::Active, &Type::SetActive);
    Accessor("Showing", &Type::Showing, &Type::SetShowing);
}
