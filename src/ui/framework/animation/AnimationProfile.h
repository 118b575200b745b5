#pragma once

#include "runtime/Signal.h"
#include "ui/framework/animation/BaseAnimation.h"

namespace Common {

struct AnimationGroup {
    std::string Name;
    /// Every animation on each of these objects plays.
    std::vector<Handle<SceneObject>> Animations;
    /// The group counts as over after this many seconds, however long its animations take.
    float EventDelay = 0;
    /// Raised when it is over; the profile then calls what its Play was given.
    Signal<> AnimationEvent;
};

/// Named groups of animations.
class AnimationProfile : public Component {
public:
    std::vector<AnimationGroup> AnimationGroups;

    /// Tells whether there is such a group. The callback takes the place of one that is still waiting, also when
    /// there is none: the end of the group played before then calls it.
    bool Play(const std::string& name, std::function<void()> onAnimationEnd = {});
    bool PlayFirst(std::function<void()> onAnimationEnd = {});
    /// Calls what the last Play was given, which stays for the next time.
    void OnAnimationEnd();

private:
    /// Raises the group's event once `seconds` of game time have passed, unless another Play comes first.
    void CallAnimationEnd(std::size_t group, float seconds);

    std::function<void()> _animationEvent;
    std::vector<Subscription> _groupEnds;
};

}
