/*
 * Turns finger gestures and calls such as FlyTo into a camera placed around a target point.
 * Handlers and calls change ideal values for position, distance and angles; OnLateFrame then moves
 * the current values towards them, at once or smoothly, and PlaceCameras computes the cameras'
 * position from the result. An animated FlyTo or ZoomTo switches AllowUserInput off, and
 * UpdatePanning or UpdateZooming switches it on again on arrival. A single instance is kept across
 * scene loads, and the gesture system's touch filter asks it about touches.
 */
#include "world/camera/CameraController.h"

#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "foundation/extensions/VectorExtensions.h"
#include "kits/gestures/GestureSystem.h"
#include "kits/gestures/ScreenRaycaster.h"
#include "kits/widgets/EventSystem.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "world/camera/GestureForwardEvents.h"

#include <algorithm>
#include <cmath>

namespace Vessa::Simulation {
namespace {

Handle<CameraController>& TheInstance()
{
    // Local to the function, so it is constructed at the first call and does not depend on the
    // order in which other files' globals are set up.
    static Handle<CameraController> instance;
    return instance;
}

// The share of the remaining way to cover in this frame. A speed of 6 over 1/60 second gives 0.1;
// over half a second it would give 3, and the clamp to 1 keeps a slow frame from overshooting.
float Fraction(float speed)
{
    return Math::Clamp01(Time::Delta() * speed);
}

// Whether the object handles drags itself, in which case a drag that starts on it must not begin
// as a pan.
bool ForwardsDrag(const Handle<SceneObject>& object)
{
    const auto forward = object ? object->GetComponent<GestureForwardEvents>() : nullptr;
    return forward && forward->onFingerDrag;
}

/// Dragging a selection pans only while the finger is this close to an edge of the screen, as a share of it.
constexpr float EdgeBand = 0.2f;

}

Handle<CameraController> CameraController::Instance()
{
    return TheInstance();
}

Vector3 CameraController::IdealPosition() const
{
    return Target ? Target->Position() : _idealPosition;
}

void CameraController::SetDistance(float distance)
{
    _distance = distance;
    if (!AutoPanningSensitivity)
        return;
    // Sets the world units that one pixel covers at this distance, so that the floor keeps pace
    // with the finger. With a 60 degree view, a distance of 10 and 1080 pixels, the view is about
    // 11.55 units high and a pixel is worth about 0.0107.
    if (const auto camera = Camera::Main(); camera && camera->PixelHeight() > 0)
        PanningSensitivity = FrustumHeight(camera->ShownFieldOfView(), distance) / float(camera->PixelHeight());
}

// While the yaw follows a target, _idealYaw is not read: a target turned by 30 with a TargetAngle
// of 180 gives 210.
float CameraController::IdealYaw() const
{
    if (UseTargetAngle && Target)
        return VantorExtensions::VectorExtensions::AngleWith(Target->Forward(), Vector3::Forward) + TargetAngle;
    return _idealYaw;
}

void CameraController::SetInitialValues()
{
    // The controller stands on the camera that it places, which the plane's turn would tilt: a child of it stands in.
    if (!PanningPlane)
        PanningPlane = SceneObject::Create("PanningPlane", GetTransform())->GetTransform();
    // The plane must exist by now. The current values below are set equal to the ideal ones, so
    // that the first frame does not start with a glide.
    UpdatePanningPlane();
    _idealDistance = Math::Clamp(InitialDistance, MinDistance, MaxDistance);
    SetDistance(_idealDistance);
    SetIdealPitch(InitialPitch);
    Pitch = _idealPitch;
    SetIdealYaw(InitialYaw);
    Yaw = IdealYaw();
    _idealPosition = _targetPosition;
}

void CameraController::FlyTo(Vector3 position, bool animate)
{
    if (!AllowPanning)
        return;
    _idealPosition = position;
    // The flight itself happens in UpdatePanning, which eases towards the ideal position, then
    // hands input back and raises Panned. Without animation the current position jumps there now,
    // held inside the move area.
    if (animate) {
        AllowUserInput = false;
        _isPanning = true;
        SmoothPanning = true;
    } else {
        SmoothPanning = false;
        _targetPosition = ConstrainToMoveArea(position);
    }
}

void CameraController::ZoomTo(float distance, bool animate)
{
    if (animate) {
        _isZooming = true;
        SmoothZooming = true;
        AllowUserInput = false;
        // Remembered before the ideal distance changes, so that RestoreDistance can go back to it.
        // A zoom without animation leaves it as it was.
        LastDistance = _idealDistance;
        SetIdealDistance(distance);
    } else {
        SmoothZooming = false;
        SetIdealDistance(distance);
        SetDistance(distance);
    }
}

void CameraController::RestoreDistance()
{
    // Zero means that no animated zoom has stored a distance yet.
    if (LastDistance != 0)
        SetIdealDistance(LastDistance);
}

void CameraController::UpdatePanningPlane()
{
    const auto camera = Camera::Main();
    // Cancels the camera's tilt: with the camera pitched 50 degrees, a plane that is its child
    // gets -50 and lies level, so that panning moves along the floor.
    if (PanningPlane && camera)
        PanningPlane->SetLocalRotation(Quaternion::Euler(-camera->GetTransform()->LocalEulerAngles().X, 0, 0));
}

// Removes the part of the point that lies along the plane's normal, which leaves its projection on
// the plane through the origin. Without a plane that means setting the height to 0.
Vector3 CameraController::ConstrainToPanningPlane(Vector3 point) const
{
    const Vector3 normal = PanningPlane ? PanningPlane->Up() : Vector3::Up;
    return point - normal * Vector3::Dot(point, normal);
}

Vector3 CameraController::ConstrainToMoveArea(Vector3 point) const
{
    if (!MoveArea || !MoveArea->IsActiveAndEnabled())
        return point;
    const float angle = MoveArea->GetTransform()->Rotation().EulerAngles().Y;
    const Quaternion turn = Quaternion::Euler(0, angle, 0);
    const Bounds bounds = MoveArea->WorldBounds();
    Vector3 turned = turn * point;
    const Vector3 centre = turn * bounds.Center;
    const float k = std::cos(angle * Math::DegToRad);
    // The cosine turns negative for some angles and swaps the two limits, so they are put in order
    // before the clamp.
    const auto clamp = [](float value, float a, float b) { return Math::Clamp(value, std::min(a, b), std::max(a, b)); };
    turned.X = clamp(turned.X, centre.X - bounds.Extents.X * k, centre.X + bounds.Extents.X * k);
    turned.Z = clamp(turned.Z, centre.Z - bounds.Extents.Z * k, centre.Z + bounds.Extents.Z * k);
    // Turns the point back by the same angle. X and Z were limited in the turned frame, and the
    // height passes through unchanged.
    return Quaternion::Euler(0, -angle, 0) * turned;
}

// Takes off or adds a single turn before clamping: 370 becomes 10 and -400 becomes -40, while 800
// becomes 440 and is left to the limits.
float CameraController::ClampAngle(float angle, float min, float max)
{
    if (angle < -360)
        angle += 360;
    if (angle > 360)
        angle -= 360;
    return Math::Clamp(angle, min, max);
}

float CameraController::FrustumHeight(float fieldOfView, float distance)
{
    return 2 * distance * std::tan(fieldOfView * 0.5f * Math::DegToRad);
}

// The inverse of FrustumHeight: the distance at which the view is this high. The angle must not be
// 0, which would divide by zero.
float CameraController::FrustumDistance(float fieldOfView, float height)
{
    return height * 0.5f / std::tan(fieldOfView * 0.5f * Math::DegToRad);
}

// Solves the same relation for the angle, in degrees. The distance must not be 0.
float CameraController::FrustumFOV(float height, float distance)
{
    return 2 * std::atan(height * 0.5f / distance) * 57.29578f;
}

bool CameraController::ShouldProcessTouch(int /*fingerIndex*/, Vector2 position) const
{
    return !Ui::EventSystem::IsOrWasOverUi(position);
}

void CameraController::OnFingerTap(Ptr<TapGesture> gesture)
{
    if (AllowUserInput)
        Tap.Raise(gesture);
}

void CameraController::OnFingerDrag(Ptr<DragGesture> gesture)
{
    if (!AllowUserInput || !AllowPanning)
        return;
    switch (gesture->Phase) {
    case GesturePhase::Started:
        // The gesture itself is kept, and UpdatePanning reads its movement frame by frame, which
        // is why the Updated phase has nothing to do.
        _drag = gesture;
        _isCoasting = false;
        _isPanning = !ForwardsDrag(gesture->StartSelection);
        break;
    case GesturePhase::Updated: break;
    case GesturePhase::Ended:
        _drag = nullptr;
        _isPanning = false;
        // Lets UpdatePanning fade the last speed out instead of stopping dead. The next drag
        // clears it, so a new touch takes hold at once.
        _isCoasting = true;
        break;
    }
}

void CameraController::OnFingerPinch(Ptr<PinchGesture> gesture)
{
    if (!AllowUserInput || !AllowZooming)
        return;
    if (gesture->Phase == GesturePhase::Ended) {
        _isZooming = false;
        return;
    }
    if (gesture->Phase == GesturePhase::Started)
        _isZooming = true;
    else if (_isZooming)
        SetIdealDistance(_idealDistance - GestureSystem::PixelsToCentimetres(gesture->Delta) * ZoomSensitivity);
}

void CameraController::OnFingerTwist(Ptr<TwistGesture> gesture)
{
    if (!AllowUserInput || !AllowYawing)
        return;
    if (gesture->Phase == GesturePhase::Ended) {
        _isYawing = false;
        return;
    }
    if (gesture->Phase == GesturePhase::Started) {
        _isYawing = true;
        return;
    }
    if (!_isYawing)
        return;
    const float amount = GestureSystem::PixelsToCentimetres(gesture->DeltaRotation) * YawSensitivity;
    // With a yaw that follows the target, a change to _idealYaw would have no effect, so the twist
    // goes into the offset from the target.
    if (!Target || !UseTargetAngle)
        SetIdealYaw(IdealYaw() + amount);
    else
        TargetAngle += amount;
}

void CameraController::OnCreate()
{
    // A second controller, such as one that comes with a newly loaded scene, removes itself and
    // leaves the first one, the touch filter and its values untouched.
    if (const auto other = TheInstance(); other && other != this) {
        Destroy(Handle<CameraController>(this));
        return;
    }
    TheInstance() = this;
    GetObject()->SurvivesSceneLoad = true;
    if (!Raycaster)
        Raycaster = GetComponentInChildren<ScreenRaycaster>();
    // Captures nothing and looks the instance up on each call, so it does not hold on to this
    // object. Without a controller touches pass.
    GestureSystem::TouchFilter = [](int fingerIndex, Vector2 position) {
        const auto camera = Instance();
        return !camera || camera->ShouldProcessTouch(fingerIndex, position);
    };
    SetInitialValues();
}

// The speed for a drag near an edge, or nothing while the finger is in the middle. Needs _drag to
// be set, which UpdatePanning checks before it calls.
std::optional<Vector2> CameraController::EdgePanVelocity() const
{
    const auto camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    // The edges of what the panel along the bottom leaves in view.
    const Vector3 point = camera->ScreenToViewportPoint(Vector3::From(_drag->Position));
    // With a panel over the lower 0.4 of the screen, the middle of the rest is 0.7 and the band is
    // 0.12, so heights between 0.52 and 0.88 do not pan.
    const float bottom = _coveredBelow, middle = (1 + bottom) / 2, band = EdgeBand * (1 - bottom);
    if (point.X > EdgeBand && point.X < 1 - EdgeBand && point.Y > bottom + band && point.Y < 1 - band)
        return std::nullopt;
    // Speed grows with the distance from the middle. The vertical share is clamped because a
    // finger over the panel lies outside the visible part: at 0.2 in that example it would be
    // -0.83 and becomes -0.5. The minus signs match UpdatePanning, which subtracts the move, so
    // the view goes towards the edge.
    return Vector2{(point.X - 0.5f) * -EdgePanningSensitivity,
                   std::clamp((point.Y - middle) / (1 - bottom), -0.5f, 0.5f) * -EdgePanningSensitivity};
}

void CameraController::UpdatePanning()
{
    Vector2 velocity;
    // Nothing selected, or a drag that began as a pan: the view follows the finger. Otherwise the
    // drag belongs to the selection, and the view moves only near an edge.
    if (_drag && (!Selection || _isPanning)) {
        velocity = _drag->DeltaMove * PanningSensitivity;
        _isPanning = true;
        _isEdgePanning = false;
    } else if (_drag && _drag->CurrentSelection) {
        // A selection dragged over something in the boutique, near an edge.
        _isEdgePanning = false;
        if (const auto edge = EdgePanVelocity()) {
            velocity = *edge;
            _isPanning = false;
            _isEdgePanning = true;
        }
    }
    // After the release the speed moves part of the way to the new one in each frame: with a
    // fraction of 0.1 and a new speed of 0, a speed of 1 goes to 0.9 and then 0.81.
    if (_isCoasting)
        velocity = _panVelocity + (velocity - _panVelocity) * Fraction(_drag ? DragAcceleration : DragDeceleration);
    _panVelocity = velocity;

    const Vector3 right = PanningPlane ? PanningPlane->Right() : Vector3::Right;
    const Vector3 forward = PanningPlane ? PanningPlane->Forward() : Vector3::Forward;
    // A camera looking level, or nearly so, would pan by a division by nothing.
    float sine = std::sin(Pitch * Math::DegToRad);
    if (std::abs(sine) < 0.05f)
        sine = std::copysign(0.05f, sine);
    // A vertical drag covers more floor the flatter the camera looks: at a pitch of 30 degrees the
    // sine is 0.5 and the forward move doubles. The limit of 0.05 caps the factor at 20 and keeps
    // the sign of the sine.
    Vector3 move = right * velocity.X + forward * (velocity.Y / sine);
    if (InvertPanningDirections)
        move = -move;
    // Starts from the target's place if there is one, so the pan is an offset from it in each
    // frame and does not add up.
    _idealPosition = ConstrainToMoveArea(IdealPosition() - move);

    if (SmoothPanning && SmoothPanningSpeed > 0) {
        _targetPosition =
            ConstrainToMoveArea(Vector3::Lerp(_targetPosition, _idealPosition, Fraction(SmoothPanningSpeed)));
        // The easing nears its goal without quite reaching it, so 0.01 units, compared here as a
        // square, counts as arrived. This is where an animated FlyTo ends and input returns.
        if ((_targetPosition - _idealPosition).SqrMagnitude() < 0.0001f) {
            _isPanning = false;
            SmoothPanning = false;
            AllowUserInput = true;
            Panned.Raise();
        }
    } else {
        _targetPosition = ConstrainToMoveArea(_idealPosition);
    }
    if (_isPanning)
        Panning.Raise(move);
}

void CameraController::UpdateZooming()
{
    if (SmoothZooming && SmoothZoomingSpeed > 0) {
        SetDistance(Math::Lerp(_distance, _idealDistance, Fraction(SmoothZoomingSpeed)));
        // Close enough ends the glide. From the next frame the distance is set directly, until
        // something switches SmoothZooming on again.
        if (std::abs(_distance - _idealDistance) < 0.01f) {
            _isZooming = false;
            SmoothZooming = false;
            AllowUserInput = true;
            Zoomed.Raise();
        }
    } else {
        SetDistance(_idealDistance);
    }
    if (_isZooming)
        Zooming.Raise(_idealDistance);
}

void CameraController::UpdateAngles()
{
    if (AllowYawing) {
        const float ideal = IdealYaw();
        // LerpAngle takes the shorter way round, so going from 350 to 10 turns by 20 degrees and
        // not by 340.
        Yaw = SmoothYawing && SmoothYawingSpeed > 0 ? Math::LerpAngle(Yaw, ideal, Fraction(SmoothYawingSpeed)) : ideal;
        if (_isYawing)
            Yawing.Raise(ideal);
    }
    if (AllowPitching) {
        UpdatePanningPlane();
        Pitch = SmoothPitching && SmoothPitchingSpeed > 0
                    ? Math::LerpAngle(Pitch, _idealPitch, Fraction(SmoothPitchingSpeed))
                    : _idealPitch;
        if (_isPitching)
            Pitching.Raise(_idealPitch);
    }
}

void CameraController::PlaceCameras()
{
    auto& state = _calculated;
    state.currentTargetPosition = _targetPosition;
    state.lookAtPosition = _targetPosition + TargetOffset;
    state.desiredDistance = _distance;
    state.desiredRotation = Quaternion::Euler(Pitch, Yaw, 0);
    state.desiredDirection = state.desiredRotation * Vector3::Back;
    state.hasCollisionHit = false;
    if (CollisionLayerMask != 0)
        if (const auto hit =
                Physics::Raycast({state.lookAtPosition, state.desiredDirection}, _idealDistance, CollisionLayerMask)) {
            state.hasCollisionHit = true;
            state.collisionHit = *hit;
            state.hitDistance = hit->Distance - 0.1f;
            state.desiredDistance = std::min(state.desiredDistance, state.hitDistance);
        }
    // Lowered in its own axes by half of what the panel covers, the camera shows the target in the middle of the rest.
    if (_covered != _coveredBelow) {
        _covered += (_coveredBelow - _covered) * Fraction(SmoothPanningSpeed);
        // Snapped to the goal once close, so that the comparison above turns false and the message
        // is logged once for each change.
        if (std::abs(_covered - _coveredBelow) < 0.001f) {
            _covered = _coveredBelow;
            if (_covered > 0)
                Log::Info("The boutique's camera frames the floor above a panel over {:.0f}% of the screen",
                          _covered * 100);
            else
                Log::Info("The boutique's camera frames the floor on the whole screen");
        }
    }
    const auto main = Cameras.empty() ? Handle<Camera>() : Cameras.front();
    // The height of the view at the target. An orthographic camera has it fixed at twice its size
    // whatever the distance; without a camera a 60 degree view is assumed.
    const float height = !main                ? FrustumHeight(60, state.desiredDistance)
                         : main->Orthographic ? 2 * main->OrthographicSize
                                              : FrustumHeight(main->ShownFieldOfView(), state.desiredDistance);
    // With 0.4 covered and a view 10 units high the camera goes down by 2, which shows the target
    // at 0.7 of the screen height, the same middle that EdgePanVelocity uses.
    const Vector3 framing{0, -_covered / 2 * height, 0};
    state.cameraPosition = state.lookAtPosition + state.desiredDirection * state.desiredDistance;
    state.desiredPosition = state.cameraPosition + state.desiredRotation * (PanningOffset + framing);
    for (const auto& camera : Cameras)
        if (camera) {
            camera->GetTransform()->SetPosition(state.desiredPosition);
            camera->GetTransform()->SetRotation(state.desiredRotation);
        }
}

// PlaceCameras comes last because it reads the position, distance and angles that the steps before
// it settle. Panning runs before the angles and so uses the pitch of the previous frame.
void CameraController::OnLateFrame()
{
    if (AllowPanning)
        UpdatePanning();
    // A frame of the drag in which the finger did not move is still part of it.
    if (_drag && (_isPanning || _isEdgePanning))
        Graphics::HoldMotion();
    if (AllowZooming)
        UpdateZooming();
    UpdateAngles();
    PlaceCameras();
}

}

DESCRIBE(Vessa::Simulation::CameraController)
{
    Base<Component>();
    // Target, TargetAngle and UseTargetAngle are not in this list, nor is LastDistance.
    FIELDS(Cameras, Raycaster, MoveArea, CollisionLayerMask, AllowUserInput, AllowPanning, InvertPanningDirections,
           PanningPlane, PanningSensitivity, AutoPanningSensitivity, EdgePanningSensitivity, SmoothPanning,
           SmoothPanningSpeed, DragAcceleration, DragDeceleration, AllowZooming, InitialDistance, MinDistance,
           MaxDistance, ZoomSensitivity, SmoothZooming, SmoothZoomingSpeed, AllowYawing, ClampYawAngle, InitialYaw,
           MinYaw, MaxYaw, YawSensitivity, SmoothYawing, SmoothYawingSpeed, AllowPitching, ClampPitchAngle,
           InitialPitch, MinPitch, MaxPitch, SmoothPitching, SmoothPitchingSpeed, TargetOffset, PanningOffset);
    METHODS(OnFingerTap, OnFingerDrag, OnFingerPinch, OnFingerTwist);
}
