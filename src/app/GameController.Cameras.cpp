/*
 * Looks up the scene's cameras, frames the boutique in play, and switches the dialog and
 * orthographic cameras on and off. FindCameras must come first: it fills the handles, saves the
 * ambient light and ties FollowZoom to the orbit camera's zoom events. StartCamera then records
 * the starting yaw, pitch, offset and pan area in the state, and FollowZoom and SetSnapCamera
 * scale from those records rather than from the camera's current values. The dialog and
 * orthographic cameras both replace the scene's ambient light while on, and turning either off
 * puts the saved one back.
 */
#include "app/GameController.State.h"

#include "data/user/UserBoutique.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Shader.h"
#include "engine/scene/Scene.h"
#include "features/dressup/DressupViewModel.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/widgets/InputCamera.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkThreads.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "services/platform/ScreenCapturer.h"
#include "world/camera/CameraController.h"

using Vessa::Simulation::CameraController;
using CameraStart = GameController::State::CameraStart;

namespace {

/// Only the first three boutiques have a framing of their own.
struct Framing {
    // The distance StartCamera asks for when the boutique opens.
    float StartDistance;
    /// From here on the camera tilts as it moves away.
    float TiltDistance;
};

// Null for an id outside 1 to 3: FollowZoom then leaves the camera alone, and StartCamera opens at
// 80% of the maximum distance instead. Id 2 gives the second entry, {14, 24}. The array is static,
// so the pointer stays valid.
const Framing* FramingOf(int boutiqueId)
{
    static constexpr std::array<Framing, 3> Framings{{{10, 20}, {14, 24}, {17, 30}}};
    return boutiqueId >= 1 && boutiqueId <= std::ssize(Framings) ? &Framings[boutiqueId - 1] : nullptr;
}

// In most boutiques the limit grows with the level, so a larger shop can be seen whole. Boutique 1
// at level 3 gets max(19, 20) = 20, boutique 5 at level 3 gets 21, or 28 for a snapshot, and
// boutique 8 at level 3 falls to the default, 16. No other boutique heeds the snapshot flag.
int MaxDistanceOf(int boutiqueId, int level, bool isSnapshot)
{
    switch (boutiqueId) {
    case 1: return std::max(level + 16, 20);
    case 2: return level + 16;
    case 3:
    case 6: return level + 18;
    case 4: return level + 20;
    case 5: return level + 18 + (isSnapshot ? 7 : 0);
    case 15: return 25;
    default: return boutiqueId == 7 || (boutiqueId >= 9 && boutiqueId <= 14) ? 17 : level + 13;
    }
}

/// The further out, the less room to pan and the steeper the view.
void FollowZoom(const CameraStart& start, int boutiqueId, float distance)
{
    const auto camera = CameraController::Instance();
    const Framing* framing = FramingOf(boutiqueId);
    if (!framing || !camera || !camera->MoveArea)
        return;
    // Runs from 0 at the minimum distance to 1 at the maximum: between limits of 5 and 20, a
    // distance of 12.5 gives 0.5. The two limits must differ.
    const float out = (distance - camera->MinDistance) / (camera->MaxDistance - camera->MinDistance);
    camera->TargetOffset = {start.Offset.X * out, start.Offset.Y * (1 - out), start.Offset.Z * out};
    // The factor falls from 1.4 when nearest to 0.4 when farthest, and the result is capped at
    // MaxMoveArea. With the full area as cap, panning starts to shrink once out passes 0.4; with
    // the halved area of snapshot mode, only past 0.9. Both vectors are multiples of the same
    // size, so comparing magnitudes is enough.
    const Vector3 area = start.MoveArea * (1 - out + 0.4f);
    camera->MoveArea->Size = area.Magnitude() > start.MaxMoveArea.Magnitude() ? start.MaxMoveArea : area;

    // Panning switches pitching off, so each zoom has to allow it again before asking for a pitch.
    camera->AllowPitching = true;
    // Reaches 0.2 at the maximum distance. In boutique 1 with limits 5 and 25, a distance of 22
    // gives 27 / 30 * 0.2 = 0.18, hence 1.18 times the initial pitch; at 20 or nearer the pitch
    // stays as it was.
    const float tilt = (camera->MinDistance + distance) / (camera->MinDistance + camera->MaxDistance) * 0.2f;
    camera->SetIdealPitch(camera->InitialPitch * (distance > framing->TiltDistance ? 1 + tilt : 1));
}

// DialogLightMode has to be a valid index into DialogAmbientLights. The light objects are children
// of the dialog camera named by prefix and number: with mode 1 and "OrthoMode", "OrthoMode1" is
// switched on and its siblings off. A mode without a child is skipped.
void UseDialogLight(const GameController& game, const std::string& childPrefix)
{
    Lighting::Current().Ambient = game.DialogAmbientLights.at(game.DialogLightMode);
    for (int mode = 0; mode < std::ssize(game.DialogAmbientLights); ++mode) {
        if (const auto child = game.DialogCamera->GetTransform()->Find(childPrefix + std::to_string(mode)))
            child->GetObject()->SetActive(mode == game.DialogLightMode);
    }
}

// Looks at direct children only. One that is already playing is left alone, so turning the camera
// on again does not restart it.
void PlayIdleAnimations(const Transform& parent)
{
    for (const auto& child : parent.Children()) {
        const auto animation = child->GetComponent<Animation>();
        if (!animation || animation->IsPlaying())
            continue;
        for (const auto& state : animation->States())
            animation->Play(state->Name);
    }
}

/// The camera of the object with that tag; a missing one is logged by name and left empty, and what needs it later
/// fails there.
Handle<Camera> CameraTagged(const char* tag)
{
    const auto object = Scene::FindWithTag(tag);
    if (!object) {
        Log::Error("{} null", tag);
        return {};
    }
    return object->GetComponent<Camera>();
}

}

void GameController::State::FindCameras(GameController& game)
{
    // Has to be read before UseDialogLight first overwrites it, as both TurnOff methods restore
    // this value.
    game.AmbientLight = Lighting::Current().Ambient;
    game.MainCamera = CameraTagged("MainCamera");
    // Both names share one camera, so switching the dialog camera's object off also switches off
    // the dressup camera.
    game.DialogCamera = game.DressupCamera = CameraTagged("DialogCamera");
    game.RenderTransparentCamera = CameraTagged("RenderTransparentCamera");
    if (game.RenderTransparentCamera)
        game.RenderTransparentCamera->SetReplacementShader(Shader::Find("Custom/RenderTransparentShader"));
    const auto ui = Scene::FindWithTag("UICamera");
    if (!ui)
        throw StateError("UICamera null");
    game.UIRootCamera = ui->GetComponent<Ui::InputCamera>();
    game.GestureInput = Scene::FindFirst<GestureSystem>();
    if (game.MainCamera) {
        game.ScreenCapturer = game.MainCamera->GetOrAddComponent<Vessa::ScreenCapturer>();
        game.ScreenCapturer->Start();
    }
    game.OrthographicCameraSetup = Scene::FindFirst<::OrthographicCameraSetup>();
    game.OthographicScreenCapturer = game.OrthographicCameraSetup->GetComponentInChildren<Vessa::ScreenCapturer>(true);
    if (game.OthographicScreenCapturer)
        game.OthographicScreenCapturer->Start();
    if (game.DialogCamera)
        game.DialogCamera->GetObject()->SetActive(false);
    game.OrthographicCameraSetup->GetObject()->SetActive(false);

    // Without the orbit camera the boutique is seen from where the scene puts the main camera.
    const auto camera = CameraController::Instance();
    if (!camera)
        return;
    // The state and the boutique id are read at each zoom, so the handler follows later calls of
    // StartCamera without being added again.
    camera->Zooming.Add(&game,
                        [&game](float distance) { FollowZoom(game._state->Camera, game.CurrentBoutiqueId, distance); });
    camera->Panning.Add([](Vector3) { CameraController::Instance()->AllowPitching = false; });
}

void GameController::State::StartCamera(GameController& game, const Handle<Transform>& moveArea)
{
    const auto camera = CameraController::Instance();
    if (!camera)
        return;
    CameraStart& start = game._state->Camera;
    // Zero stands for "not taken yet", so the first value other than zero is kept for every later
    // start. FollowZoom changes TargetOffset: a Y of 2 may have become 1 by the next start, and
    // reading it again would lose the 2.
    const auto takeOnce = [](float& kept, float value) { kept = kept == 0 ? value : kept; };
    takeOnce(start.Yaw, camera->InitialYaw);
    takeOnce(start.Pitch, camera->InitialPitch);
    takeOnce(start.Offset.Y, camera->TargetOffset.Y);

    camera->MoveArea = moveArea->GetComponent<BoxCollider>();
    // Must be read before SetSnapCamera and FollowZoom below, since both resize this collider.
    start.MoveArea = start.MaxMoveArea = camera->MoveArea->Size;

    const Framing* framing = FramingOf(game.CurrentBoutiqueId);
    const Vector3 centre = camera->MoveArea->WorldBounds().Center;
    camera->SetIdealYaw(start.Yaw);
    camera->SetIdealPitch(start.Pitch);
    camera->SetIdealDistance(framing ? framing->StartDistance : 0.8f * camera->MaxDistance);
    camera->FlyTo({centre.X, 0, centre.Z}, false);
    // A camera still beyond the new limits, as after leaving a larger boutique zoomed out, is brought to the nearest.
    game.SetSnapCamera(false);
    // Applies offset, pan area and pitch at once, without waiting for the player's first zoom.
    FollowZoom(start, game.CurrentBoutiqueId, camera->IdealDistance());
}

void GameController::SetBoutiqueCameraMax(int boutiqueId, bool isSnapshot)
{
    if (const auto camera = CameraController::Instance()) {
        const int level = UserDataService->GetUserBoutiqueByBoutiqueId(boutiqueId)->BoutiqueLevel;
        camera->MaxDistance = static_cast<float>(MaxDistanceOf(boutiqueId, level, isSnapshot));
    }
}

// Snapshot mode halves the pan area and keeps the camera farther off. Does nothing until
// StartCamera has supplied a MoveArea.
void GameController::SetSnapCamera(bool set)
{
    const auto camera = CameraController::Instance();
    if (!camera || !camera->MoveArea)
        return;
    // Scales from the recorded full size, not the current one, so repeated calls do not add up: a
    // width of 10 becomes 5 however often the mode is set.
    camera->MoveArea->Size = _state->Camera.MaxMoveArea = _state->Camera.MoveArea * (set ? 0.5f : 1.0f);
    camera->MinDistance = set ? 9 : 5;
    SetBoutiqueCameraMax(CurrentBoutiqueId, set);
    // Comes after both limits are set, because it is measured against the new ones.
    if (camera->Distance() < camera->MinDistance || camera->Distance() > camera->MaxDistance)
        camera->SetIdealDistance(camera->Distance());
}

void GameController::SetCameraToIniaialYaw()
{
    if (const auto camera = CameraController::Instance())
        camera->SetIdealYaw(_state->Camera.Yaw);
}

void GameController::TurnOnDialogCamera()
{
    // Taken before the switch, so it tells whether the camera was already on.
    LastDialogCameraState = DialogCamera->GetObject()->IsActiveSelf();
    DialogCamera->GetObject()->SetActive(true);
    UseDialogLight(*this, "Mode");
    PlayIdleAnimations(*DialogCamera->GetTransform());
    IsDialogCameraRunning = true;
}

void GameController::TurnOffDialogCamera()
{
    LastDialogCameraState = DialogCamera->GetObject()->IsActiveSelf();
    Lighting::Current().Ambient = AmbientLight;
    DialogCamera->GetObject()->SetActive(false);
    IsDialogCameraRunning = false;
}

void GameController::TurnOnOrthographicCamera()
{
    UseDialogLight(*this, "OrthoMode");
    OrthographicCameraSetup->GetObject()->SetActive(true);
    if (const auto dressup = MainMenuViewModel ? MainMenuViewModel->DressupViewModel.Get() : nullptr)
        dressup->OnSocialPanelOpenned();
    IsOrthographicCameraRunning = true;
}

void GameController::TurnOffOrthographicCamera()
{
    // Off the main thread the call queues itself and returns at once, so the camera may still be
    // on when the caller continues.
    if (!MainThread::IsCurrent())
        return Vessa::Net::HandToMainThread(Weak(this, &GameController::TurnOffOrthographicCamera));
    // Restored before the check below, so the light comes back even when there is no orthographic
    // setup.
    Lighting::Current().Ambient = AmbientLight;
    if (!OrthographicCameraSetup)
        return;
    OrthographicCameraSetup->GetObject()->SetActive(false);
    OrthographicCameraSetup->ResetCameraSettings();
    IsOrthographicCameraRunning = false;
}
