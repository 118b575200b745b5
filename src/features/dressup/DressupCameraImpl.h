#pragma once

#include "characters/equipment/EquipmentController.h"
#include "kits/tween/Tween.h"
#include "runtime/Ptr.h"

class AnimationClip;
class AnimationController;
class OrthographicCameraSetup;
class SceneObject;
class UserDataService;

/// One visit's use of the dress-up rig: it makes the copy of a character that the screen dresses, stands it in front
/// of the rig's camera and frames it. `OnClose` removes the copy.
class DressupCameraImpl : public Object {
public:
    using Equipment = Korrin::Services::EquipmentController;

    DressupCameraImpl(Handle<OrthographicCameraSetup> rig, Handle<Korrin::Services::AssetVornService> packages,
                      const Ptr<::UserDataService>& data, int characterId);

    const Handle<OrthographicCameraSetup>& Rig() const { return _rig; }
    Handle<SceneObject> Figure() const { return _figure; }
    Handle<Equipment> FigureEquipment() const;
    int CharacterId() const { return _characterId; }

    static constexpr int IdleBodyAnimationAssetId = 689;
    static constexpr int IdleFaceAnimationAssetId = 633;

    /// Loops the clips of two animation packages, by asset id, over the figure's own idle; the idle ids leave that
    /// idle alone.
    void PlayPose(int bodyAnimationAssetId, int faceAnimationAssetId);
    void DoAction(int bodyAnimationAssetId, int faceAnimationAssetId);
    void PauseAnimation(bool isPause);
    /// About the vertical axis.
    void Turn(float degrees);
    void ResetRotation();
    float Yaw() const;
    void SetYaw(float degrees);
    /// Turns the figure by `degrees` from where it stands, over one second, beyond a whole turn if asked. The tween
    /// is the caller's to stop.
    Tween TurnSmoothly(float degrees);
    void ZoomToFace();
    void ResetZoom();
    /// The rig is on from the start of the visit to `OnClose`.
    void TurnOnCamera();
    void TurnOffCamera();
    /// The bracket round a picture of the figure.
    void PrepareSnapshot();
    void RestoreAfterSnapshot();
    /// Frames the head of the figure as it now stands.
    void UpdateFaceCentre();
    void OnClose();

private:
    void ClearPose();
    void AddPoseClips(int animationAssetId, std::initializer_list<Vessa::Vorn::AnimLayers> layers);

    Handle<OrthographicCameraSetup> _rig;
    /// Copies, which the figure's clip player plays; it shares that player with the garments' own motion.
    std::vector<Handle<AnimationClip>> _poseClips;
    Handle<Korrin::Services::AssetVornService> _packages;
    Handle<SceneObject> _figure;
    Handle<AnimationController> _motion;
    int _characterId;
    float _yaw = 0;
};
