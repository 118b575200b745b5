#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <map>

class Camera;
class SceneObject;
class Transform;

/// The close-up view of one product: an object moved under `Stage` turns slowly in front of `Camera`, which draws
/// only the layer "CloseUp", over the widget tagged "CloseUpFrame" when one is on the screen.
class CloseUpCameraController : public Component {
public:
    static constexpr auto CloseUpLayer = "CloseUp";
    static constexpr auto FrameTag = "CloseUpFrame";

    Handle<Transform> Stage;
    Handle<::Camera> Camera;
    /// Degrees a frame.
    float RotationSpeed = 0.8f;

    bool Enabled() const;
    void SetEnabled(bool on);
    /// Remembers where the object was, the first time, moves it under the stage and starts its turn, unless it turns
    /// already.
    void ShowProduct(const Handle<Transform>& root, Vector3 localPosition, Quaternion localRotation,
                     Vector3 localScale);
    /// Places a shown object anew and starts its turn again, about its centre at the new place.
    void ApplyProductNewSetting(const Handle<Transform>& root, Vector3 localPosition, Quaternion localRotation,
                                Vector3 localScale);
    /// Puts it back where it was.
    void HideProduct(const Handle<Transform>& root);
    int ShownCount() const { return static_cast<int>(_shown.size()); }

protected:
    void OnLateFrame() override;

private:
    struct ProductState {
        Handle<Transform> OldParent;
        Vector3 OldLocalPosition;
        Quaternion OldLocalRotation;
        Vector3 OldLocalScale;
        int OldLayer = 0;
        /// The turn waits a frame after the object is placed, then measures its centre; it turns from then on.
        int FramesBeforeTurn = -1;
        bool IsTurning = false;
        Vector3 TurnCentre;
    };

    void Place(const Handle<Transform>& root, Vector3 localPosition, Quaternion localRotation, Vector3 localScale);
    /// About the vertical through the middle of its meshes; one without meshes stays still.
    static void StartRotation(const Handle<Transform>& root, ProductState& state);
    void Turn();

    void FrameOnScreen();
    /// Where the frame lies on the screen, or nothing while it is hidden or something drawn later covers it.
    static Rect UncoveredArea(const SceneObject& frame);
    void FrameObjects();

    std::map<Transform*, std::pair<Handle<Transform>, ProductState>> _shown;
};
