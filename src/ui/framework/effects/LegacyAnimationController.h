#pragma once

#include "engine/scene/Component.h"

class AnimationClip;

/// Plays one clip on the clip player of its object.
class LegacyAnimationController : public Component {
public:
    Handle<::AnimationClip> AnimationClip;

    void PlayAnimation();
    void StopAllAnimation();
};
