#pragma once

#include "engine/scene/Component.h"

class AnimationClip;

/// Plays one clip on the clip player of its object, alone.
class LegacyAnimationController : public Component {
public:
    Handle<::AnimationClip> AnimationClip;

    /// Adds the clip to the player under its own name when it has none of that name, stops every clip and plays it.
    void PlayAnimation();
    /// Stops every clip and rewinds them all.
    void StopAllAnimation();
};
