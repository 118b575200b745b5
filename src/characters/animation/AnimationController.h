#pragma once

#include "assets/vorn/CharacterEnums.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

class AnimationClip;
class Animator;
class AnimatorController;
class AnimatorOverrideController;

namespace Korrin::Services {
class AssetVornService;
}

enum class AnimationSettingsLoadFrom { Resources, StreamingAssets };

/// Names a clip: a built-in resource, or one layer of an animation package. An empty path leaves a slot as it is.
struct AnimationSettings {
    std::string Path;
    AnimationSettingsLoadFrom LoadFrom = AnimationSettingsLoadFrom::Resources;

    std::string GetAnimationClipName(Vessa::Vorn::AnimLayers animLayers) const;
};

/// Drives the animator on a character's root: it puts clips into the controller's five slots and tells whether an
/// action is still running. Set the service, call one Init, then fill the settings and ask; Destroy comes last.
/// Without an animator the requests do nothing, and in place of a missing clip the slot's own plays.
/// A package keeps each part of the body in a clip of its own, and a slot that several parts share, such as the
/// body's, gets one clip joined from those that the package has.
class AnimationController : public Component {
public:
    Handle<Korrin::Services::AssetVornService> AssetVornService;
    AnimationSettings BodyAnimation;
    AnimationSettings HeadAnimation;
    AnimationSettings ActionBodyAnimation;
    AnimationSettings ActionHeadAnimation;
    AnimationSettings HoldAnimation;

    const Handle<::Animator>& Animator() const { return _animator; }
    /// From the start of an action until it reaches its end; finishing lasts from then until it has faded out.
    bool IsDoingAction() const { return _phase == Phase::Doing; }
    bool IsFinishingAction() const { return _phase == Phase::Finishing; }

    void InitStaffCharacter() { Init("Animations/StaffAvatarAnimatorController"); }
    void InitCustomerCharacter() { Init("Animations/AvatarAnimatorController"); }
    void InitFeederCharacter() { InitCustomerCharacter(); }
    void InitDialogCharacter() { Init("Animations/DialogAnimatorController"); }

    /// Changes the idle clips, and plays no state.
    void SetPose();
    void DoAction();
    void SetPoseAndDoAction();
    void StopAction();
    void StartHold();
    void StopHold();
    void PauseAnimation(bool isPause);

    /// For ActionStateMachineBehaviour.
    void OnActionStateFinishing();
    void OnActionStateExit() { _phase = Phase::Idle; }

    /// Gives back what was changed and taken. It may run twice, and runs by itself when the component goes.
    void Destroy();

    /// A new clip, named `name`, that holds the curves and events of all the parts, each a clip of one part of the
    /// figure; none when they move nothing. Its maker destroys it.
    static Handle<AnimationClip> JoinClips(const std::vector<Handle<AnimationClip>>& parts, const std::string& name);

protected:
    void OnDestroy() override { Destroy(); }

private:
    enum class Phase { Idle, Doing, Finishing };

    void Init(std::string_view controllerPath);
    /// Starts the action state with the clips now in its slots.
    void PlayAction();
    void SwapAnimation(std::string_view slot, const AnimationSettings& settings, Vessa::Vorn::AnimLayers layers);
    AnimatorOverrideController& GetAnimatorOverrideController();
    Handle<AnimationClip> GetAnimationClip(const AnimationSettings& settings, Vessa::Vorn::AnimLayers layers);
    /// The package's clip of one part, taken from the package service once.
    Handle<AnimationClip> TakePackageClip(const std::string& path, Vessa::Vorn::AnimLayers part);
    /// None when the package moves none of the parts.
    Handle<AnimationClip> JoinPackageClips(const std::string& path, Vessa::Vorn::AnimLayers layers);

    Handle<::Animator> _animator;
    Handle<AnimatorController> _originalController;
    Handle<AnimatorOverrideController> _overrides;
    bool _isOwnedAnimator = false;
    Phase _phase = Phase::Idle;
    /// Taken from the package service, each once.
    std::vector<Handle<AnimationClip>> _loadedClips;
    /// Made here from those, and destroyed here.
    std::vector<Handle<AnimationClip>> _joinedClips;
};
