#pragma once

#include "ui/framework/animation/BaseAnimation.h"

namespace Common {

struct AnimationGroup {
    std::string Name;
    /// Every animation on each of these objects plays.
    std::vector<Handle<SceneObject>> Animations;
    /// The group counts as over after this many seconds, however long its animations take.
    float EventDelay = 0;
};

/// Named groups of animations.
class AnimationProfile : public Component {
public:
    std::vector<AnimationGroup> AnimationGroups;

    /// Tells whether there is such a group. The callback takes the place of one that is still waiting.
    bool Play(const std::string& name, std::function<void()> onAnimationEnd = {});
    bool PlayFirst(std::function<void()> onAnimationEnd = {});
};

}
