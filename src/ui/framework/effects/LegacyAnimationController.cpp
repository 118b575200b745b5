/*
 * Plays one clip through the Animation component beside it, registering the clip there on first
 * need, and offers both actions to reflection by name.
 */
#include "ui/framework/effects/LegacyAnimationController.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "runtime/reflection/Describe.h"

void LegacyAnimationController::PlayAnimation()
{
    const auto player = GetComponent<Animation>();
    const std::string name = AnimationClip->Name();
    // Clips are looked up by name, so one already registered under this name is kept and played.
    if (!player->GetClip(name))
        player->AddClip(AnimationClip, name);
    player->Stop();
    player->Play(name);
}

void LegacyAnimationController::StopAllAnimation()
{
    const auto player = GetComponent<Animation>();
    player->Stop();
    player->Rewind();
}

DESCRIBE(LegacyAnimationController)
{
    Base<Component>();
    FIELDS(AnimationClip);
    Method("PlayAnimation", &Type::PlayAnimation);
    Method("StopAllAnimation", &Type::StopAllAnimation);
}
