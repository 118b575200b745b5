#pragma once

#include "engine/animation/AnimationClip.h"

/// How one clip is being played by a clip player.
class AnimationState : public Object {
public:
    AnimationState(std::string name, Handle<AnimationClip> clip) : Name(std::move(name)), Clip(clip) {}

    const std::string Name;
    const Handle<AnimationClip> Clip;
    bool Enabled = false;
    /// In seconds; it runs on past the end of a looping or clamped clip.
    float Time = 0;
    /// 0 holds the pose; a negative one plays backwards.
    float Speed = 1;
    float Weight = 0;
    WrapMode Wrap = WrapMode::Default;
    /// A higher layer overrides what its clips drive, and only that.
    int Layer = 0;

    float Length() const { return Clip ? Clip->Length() : 0; }
    float NormalizedTime() const { return Length() > 0 ? Time / Length() : 0; }
    void SetNormalizedTime(float fraction) { Time = fraction * Length(); }

private:
    friend class Animation;

    float _targetWeight = 0;
    /// Weight a second; 0 while it is not fading.
    float _fadeRate = 0;
};
