/*
 * Turns two animator events, entering AfterAction and leaving Action, into calls on the
 * AnimationController beside the animator; without one, nothing happens.
 */
#include "characters/animation/ActionStateMachineBehaviour.h"

#include "characters/animation/AnimationController.h"
#include "engine/animation/Animator.h"
#include "runtime/reflection/Describe.h"

void ActionStateMachineBehaviour::OnStateEnter(Animator& animator, std::string_view state, int)
{
    if (const auto controller = animator.GetComponent<AnimationController>(); controller && state == "AfterAction")
        controller->OnActionStateFinishing();
}

void ActionStateMachineBehaviour::OnStateExit(Animator& animator, std::string_view state, int)
{
    // Leaving Action ends the phase even if AfterAction was never entered.
    if (const auto controller = animator.GetComponent<AnimationController>(); controller && state == "Action")
        controller->OnActionStateExit();
}

DESCRIBE(ActionStateMachineBehaviour)
{
    Base<StateMachineBehaviour>();
}
