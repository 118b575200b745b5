#include "ui/framework/effects/LegacyAnimationController.h"

#include "engine/animation/Animation.h"
#include "runtime/reflection/Describe.h"

void LegacyAnimationController::PlayAnimation()
{
    const auto player = GetComponent<Animation>();
    if (!player->GetClip(AnimationClip->Name()))
        player->AddClip(AnimationClip);
    player->Stop();
    player->Play(AnimationClip->Name());
}

void LegacyAnimationController::StopAllAnimation()
{
    GetComponent<Animation>()->Stop();
}

DESCRIBE(LegacyAnimationController)
{
    Base<Component>();
    FIELDS(AnimationClip);
    METHODS(PlayAnimation, StopAllAnimation);
}
