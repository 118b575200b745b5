#include "ui/framework/animation/AnimationProfile.h"

#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

namespace Common {

bool AnimationProfile::Play(const std::string& name, std::function<void()> onAnimationEnd)
{
    const auto group = std::ranges::find(AnimationGroups, name, &AnimationGroup::Name);
    if (group == AnimationGroups.end())
        return false;
    for (const auto& object : group->Animations) {
        for (const auto& animation : object->GetComponents<BaseAnimation>())
            animation->Play();
    }
    CancelAllCalls();
    if (onAnimationEnd)
        CallLater(group->EventDelay, std::move(onAnimationEnd));
    return true;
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
