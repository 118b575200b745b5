#pragma once

#include "engine/animation/StateMachineBehaviour.h"

/// Tells the AnimationController beside an animator how far its action has come.
class ActionStateMachineBehaviour : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, std::string_view state, int layer) override;
    void OnStateExit(Animator& animator, std::string_view state, int layer) override;
};
