/*
 * Shows one dialog character in front of the dialog camera while a dress-up screen is open. The
 * constructor hides the other characters, switches the camera on and creates the figure; OnClose
 * removes the figure and switches the camera off. In between, the zoom calls move the figure and
 * not the camera. PrepareSnapshot and RestoreAfterSnapshot form a pair that shares the saved
 * values in the members.
 */
#include "features/quests/dialog/DialogCameraImpl.h"

#include "controller/GameController.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "runtime/Error.h"
#include "simulation/CharacterService.h"
#include "simulation/DialogCharacter.h"

using Korrin::Services::DialogCharacter;
using Korrin::Services::DialogPosition;

namespace {

// Checked anew on every call, so a missing game, camera or character service ends in an Error and
// not in a null access.
GameController& Game()
{
    const auto game = GameController::Instance();
    if (!game || !game->DialogCamera || !game->CharacterService)
        throw Error("The dialog camera needs the game controller with its dialog camera and character service");
    return *game;
}

}

DialogCameraImpl::DialogCameraImpl(int characterId)
{
    GameController& game = Game();
    game.CharacterService->HideCharacters();
    game.TurnOnDialogCamera();
    _dialogCharacter = game.CharacterService->CreateDialogCharacter(characterId, DialogPosition::Dressup);
}

void DialogCameraImpl::TurnOnCamera()
{
    Game().TurnOnDialogCamera();
}

void DialogCameraImpl::TurnOffCamera()
{
    Game().TurnOffDialogCamera();
}

Handle<Transform> DialogCameraImpl::Figure() const
{
    // Empty when there is no figure, which turns the zoom calls into no-ops and makes the snapshot
    // calls touch the camera alone.
    return _dialogCharacter ? _dialogCharacter->GetTransform() : Handle<Transform>{};
}

void DialogCameraImpl::Place(Vector3 position, Vector3 angles) const
{
    if (const auto figure = Figure()) {
        figure->SetLocalPosition(position);
        figure->SetLocalEulerAngles(angles);
    }
}

void DialogCameraImpl::AvatarZoomToFace()
{
    Place(FacePosition, FaceAngles);
}

void DialogCameraImpl::AvatarResetZoom()
{
    Place(WholePosition, WholeAngles);
}

void DialogCameraImpl::OnClose()
{
    GameController& game = Game();
    // The member is emptied as the figure is handed over, so a later zoom finds nothing to move.
    game.CharacterService->RemoveDialogCharacter(std::exchange(_dialogCharacter, nullptr));
    game.TurnOffDialogCamera();
}

// Saves everything before changing it. A second call without a restore in between would save the
// snapshot's own values and lose the real ones.
void DialogCameraImpl::PrepareSnapshot()
{
    Camera& camera = *Game().DialogCamera;
    const Handle<Transform> lens = camera.GetTransform();
    _oldMask = camera.CullingMask;
    _oldCamPos = lens->LocalPosition();
    _oldCamDepth = camera.Depth;
    // Only the dialog layer and the UI are drawn, which keeps the rest of the scene out of the
    // picture.
    camera.CullingMask = Layers::Mask({DialogCharacter::DialogLayer, "UI"});
    lens->SetLocalPosition(SnapshotCameraPosition);
    camera.Depth = SnapshotCameraDepth;
    if (const auto figure = Figure()) {
        _oldCharPos = figure->LocalPosition();
        _oldCharScale = figure->LocalScale();
        _oldRotation = figure->LocalRotation();
        figure->SetLocalPosition(SnapshotPosition);
        figure->SetLocalScale(SnapshotScale);
        figure->SetLocalRotation(Quaternion::Identity);
    }
}

// Valid only after PrepareSnapshot, whose saved values it writes back. The figure returns to the
// zoom it had then, close-up or whole.
void DialogCameraImpl::RestoreAfterSnapshot()
{
    if (const auto figure = Figure()) {
        figure->SetLocalPosition(_oldCharPos);
        figure->SetLocalScale(_oldCharScale);
        figure->SetLocalRotation(_oldRotation);
    }
    Camera& camera = *Game().DialogCamera;
    camera.CullingMask = _oldMask;
    camera.GetTransform()->SetLocalPosition(_oldCamPos);
    camera.Depth = _oldCamDepth;
}

void DialogCameraImpl::SetupDressupCamera(const Handle<Transform>& anchorUI)
{
    GameController& game = Game();
    // This camera setup is separate from the dialog camera and not covered by the check in Game,
    // so it needs its own.
    if (!game.OrthographicCameraSetup)
        throw Error("The dress-up camera is not in this scene");
    game.OrthographicCameraSetup->SetupDressupCamera(anchorUI);
}
