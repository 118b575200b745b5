/*
 * Builds a figure under the rig's character root, with a body, a head, equipment and motion, then
 * poses, turns and frames it until `OnClose`. Poses are copied clips on the figure's clip player,
 * while actions and pausing go through the animation controller. The yaw is held here and written
 * to the figure, never read back from it. Closing empties the figure and motion handles, which the
 * later calls test; the zoom calls use the rig untested and need it to exist.
 */
#include "features/dressup/DressupCameraImpl.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/animation/AnimationController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "data/catalogue/Character.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "kits/tween/Tweens.h"
#include "player/UserDataService.h"

using Korrin::Services::AssetVornService;

DressupCameraImpl::DressupCameraImpl(Handle<OrthographicCameraSetup> rig, Handle<AssetVornService> packages,
                                     const Ptr<::UserDataService>& data, int characterId)
    : _rig(std::move(rig)), _packages(std::move(packages)), _characterId(characterId)
{
    const auto definition = data->GetCharacter(characterId);
    _figure = SceneObject::Create("DressupCharacter", _rig->CharacterRoot);
    const auto equipment = _figure->AddComponent<Equipment>();
    // Set before the limits are read, since both body and head are spawned with them.
    equipment->SetQuality(Equipment::EquipmentQualityEnum::DRESSUP);
    const Equipment::QualityStruct& quality = equipment->EquipmentQualityStruct();

    const auto character = _figure->AddComponent<Vessa::Vorn::CharacterComponent>();
    character->SetBody(_packages->SpawnBody({}, definition && definition->IsMale(), quality.MaxMipLevel,
                                            quality.MaxTextureResolution));
    // The head takes only a yes or no where the body takes the level itself: a limit of 0 gives
    // false, 2 gives true.
    character->SetHead(_packages->SpawnHead({}, false, quality.MaxMipLevel > 0));
    if (character->Body()) {
        // The half-turn sits on the body, not on the figure, whose whole local rotation `SetYaw`
        // overwrites.
        character->Body()->GetTransform()->SetLocalEulerAngles({0, 180, 0});
        character->Body()->GetObject()->SetActive(true);
    }
    if (character->Head())
        character->Head()->GetObject()->SetActive(true);
    equipment->AssetVornService = _packages;
    equipment->CharacterComponent = character;

    _motion = _figure->AddComponent<AnimationController>();
    _motion->AssetVornService = _packages;
    _motion->InitDialogCharacter();
    // Reaches only what already hangs under the figure, so it follows the making of its parts.
    _figure->SetLayerRecursively(Layers::Define(OrthographicCameraSetup::FigureLayer));
    TurnOnCamera();
}

void DressupCameraImpl::TurnOnCamera()
{
    _rig->TurnOn();
    _rig->ResetCameraSettings();
}

void DressupCameraImpl::TurnOffCamera()
{
    if (!_rig)
        return;
    _rig->KillAnimations();
    _rig->TurnOff();
}

void DressupCameraImpl::PrepareSnapshot()
{
    if (_rig)
        _rig->SetupDressupSnapshotCamera();
}

void DressupCameraImpl::RestoreAfterSnapshot()
{
    if (!_rig)
        return;
    _rig->RevertDressupSnapshotCamera();
    _rig->SetupDressupCamera();
}

Handle<DressupCameraImpl::Equipment> DressupCameraImpl::FigureEquipment() const
{
    return _figure ? _figure->GetComponent<Equipment>() : Handle<Equipment>{};
}

namespace {

/// Above the layers of the garments' own motion, so that neither stops the other.
constexpr int PoseLayerBase = 100;

}

void DressupCameraImpl::PlayPose(int bodyAnimationAssetId, int faceAnimationAssetId)
{
    using Vessa::Vorn::AnimLayers;
    // Comes first, so a new pose replaces the old one instead of adding to it. With both idle ids,
    // 689 and 633, this is all that happens.
    ClearPose();
    if (!_figure)
        return;
    // Packages keep each part of the body apart, so a pose is played part by part.
    if (bodyAnimationAssetId != IdleBodyAnimationAssetId)
        AddPoseClips(bodyAnimationAssetId,
                     {AnimLayers::UpperBody, AnimLayers::LowerBody, AnimLayers::LeftArm, AnimLayers::RightArm});
    if (faceAnimationAssetId != IdleFaceAnimationAssetId)
        AddPoseClips(faceAnimationAssetId, {AnimLayers::Head});
}

void DressupCameraImpl::AddPoseClips(int animationAssetId, std::initializer_list<Vessa::Vorn::AnimLayers> layers)
{
    const auto player = _figure->GetOrAddComponent<Animation>();
    const std::string path = AssetVornService::GetAnimationPath(animationAssetId);
    for (const auto layer : layers) {
        const auto shared = _packages->GetAnimationClip(path, layer);
        // A package need not have a clip for each part; a part without one is passed over and the
        // others still play.
        if (!shared)
            continue;
        // The copy is this object's own to change and destroy, so the shared clip can be given
        // back at once.
        const auto clip = shared->Copy();
        _packages->ReleaseAnimationClip(shared);
        player->AddClip(clip);
        const auto state = player->State(clip->Name());
        // A layer for each part lets up to five clips loop together; a part numbered 2 plays on
        // layer 102.
        state->Layer = PoseLayerBase + static_cast<int>(layer);
        state->Wrap = WrapMode::Loop;
        player->CrossFade(clip->Name(), 0.25f);
        _poseClips.push_back(clip);
    }
}

void DressupCameraImpl::ClearPose()
{
    const auto player = _figure ? _figure->GetComponent<Animation>() : nullptr;
    // The list is emptied as it is taken, so a second call finds nothing to destroy. Each clip
    // leaves the player before it is destroyed, so the player never holds a dead one.
    for (const auto& clip : std::exchange(_poseClips, {})) {
        if (player)
            player->RemoveClip(clip);
        if (clip)
            DestroyNow(clip);
    }
}

void DressupCameraImpl::DoAction(int bodyAnimationAssetId, int faceAnimationAssetId)
{
    if (!_motion)
        return;
    // `DoAction` takes no arguments, so both animations have to be in place before it is called.
    _motion->ActionBodyAnimation = {AssetVornService::GetAnimationPath(bodyAnimationAssetId),
                                    AnimationSettingsLoadFrom::StreamingAssets};
    _motion->ActionHeadAnimation = {AssetVornService::GetAnimationPath(faceAnimationAssetId),
                                    AnimationSettingsLoadFrom::StreamingAssets};
    _motion->DoAction();
}

void DressupCameraImpl::PauseAnimation(bool isPause)
{
    if (_motion)
        _motion->PauseAnimation(isPause);
}

void DressupCameraImpl::Turn(float degrees)
{
    SetYaw(_yaw + degrees);
}

void DressupCameraImpl::ResetRotation()
{
    SetYaw(_yaw);
}

float DressupCameraImpl::Yaw() const
{
    return _yaw;
}

void DressupCameraImpl::SetYaw(float degrees)
{
    // Stored even without a figure, and not wrapped: turning by 20 from 350 gives 370.
    _yaw = degrees;
    if (_figure)
        _figure->GetTransform()->SetLocalEulerAngles({0, _yaw, 0});
}

Tween DressupCameraImpl::TurnSmoothly(float degrees)
{
    // Both ends are fixed at the call: from 30, a turn of 400 runs to 430. Each step overwrites
    // the yaw, so a `Turn` made meanwhile is lost unless the tween is stopped first.
    return Tweens::Float(_yaw, _yaw + degrees, 1, Weak(this, [this](float yaw) { SetYaw(yaw); }));
}

void DressupCameraImpl::ZoomToFace()
{
    // Measured before zooming, so that the zoom has the head's present height.
    UpdateFaceCentre();
    _rig->SetZoom(2);
}

void DressupCameraImpl::ResetZoom()
{
    _rig->SetZoom(0);
}

void DressupCameraImpl::UpdateFaceCentre()
{
    const auto character = _figure ? _figure->GetComponent<Vessa::Vorn::CharacterComponent>() : nullptr;
    if (character && character->Head()) {
        // Only the height above the rig counts, raised a little: a head at 1.5 with the rig at 0.1
        // gives 1.48. Without a head the last centre stays.
        const Vector3 head = character->Head()->GetTransform()->Position() - _rig->GetTransform()->Position();
        _rig->FaceCentre = {0, head.Y + 0.08f, 0};
    }
}

void DressupCameraImpl::OnClose()
{
    // Needs the figure, whose player still holds the clips, so it precedes the destroying.
    ClearPose();
    if (_figure)
        Destroy(_figure);
    _figure = {};
    _motion = {};
    TurnOffCamera();
}
