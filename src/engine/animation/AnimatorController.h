#pragma once

#include "engine/animation/AnimationClip.h"

struct StateMachine;

/// A state machine with the clips for its slots. It loads from a ".controller" file; see docs/rendering.md.
class AnimatorController : public SceneThing {
public:
    /// The controller owns the clips, one for each slot and named after it.
    AnimatorController(std::shared_ptr<const StateMachine> machine, std::vector<Handle<AnimationClip>> clips);

    const std::shared_ptr<const StateMachine>& Machine() const { return _machine; }
    const std::vector<Handle<AnimationClip>>& BaseClips() const { return _clips; }
    /// The clip that plays in a slot.
    virtual Handle<AnimationClip> ClipAt(std::size_t slot) const { return _clips.at(slot); }

protected:
    void Release() override;

private:
    std::shared_ptr<const StateMachine> _machine;
    std::vector<Handle<AnimationClip>> _clips;
};
