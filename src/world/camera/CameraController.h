#pragma once

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "runtime/Signal.h"

#include <optional>

class BoxCollider;
class Camera;
class DragGesture;
class PinchGesture;
class ScreenRaycaster;
class TapGesture;
class TwistGesture;

namespace Vessa::Simulation {

/// Where the cameras were placed in the last frame, and how that was found.
struct CalculatedState {
    Vector3 currentTargetPosition;
    /// The target with `TargetOffset`.
    Vector3 lookAtPosition;
    /// The distance, shortened in front of an obstacle.
    float desiredDistance = 0;
    Quaternion desiredRotation;
    /// From the look-at point towards the camera.
    Vector3 desiredDirection;
    bool hasCollisionHit = false;
    RaycastHit collisionHit;
    /// The obstacle's distance less 0.1.
    float hitDistance = 0;
    Vector3 cameraPosition;
    /// With `PanningOffset`, in the camera's own axes.
    Vector3 desiredPosition;
};

/// The boutique's orbit camera: it looks at a point on the floor from a distance, a yaw and a pitch. Gestures and
/// callers set the ideal values; late in each frame the present ones follow, smoothly or at once.
class CameraController : public Component {
public:
    /// Empty in a scene that has none.
    static Handle<CameraController> Instance();

    /// These are placed every frame.
    std::vector<Handle<Camera>> Cameras;
    Handle<ScreenRaycaster> Raycaster;
    /// Confines the target position.
    Handle<BoxCollider> MoveArea;
    /// What pushes the camera in front of it.
    LayerMask CollisionLayerMask;
    /// Animated flights and zooms take it away until they arrive.
    bool AllowUserInput = true;
    /// The object being edited: dragging it pans only near the screen's edges.
    Handle<SceneObject> Selection;
    /// Followed in place of the ideal position; with `UseTargetAngle`, its heading too.
    Handle<Transform> Target;
    bool UseTargetAngle = false;
    float TargetAngle = 0;
    Vector3 TargetOffset;
    /// In the camera's own axes.
    Vector3 PanningOffset;

    bool AllowPanning = true;
    /// Its right and forward axes are the directions of a pan; `UpdatePanningPlane` keeps it level.
    Handle<Transform> PanningPlane;
    bool InvertPanningDirections = false;
    /// World units to a pixel; `AutoPanningSensitivity` keeps the floor under the finger.
    float PanningSensitivity = 5;
    bool AutoPanningSensitivity = false;
    float EdgePanningSensitivity = 5;
    bool SmoothPanning = false;
    float SmoothPanningSpeed = 12;
    /// How fast the pan follows the finger while it drags, and dies away after.
    float DragAcceleration = 40;
    float DragDeceleration = 15;

    bool AllowZooming = true;
    float InitialDistance = 10;
    float MinDistance = 5;
    float MaxDistance = 30;
    float LastDistance = 0;
    /// Distance to a centimetre of pinch.
    float ZoomSensitivity = 5;
    bool SmoothZooming = false;
    float SmoothZoomingSpeed = 5;

    bool AllowYawing = true;
    bool ClampYawAngle = false;
    float Yaw = 0;
    float InitialYaw = 45;
    float MinYaw = -75;
    float MaxYaw = 75;
    float YawSensitivity = 45;
    bool SmoothYawing = true;
    float SmoothYawingSpeed = 10;

    bool AllowPitching = true;
    bool ClampPitchAngle = true;
    float Pitch = 0;
    float InitialPitch = 45;
    float MinPitch = 20;
    float MaxPitch = 80;
    bool SmoothPitching = true;
    float SmoothPitchingSpeed = 10;

    /// Each frame of a movement: by how much, or to which ideal value.
    Signal<Vector3> Panning;
    Signal<float> Zooming;
    Signal<float> Yawing;
    Signal<float> Pitching;
    /// When an animated flight or zoom arrives.
    Signal<> Panned;
    Signal<> Zoomed;
    /// Every tap in the boutique, on furniture too.
    Signal<const Ptr<TapGesture>&> Tap;

    Vector3 TargetPosition() const { return _targetPosition; }
    void SetTargetPosition(Vector3 position) { _targetPosition = ConstrainToMoveArea(position); }
    Vector3 IdealPosition() const;
    void SetIdealPosition(Vector3 position) { _idealPosition = position; }
    float Distance() const { return _distance; }
    void SetDistance(float distance);
    float IdealDistance() const { return _idealDistance; }
    void SetIdealDistance(float distance) { _idealDistance = Math::Clamp(distance, MinDistance, MaxDistance); }
    float IdealYaw() const;
    void SetIdealYaw(float yaw) { _idealYaw = ClampYawAngle ? ClampAngle(yaw, MinYaw, MaxYaw) : yaw; }
    float IdealPitch() const { return _idealPitch; }
    void SetIdealPitch(float pitch) { _idealPitch = ClampPitchAngle ? ClampAngle(pitch, MinPitch, MaxPitch) : pitch; }
    bool IsDragging() const { return _drag != nullptr; }
    bool IsPanning() const { return _isPanning; }
    /// A selection dragged near the screen's edges pans the camera towards them.
    bool IsEdgePanning() const { return _isEdgePanning; }
    bool IsZooming() const { return _isZooming; }
    bool IsYawing() const { return _isYawing; }
    /// No gesture tilts the camera: a caller that does raises `Pitching` while it says so here.
    bool IsPitching() const { return _isPitching; }
    const Vessa::Simulation::CalculatedState& CalculatedState() const { return _calculated; }
    void SetPitching(bool pitching) { _isPitching = pitching; }

    void SetInitialValues();
    /// Turns the panning plane back by the main camera's tilt, so that it lies level under the camera's heading.
    void UpdatePanningPlane();
    /// These two do nothing while panning is not allowed.
    void FlyTo(Vector3 position, bool animate);
    void TeleportTo(Vector3 position) { FlyTo(position, false); }
    void ZoomTo(float distance, bool animate);
    /// The distance that `RestoreDistance` comes back to; an animated zoom keeps the one it leaves.
    void SetLastDistance(float distance) { LastDistance = distance; }
    /// To the distance before the last animated zoom.
    void RestoreDistance();
    Vector3 ConstrainToMoveArea(Vector3 point) const;
    /// The point projected onto the plane through the origin across the panning plane's up direction.
    Vector3 ConstrainToPanningPlane(Vector3 point) const;
    /// The share of the screen's height that a panel covers along the bottom, 0 for none. The floor is framed above
    /// it: the target shows in the middle of what the panel leaves, and a piece dragged towards the panel or over it
    /// pans as at the screen's edge. The view glides there.
    void SetCoveredBelow(float share) { _coveredBelow = Math::Clamp(share, 0.0f, 0.8f); }
    float CoveredBelow() const { return _coveredBelow; }

    static float ClampAngle(float angle, float min, float max);
    static float FrustumHeight(float fieldOfView, float distance);
    static float FrustumDistance(float fieldOfView, float height);
    static float FrustumFOV(float height, float distance);

    void OnFingerTap(Ptr<TapGesture> gesture);
    void OnFingerDrag(Ptr<DragGesture> gesture);
    void OnFingerPinch(Ptr<PinchGesture> gesture);
    void OnFingerTwist(Ptr<TwistGesture> gesture);
    /// Whether a touch that comes down there is for the boutique's gestures: not one on the interface, so that a touch
    /// on a widget never moves the camera. The gestures ask it of every touch while this camera lives.
    virtual bool ShouldProcessTouch(int fingerIndex, Vector2 position) const;

protected:
    void OnCreate() override;

private:
    void OnLateFrame() override;
    /// How a selection dragged to the edge of the view pans, or nothing while it is clear of the edges.
    std::optional<Vector2> EdgePanVelocity() const;
    void UpdatePanning();
    void UpdateZooming();
    void UpdateAngles();
    void PlaceCameras();

    Vector3 _targetPosition;
    Vector3 _idealPosition;
    float _distance = 0;
    float _idealDistance = 0;
    float _idealYaw = 0;
    float _idealPitch = 0;
    Ptr<DragGesture> _drag;
    Vector2 _panVelocity;
    float _coveredBelow = 0;
    /// Follows `_coveredBelow`.
    float _covered = 0;
    bool _isCoasting = false;
    bool _isPanning = false;
    bool _isEdgePanning = false;
    bool _isPitching = false;
    Vessa::Simulation::CalculatedState _calculated;
    bool _isZooming = false;
    bool _isYawing = false;
};

}
