#include "ui/framework/animation/AnimationProfile.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

namespace Common {

bool AnimationProfile::Play(const std::string& name, std::function<void()> onAnimationEnd)
{
    _animationEvent = std::move(onAnimationEnd);
    const auto group = std::ranges::find(AnimationGroups, name, &AnimationGroup::Name);
    // The end of a group played before still comes, and now answers the new callback.
    if (group == AnimationGroups.end())
        return false;
    for (const auto& object : group->Animations) {
        for (const auto& animation : object->GetComponents<BaseAnimation>())
            animation->Play();
    }
    CancelAllCalls();
    const auto index = static_cast<std::size_t>(group - AnimationGroups.begin());
    _groupEnds.resize(AnimationGroups.size());
    // Replacing the token keeps the profile among the group's listeners once, however often it plays.
    _groupEnds[index] = group->AnimationEvent.Subscribe(this, &AnimationProfile::OnAnimationEnd);
    CallAnimationEnd(index, group->EventDelay);
    return true;
}

void AnimationProfile::OnAnimationEnd()
{
    if (_animationEvent)
        _animationEvent();
}

void AnimationProfile::CallAnimationEnd(std::size_t group, float seconds)
{
    CallLater(seconds, Weak(this, [this, group] {
                  if (group < AnimationGroups.size())
                      AnimationGroups[group].AnimationEvent.Raise();
              }));
}

bool AnimationProfile::PlayFirst(std::function<void()> onAnimationEnd)
{
    return !AnimationGroups.empty() && Play(AnimationGroups.front().Name, std::move(onAnimationEnd));
}

}

DESCRIBE(Common::AnimationGroup)
{
    FIELDS(Name, Animations, EventDelay);
}

DESCRIBE(Common::AnimationProfile)
{
    Base<Component>();
    FIELDS(AnimationGroups);
}
