#include "characters/animation/AnimationController.h"

#include "characters/packages/AssetVornService.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/resources/Resources.h"
#include "runtime/reflection/Describe.h"

using Vessa::Vorn::AnimLayers;
using PackageService = Korrin::Services::AssetVornService;

std::string AnimationSettings::GetAnimationClipName(AnimLayers animLayers) const
{
    if (LoadFrom == AnimationSettingsLoadFrom::StreamingAssets)
        return PackageService::GetAnimationClipNameByPath(Path, animLayers);
    return Path.substr(Path.rfind('/') + 1);
}

void AnimationController::Init(std::string_view controllerPath)
{
    if (!_animator) {
        _isOwnedAnimator = !GetComponent<::Animator>();
        _animator = GetOrAddComponent<::Animator>();
        _originalController = _animator->Controller();
    }
    _animator->SetController(Resources::Require<AnimatorController>(controllerPath));
    DestroyNow(_overrides);
}

void AnimationController::SetPose()
{
    SwapAnimation("IdleBody", BodyAnimation, AnimLayers::ExceptHead);
    SwapAnimation("IdleHead", HeadAnimation, AnimLayers::Head);
}

void AnimationController::DoAction()
{
    if (!_animator)
        return;
    SwapAnimation("ActionBody", ActionBodyAnimation, AnimLayers::ExceptHead);
    SwapAnimation("ActionHead", ActionHeadAnimation, AnimLayers::Head);
    _animator->Play("Action");
    _phase = Phase::Doing;
}

void AnimationController::SetPoseAndDoAction()
{
    SetPose();
    DoAction();
}

void AnimationController::StopAction()
{
    if (!IsDoingAction())
        return;
    _phase = Phase::Idle;
    if (_animator)
        _animator->Play("Pose");
}

void AnimationController::StartHold()
{
    SwapAnimation("Hold", HoldAnimation, AnimLayers::All);
    if (_animator)
        _animator->SetBool("Hold", true);
}

void AnimationController::StopHold()
{
    if (_animator)
        _animator->SetBool("Hold", false);
}

void AnimationController::PauseAnimation(bool isPause)
{
    if (_animator)
        _animator->Speed = isPause ? 0 : 1;
}

void AnimationController::OnActionStateFinishing()
{
    if (IsDoingAction())
        _phase = Phase::Finishing;
}

void AnimationController::SwapAnimation(std::string_view slot, const AnimationSettings& settings, AnimLayers layers)
{
    if (!_animator || settings.Path.empty())
        return;
    AnimatorOverrideController& overrides = GetAnimatorOverrideController();
    if (const Handle<AnimationClip> present = overrides.Get(slot);
        present && present->Name() != settings.GetAnimationClipName(layers))
        overrides.Set(slot, GetAnimationClip(settings, layers));
}

AnimatorOverrideController& AnimationController::GetAnimatorOverrideController()
{
    if (!_overrides) {
        _overrides = NewThing<AnimatorOverrideController>(_animator->Controller());
        _overrides->SetName(fmt::format("{} (Instance)", _animator->Controller()->Name()));
        _animator->SetController(_overrides);
    }
    return *_overrides;
}

Handle<AnimationClip> AnimationController::GetAnimationClip(const AnimationSettings& settings, AnimLayers layers)
{
    if (settings.LoadFrom == AnimationSettingsLoadFrom::Resources)
        return Resources::Load<AnimationClip>(settings.Path);
    const std::string name = settings.GetAnimationClipName(layers);
    for (const Handle<AnimationClip>& clip : _loadedClips)
        if (clip && clip->Name() == name)
            return clip;
    const Handle<AnimationClip> clip =
        AssetVornService->GetAnimationClip(settings.Path, layers, PackageService::DownloadMissingFile);
    if (clip)
        _loadedClips.push_back(clip);
    return clip;
}

void AnimationController::Destroy()
{
    if (_isOwnedAnimator)
        DestroyNow(_animator);
    else if (_animator)
        _animator->SetController(_originalController);
    DestroyNow(_overrides);
    _animator = nullptr;
    _phase = Phase::Idle;
    for (const Handle<AnimationClip>& clip : std::exchange(_loadedClips, {}))
        if (AssetVornService)
            AssetVornService->ReleaseAnimationClip(clip);
}

DESCRIBE(AnimationController)
{
    Base<Component>();
}
