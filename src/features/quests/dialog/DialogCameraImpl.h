#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Layers.h"
#include "runtime/Handle.h"
#include "runtime/Ptr.h"

class Transform;

namespace Korrin::Services {
class DialogCharacter;
}

/// The dress-up's camera operations over the dialog camera rather than the dress-up rig: one dialog character of the
/// given id, stood where the dress-up stands its figure, framed whole or close up, and the bracket round a picture of
/// it. The dress-up screen frames its own figure through `DressupCameraImpl`; this is for a screen that shows the
/// character through the dialog camera.
///
/// It needs the game controller with its dialog camera and character service, and throws without them.
class DialogCameraImpl : public Object {
public:
    /// Hides the boutique's characters, turns the dialog camera on and makes the character. `OnClose` undoes it.
    explicit DialogCameraImpl(int characterId);

    const Ptr<Korrin::Services::DialogCharacter>& GetDialogCharacter() const { return _dialogCharacter; }
    void TurnOnCamera();
    void TurnOffCamera();
    void AvatarZoomToFace();
    void AvatarResetZoom();
    /// Removes the character, then turns the camera off; the other operations then do nothing.
    void OnClose();
    /// Takes the camera to the picture's place, with only the dialog's layer and the screens in sight, and stands the
    /// character in front of it; `RestoreAfterSnapshot` puts both back.
    void PrepareSnapshot();
    void RestoreAfterSnapshot();
    /// The dress-up rig's own set-up, beside the widget that the figure stands over.
    void SetupDressupCamera(const Handle<Transform>& anchorUI);

    static constexpr Vector3 FacePosition{-0.37f, -1.4f, 1.33f};
    static constexpr Vector3 FaceAngles{-5.9f, -10, 0};
    static constexpr Vector3 WholePosition{-1, -0.94f, 3.3f};
    static constexpr Vector3 WholeAngles{0, -10, 0};
    static constexpr Vector3 SnapshotCameraPosition{0, 10, -3.15f};
    static constexpr float SnapshotCameraDepth = 3;
    static constexpr Vector3 SnapshotPosition{0, -0.715f, 2.85f};
    static constexpr Vector3 SnapshotScale{0.9f, 0.9f, 1};

private:
    /// The character's, or none once it has gone.
    Handle<Transform> Figure() const;
    void Place(Vector3 position, Vector3 angles) const;

    Ptr<Korrin::Services::DialogCharacter> _dialogCharacter;
    LayerMask _oldMask = Layers::Everything;
    Vector3 _oldCamPos;
    float _oldCamDepth = 0;
    Vector3 _oldCharPos;
    Vector3 _oldCharScale{1, 1, 1};
    Quaternion _oldRotation;
};
