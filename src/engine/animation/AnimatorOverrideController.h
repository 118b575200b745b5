#pragma once

#include "engine/animation/AnimatorController.h"

/// Another controller's state machine with other clips in some of its slots. Attaching or changing it resets
/// neither states nor parameters. It owns no clip.
class AnimatorOverrideController : public AnimatorController {
public:
    /// A base clip and what plays instead; with none, or a destroyed one, the base clip plays.
    using Override = std::pair<Handle<AnimationClip>, Handle<AnimationClip>>;

    explicit AnimatorOverrideController(Handle<AnimatorController> base);

    /// By the name of the base clip. For an unknown name Get gives none and Set does nothing.
    Handle<AnimationClip> Get(std::string_view slot) const;
    void Set(std::string_view slot, Handle<AnimationClip> clip);
    std::vector<Override> GetOverrides() const;
    void ApplyOverrides(const std::vector<Override>& overrides);

    Handle<AnimationClip> ClipAt(std::size_t slot) const override;

protected:
    void Release() override {}

private:
    std::optional<std::size_t> FindSlot(std::string_view name) const;

    std::vector<Handle<AnimationClip>> _overrides;
};
