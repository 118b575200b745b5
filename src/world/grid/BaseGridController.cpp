/*
 * Keeps a piece's logical position and rotation apart from its object, which tweens towards them.
 * OnFingerDrag turns a gesture into a ray and only raises it as a signal; OnFingerDragged turns
 * such a ray into a clamped, snapped position and tests it for overlap. Register and Unregister
 * count the footprint in and out at the logical position, so a glide under way does not affect the
 * grid.
 */
#include "world/grid/BaseGridController.h"

#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "kits/tween/Tweens.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BaseGridSystem.h"

namespace GridPlacement = Vessa::Simulation::GridPlacement;

namespace {

constexpr float MoveDuration = 0.25f;

bool Near(Vector3 a, Vector3 b)
{
    // Squared lengths are compared, which spares the root, so the limit is squared too.
    return (a - b).SqrMagnitude() < 0.00001f * 0.00001f;
}

}

void BaseGridController::SetPosition(Vector3 position)
{
    if (Near(position, _position))
        return;
    // Stored before the signal is raised, so listeners that read the position get the new one
    // while the object is still gliding.
    const Vector3 old = std::exchange(_position, position);
    // Only the move starts again: a turn under way goes on to its end.
    _move.Kill();
    _move = Tweens::Move(GetTransform(), position, MoveDuration);
    if (IsEnabled())
        PositionChanged.Raise(old, position);
}

void BaseGridController::SetRotation(Vector3 angles)
{
    if (Near(angles, _rotation))
        return;
    const Vector3 old = _rotation;
    _rotation = angles;
    Tweens::Rotate(GetTransform(), angles, MoveDuration);
    if (IsEnabled())
        RotationChanged.Raise(old, angles);
}

void BaseGridController::Place(Vector3 position, Vector3 angles)
{
    // A glide left running would carry the object away from the place set below.
    Tweens::Kill(TweenId(GetTransform()));
    _position = position;
    _rotation = angles;
    GetTransform()->SetPosition(position);
    GetTransform()->SetEulerAngles(angles);
    SaveLastTransform();
}

void BaseGridController::CompleteTween()
{
    Tweens::Complete(TweenId(GetTransform()), false);
    // Written outright as well, so the object ends exactly on the logical place even when no tween
    // was running.
    GetTransform()->SetPosition(_position);
    GetTransform()->SetEulerAngles(_rotation);
}

void BaseGridController::SaveLastTransform()
{
    LastScale = Scale();
    LastPosition = _position;
    LastRotation = _rotation;
}

void BaseGridController::RestoreFromLastTransform()
{
    // The turn first: a piece turning back keeps the middle of its footprint, which moves its pivot; the saved place
    // then has the last word.
    SetRotation(LastRotation);
    SetPosition(LastPosition);
}

int BaseGridController::GetTurns(float rotateY)
{
    return GridPlacement::Turns(rotateY);
}

Vector3 BaseGridController::GetScale(float rotateY) const
{
    return GridPlacement::TurnedSize(Size, rotateY);
}

Vector3 BaseGridController::Align(Vector3 position) const
{
    return GridSystem && !FreePlacement ? GridSystem->Align(position, Scale()) : position;
}

Vector3 BaseGridController::Clamp(Vector3 position) const
{
    return ClampPosition && GridSystem ? GridPlacement::KeepInside(*GridSystem, position) : position;
}

bool BaseGridController::CheckIntersect()
{
    if (!GridSystem)
        return _isIntersect;
    const bool intersects = GridSystem->IsOccupied(_position, Scale(), GridLayer);
    if (intersects != _isIntersect) {
        // The flag is kept up to date even while disabled; only the signal is held back.
        _isIntersect = intersects;
        if (IsEnabled())
            IsIntersectChanged.Raise(intersects);
    }
    return intersects;
}

void BaseGridController::Register()
{
    // Saved before snapping, so a restore goes back to the place as it was given; OnFirstFrame
    // snaps first and saves the result.
    SaveLastTransform();
    Align();
    if (GridSystem)
        GridSystem->AddOccupied(_position, Scale(), GridLayer, OccupiedType);
}

void BaseGridController::Unregister()
{
    // Snaps as Register does, so that the weight is taken from the squares it was added to.
    Align();
    if (GridSystem)
        GridSystem->SubtractOccupied(_position, Scale(), GridLayer, OccupiedType);
}

void BaseGridController::OnFingerDrag(Ptr<DragGesture> gesture)
{
    if (!IsEnabled() || !gesture)
        return;
    if (const auto ray = _drag.Follow(*gesture, AllowDragging))
        FingerDragged.Raise(*ray);
}

void BaseGridController::OnFingerDragged(const Ray& ray)
{
    const Vector3 target = GridSystem ? GridPlacement::FloorUnder(*GridSystem, ray, _position) : _position;
    SetPosition(Align(Clamp(target)));
    // The test reads the new logical position, so it need not wait for the glide.
    CheckIntersect();
}

void BaseGridController::OnFirstFrame()
{
    Align();
    SaveLastTransform();
}

void BaseGridController::OnEnable()
{
    // A grid that is already assigned is kept.
    if (!GridSystem)
        GridSystem = BaseGridSystem::Instance();
}

void BaseGridController::OnDisable()
{
    _drag.Stop();
}

DESCRIBE(BaseGridController)
{
    Base<Component>();
    FIELDS(GridSystem, Size, GridLayer, AllowDragging, ClampPosition, FreePlacement, OccupiedType);
    METHODS(OnFingerDrag, OnFingerDragged);
}
