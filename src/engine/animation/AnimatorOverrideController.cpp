/*
 * Lays a list of replacement clips, one entry for each slot, over another controller's machine and
 * clips. The machine is the very same object, so Animator::SetController sees no change and keeps
 * its runs. The animator asks ClipAt on each advance, so a replacement shows from the next one.
 */
#include "engine/animation/AnimatorOverrideController.h"

#include "engine/animation/StateMachine.h"
#include "runtime/reflection/Describe.h"

AnimatorOverrideController::AnimatorOverrideController(Handle<AnimatorController> base)
    : AnimatorController(base->Machine(), base->BaseClips()), _overrides(BaseClips().size())
{
}

std::optional<std::size_t> AnimatorOverrideController::FindSlot(std::string_view name) const
{
    for (std::size_t slot = 0; slot < _overrides.size(); ++slot)
        if (Machine()->Clips[slot].Name == name)
            return slot;
    return std::nullopt;
}

Handle<AnimationClip> AnimatorOverrideController::Get(std::string_view slot) const
{
    const std::optional<std::size_t> index = FindSlot(slot);
    return index ? ClipAt(*index) : nullptr;
}

void AnimatorOverrideController::Set(std::string_view slot, Handle<AnimationClip> clip)
{
    if (const std::optional<std::size_t> index = FindSlot(slot))
        _overrides[*index] = clip;
}

std::vector<AnimatorOverrideController::Override> AnimatorOverrideController::GetOverrides() const
{
    // Every slot gives a pair, with an empty second half where nothing is replaced.
    std::vector<Override> overrides;
    for (std::size_t slot = 0; slot < _overrides.size(); ++slot)
        overrides.emplace_back(BaseClips()[slot], _overrides[slot]);
    return overrides;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<Override>& overrides)
{
    // Slots that the list does not mention keep what they have.
    for (const auto& [base, clip] : overrides)
        if (base)
            Set(base->Name(), clip);
}

Handle<AnimationClip> AnimatorOverrideController::ClipAt(std::size_t slot) const
{
    // A slot out of range throws here, before the unchecked access.
    return _overrides.at(slot) ? _overrides[slot] : AnimatorController::ClipAt(slot);
}

DESCRIBE(AnimatorOverrideController)
{
    Base<AnimatorController>();
}
