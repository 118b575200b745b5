/*
 * Puts clips into named slots of an override controller and plays the states that use them.
 * Requests that change a clip go through SwapAnimation, which makes the override when needed,
 * compares clip names and fetches the clip from resources or the package service. Package clips
 * are remembered by name in two lists, because Destroy releases the taken ones to the service but
 * destroys the joined ones itself. PlayAction sets the phase to Doing; StopAction and the state
 * machine's hooks move it on.
 */
#include "characters/animation/AnimationController.h"

#include "characters/packages/AssetVornService.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/resources/Resources.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>
#include <bit>

using Vessa::Vorn::AnimLayers;
using PackageService = Korrin::Services::AssetVornService;

namespace {

/// The parts of the figure that a package has clips for, each a single layer.
constexpr AnimLayers Parts[] = {AnimLayers::Head, AnimLayers::UpperBody, AnimLayers::LeftArm, AnimLayers::RightArm,
                                AnimLayers::LowerBody};

// Counts the set bits among the lowest 16: a mask of Head alone gives 1 and passes, Head with
// UpperBody gives 2 and does not. An empty mask passes too.
bool IsSingleLayer(AnimLayers layers)
{
    return std::popcount(static_cast<unsigned>(layers) & 0xFFFFu) <= 1;
}

Handle<AnimationClip> FindAnimationClipByName(const std::vector<Handle<AnimationClip>>& clips, const std::string& name)
{
    const auto found =
        std::ranges::find_if(clips, [&](const Handle<AnimationClip>& clip) { return clip && clip->Name() == name; });
    return found == clips.end() ? nullptr : *found;
}

}

std::string AnimationSettings::GetAnimationClipName(AnimLayers animLayers) const
{
    if (LoadFrom == AnimationSettingsLoadFrom::StreamingAssets)
        return PackageService::GetAnimationClipNameByPath(Path, animLayers);
    // "Animations/Wave" gives "Wave". Without a slash rfind returns npos, and npos + 1 wraps to 0,
    // so the whole path is the name.
    return Path.substr(Path.rfind('/') + 1);
}

void AnimationController::Init(std::string_view controllerPath)
{
    if (!_animator) {
        // Has to be asked before GetOrAddComponent, after which there is an animator in either
        // case. A later Init skips this block, so Destroy still restores the very first
        // controller.
        _isOwnedAnimator = !GetComponent<::Animator>();
        _animator = GetOrAddComponent<::Animator>();
        _originalController = _animator->Controller();
    }
    _animator->SetController(Resources::Require<AnimatorController>(controllerPath));
    // The animator already has its new controller, so it isn't left with a destroyed override. The
    // next swap builds a fresh override over the new controller.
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
    PlayAction();
}

void AnimationController::SetPoseAndDoAction()
{
    if (!_animator)
        return;
    // The action's slots first, then the pose's, as one change.
    SwapAnimation("ActionBody", ActionBodyAnimation, AnimLayers::ExceptHead);
    SwapAnimation("ActionHead", ActionHeadAnimation, AnimLayers::Head);
    SetPose();
    PlayAction();
}

void AnimationController::PlayAction()
{
    _animator->Play("Action");
    // Set at once and not when the animator reports the state, so IsDoingAction() is true as soon
    // as the request returns.
    _phase = Phase::Doing;
}

void AnimationController::StopAction()
{
    // An action that is already finishing is left to fade out by itself.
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
    // Resuming sets the speed to 1, whatever it was before the pause.
    if (_animator)
        _animator->Speed = isPause ? 0 : 1;
}

void AnimationController::OnActionStateFinishing()
{
    // After StopAction the phase is Idle, and a late entry into AfterAction must not turn it into
    // Finishing.
    if (IsDoingAction())
        _phase = Phase::Finishing;
}

void AnimationController::SwapAnimation(std::string_view slot, const AnimationSettings& settings, AnimLayers layers)
{
    if (!_animator)
        return;
    // The override goes in front of the controller at the first request, even one that changes nothing.
    AnimatorOverrideController& overrides = GetAnimatorOverrideController();
    if (settings.Path.empty())
        return;
    // The name alone decides, so asking again for the clip that is already in the slot loads and
    // joins nothing.
    if (const Handle<AnimationClip> present = overrides.Get(slot);
        present && present->Name() != settings.GetAnimationClipName(layers))
        overrides.Set(slot, GetAnimationClip(settings, layers));
}

AnimatorOverrideController& AnimationController::GetAnimatorOverrideController()
{
    if (!_overrides) {
        _overrides = NewThing<AnimatorOverrideController>(_animator->Controller());
        // The name is read before SetController, since afterwards Controller() would be the
        // override itself.
        _overrides->SetName(fmt::format("{} (Instance)", _animator->Controller()->Name()));
        _animator->SetController(_overrides);
    }
    return *_overrides;
}

Handle<AnimationClip> AnimationController::GetAnimationClip(const AnimationSettings& settings, AnimLayers layers)
{
    if (settings.LoadFrom == AnimationSettingsLoadFrom::Resources)
        return Resources::Load<AnimationClip>(settings.Path);
    // One layer exists as a clip in the package and can be used as it is. Several layers need a
    // joined clip, which is looked up by name before a new one is made.
    if (IsSingleLayer(layers))
        return TakePackageClip(settings.Path, layers);
    const std::string name = settings.GetAnimationClipName(layers);
    if (const Handle<AnimationClip> joined = FindAnimationClipByName(_joinedClips, name))
        return joined;
    return JoinPackageClips(settings.Path, layers);
}

Handle<AnimationClip> AnimationController::TakePackageClip(const std::string& path, AnimLayers part)
{
    // Looked up before the service is tested, so a clip taken earlier can still be used when the
    // service is gone.
    if (const Handle<AnimationClip> taken =
            FindAnimationClipByName(_loadedClips, PackageService::GetAnimationClipNameByPath(path, part)))
        return taken;
    if (!AssetVornService)
        return nullptr;
    const Handle<AnimationClip> clip =
        AssetVornService->GetAnimationClip(path, part, PackageService::DownloadMissingFile);
    // A missing clip is not remembered, so the next request asks the service again.
    if (clip)
        _loadedClips.push_back(clip);
    return clip;
}

Handle<AnimationClip> AnimationController::JoinPackageClips(const std::string& path, AnimLayers layers)
{
    // The package service gives single layers only; the slot takes one clip, so the parts go into one.
    std::vector<Handle<AnimationClip>> parts;
    // A mask of UpperBody and LowerBody takes two clips. A part that the package lacks adds an
    // empty handle, which JoinClips passes over.
    for (const AnimLayers part : Parts) {
        if (HasFlag(layers, part))
            parts.push_back(TakePackageClip(path, part));
    }
    const Handle<AnimationClip> clip = JoinClips(parts, PackageService::GetAnimationClipNameByPath(path, layers));
    if (clip)
        _joinedClips.push_back(clip);
    return clip;
}

Handle<AnimationClip> AnimationController::JoinClips(const std::vector<Handle<AnimationClip>>& parts,
                                                     const std::string& name)
{
    ClipData joined{.Wrap = WrapMode::ClampForever};
    std::vector<AnimationEvent> events;
    for (const Handle<AnimationClip>& part : parts) {
        if (!part)
            continue;
        // Curves are appended unchanged, without shifting or blending, so the parts all start
        // together.
        std::ranges::copy(part->Curves(), std::back_inserter(joined.Curves));
        std::ranges::copy(part->Events, std::back_inserter(events));
    }
    // Parts that have events but no curves give no clip either.
    if (joined.Curves.empty())
        return nullptr;
    const Handle<AnimationClip> clip = NewThing<AnimationClip>(std::move(joined));
    clip->SetName(name);
    clip->Events = std::move(events);
    return clip;
}

// The order matters: the animator lets go of the override before it is destroyed, and the clips go
// after the override that used them. An animator that was there before Init stays and gets its
// first controller back.
void AnimationController::Destroy()
{
    if (_isOwnedAnimator)
        DestroyNow(_animator);
    else if (_animator)
        _animator->SetController(_originalController);
    DestroyNow(_overrides);
    _animator = nullptr;
    _isOwnedAnimator = false;
    _phase = Phase::Idle;
    // The exchange empties the list before the loop, so a second Destroy finds nothing to destroy
    // again.
    for (const Handle<AnimationClip>& clip : std::exchange(_joinedClips, {}))
        DestroyNow(clip);
    for (const Handle<AnimationClip>& clip : std::exchange(_loadedClips, {}))
        if (AssetVornService)
            AssetVornService->ReleaseAnimationClip(clip);
}

DESCRIBE(AnimationController)
{
    Base<Component>();
}
