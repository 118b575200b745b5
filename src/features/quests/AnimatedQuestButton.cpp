/*
 * Turns a quest state into two sign objects and an animator integer, and hands a second flag to
 * the same animator. The state is remembered, so enabling the component applies it again to signs,
 * animator and grid. Both paths reach the animator through one handle, looked up on first use.
 */
#include "features/quests/AnimatedQuestButton.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "runtime/reflection/Describe.h"

const Handle<::Animator>& AnimatedQuestButton::AnimatorOf()
{
    // An empty result is not remembered: the lookup runs again on the next call until an animator
    // is found.
    if (!_mAnimator)
        _mAnimator = GetComponent<::Animator>();
    return _mAnimator;
}

void AnimatedQuestButton::SetCurrentState(State state)
{
    _currentState = state;
    const auto show = [](const Handle<SceneObject>& sign, bool shown) {
        if (sign)
            sign->SetActive(shown);
    };
    const auto count = [this](int readyCount) {
        if (const auto& animator = AnimatorOf())
            animator->SetInteger(READY_COUNT, readyCount);
    };
    switch (state) {
    case State::NONE:
        count(0);
        show(FinishSign, false);
        show(ProgressSign, false);
        break;
    case State::PROGRESS:
        count(1);
        show(FinishSign, false);
        show(ProgressSign, true);
        break;
    case State::FINISH:
        count(1);
        show(FinishSign, true);
        show(ProgressSign, false);
        break;
    }
    // The signs are switched first, so the grid lays out the set that now shows.
    if (SignGrid)
        SignGrid->Reposition();
}

void AnimatedQuestButton::SetAnimated(bool animated)
{
    if (const auto& animator = AnimatorOf(); animator && animator->IsInitialized())
        animator->SetBool(ANIMATED, animated);
    _animated = animated;
}

void AnimatedQuestButton::OnEnable()
{
    SetCurrentState(_currentState);
}

DESCRIBE(AnimatedQuestButton)
{
    Base<Component>();
    Mark(OptionalReferences{{"LabelQuestState", "Button", "TimeImageIndicator", "SignGrid"}});
    FIELDS(LabelQuestState, Button, TimeImageIndicator, FinishSign, ProgressSign, SignGrid);
}
