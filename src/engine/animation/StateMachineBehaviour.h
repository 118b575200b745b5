#pragma once

#include "runtime/Object.h"

#include <string_view>

class Animator;

/// Is told when an animator enters and leaves a state that names its class as `behaviour`. A state is entered when
/// the blend into it begins and left when it no longer shows, or at once when another is played by name.
class StateMachineBehaviour : public Object {
public:
    virtual void OnStateEnter(Animator& /*animator*/, std::string_view /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, std::string_view /*state*/, int /*layer*/) {}
};
