#pragma once

#include "engine/animation/ClipData.h"
#include "engine/scene/SceneThing.h"

#include <memory>

class AnimationState;
class SceneObject;
struct ClipTracks;

/// What a clip tells the handler that it names, which takes one as its argument.
struct AnimationEvent {
    float Time = 0;
    std::string FunctionName;
    std::string StringParameter;
    Handle<SceneThing> ObjectParameter;
    /// The clip player's state that raised it; none under an animator.
    Ptr<AnimationState> State;
};

/// Curves and events that any number of players share. Paths that match no object are ignored.
class AnimationClip : public SceneThing {
public:
    explicit AnimationClip(ClipData data = {});

    WrapMode Wrap;
    std::vector<AnimationEvent> Events;

    float Length() const { return _length; }
    const std::vector<ClipCurve>& Curves() const { return _curves; }
    /// Replaces an earlier curve of the same path and property.
    void SetCurve(std::string path, std::string property, Curve curve);
    Handle<AnimationClip> Copy() const;

    /// Poses an object as the clip has it at that time.
    void Sample(Handle<SceneObject> target, float time);

    /// For players: the curves in the form that is quickest to sample. A change of the clip makes a new one.
    const std::shared_ptr<const ClipTracks>& Tracks();

private:
    std::vector<ClipCurve> _curves;
    float _length;
    std::shared_ptr<const ClipTracks> _tracks;
};
