#pragma once

#include "runtime/Signal.h"
#include "ui/framework/animation/BaseAnimation.h"

class Animator;

// Animations that do one thing when their delay is over.
namespace Common::Animation {

/// During the delay the objects are in the opposite state.
class SetActiveAnimation : public BaseAnimation {
public:
    std::vector<Handle<SceneObject>> Target;
    bool EndState = true;

private:
    void Begin() override { SetAll(!EndState); }
    Routine Animate() override;
    void SetAll(bool active) const;
};
using SetStagepieceActiveAnimation = SetActiveAnimation;

/// Holds the first frame of an animator's state during the delay, and then lets it run.
class TriggerAnimation : public BaseAnimation {
public:
    Handle<::Animator> Animator;
    std::string StateName;
    float Speed = 1;

    void Stop() override;

private:
    Routine Animate() override;
};

class CallbackAnimation : public BaseAnimation {
public:
    Signal<> Callback;
    /// Also at every `Play`, which stops first.
    Signal<> StopCallback;

    void Stop() override;

private:
    Routine Animate() override;
};

}
