#include "world/grid/BaseGridController.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "kits/tween/Tweens.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BaseGridSystem.h"

namespace {

constexpr float MoveDuration = 0.25f;
/// Positions inside the grid keep this far from its edges.
constexpr float EdgeMargin = 0.1f;

bool Near(Vector3 a, Vector3 b)
{
    return (a - b).SqrMagnitude() < 0.00001f * 0.00001f;
}

}

void BaseGridController::SetPosition(Vector3 position)
{
    if (Near(position, _position))
        return;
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
    GetTransform()->SetPosition(_position);
    GetTransform()->SetEulerAngles(_rotation);
}

void BaseGridController::SaveLastTransform()
{
    _lastPosition = _position;
    _lastRotation = _rotation;
}

void BaseGridController::RestoreFromLastTransform()
{
    // The turn first: a piece turning back keeps the middle of its footprint, which moves its pivot; the saved place
    // then has the last word.
    SetRotation(_lastRotation);
    SetPosition(_lastPosition);
}

int BaseGridController::GetTurns(float rotateY)
{
    return RoundToEven(rotateY / 90);
}

Vector3 BaseGridController::GetScale(float rotateY) const
{
    return GetTurns(rotateY) % 2 != 0 ? Vector3{Size.Z, Size.Y, Size.X} : Size;
}

Vector3 BaseGridController::Align(Vector3 position) const
{
    return GridSystem && !FreePlacement ? GridSystem->Align(position, Scale()) : position;
}

Vector3 BaseGridController::Clamp(Vector3 position) const
{
    if (!ClampPosition || !GridSystem)
        return position;
    const Vector3 size = GridSystem->Size;
    return {Math::Clamp(position.X, EdgeMargin, size.X - EdgeMargin), position.Y,
            Math::Clamp(position.Z, EdgeMargin, size.Z - EdgeMargin)};
}

bool BaseGridController::CheckIntersect()
{
    if (!GridSystem)
        return _isIntersect;
    const bool intersects = GridSystem->IsOccupied(_position, Scale(), GridLayer);
    if (intersects != _isIntersect) {
        _isIntersect = intersects;
        if (IsEnabled())
            IsIntersectChanged.Raise(intersects);
    }
    return intersects;
}

void BaseGridController::Register()
{
    SaveLastTransform();
    Align();
    if (GridSystem)
        GridSystem->AddOccupied(_position, Scale(), GridLayer, OccupiedType);
}

void BaseGridController::Unregister()
{
    Align();
    if (GridSystem)
        GridSystem->SubtractOccupied(_position, Scale(), GridLayer, OccupiedType);
}

void BaseGridController::OnFingerDrag(Ptr<DragGesture> gesture)
{
    if (!IsEnabled() || !gesture)
        return;
    switch (gesture->Phase) {
    case GesturePhase::Started: _draggingFinger = gesture->Fingers.empty() ? nullptr : gesture->Fingers.front(); break;
    case GesturePhase::Updated: {
        const auto camera = Camera::Main();
        if (!AllowDragging || !_draggingFinger || gesture->Fingers.empty() ||
            gesture->Fingers.front() != _draggingFinger || !camera)
            break;
        _isDragging = true;
        FingerDragged.Raise(camera->ScreenPointToRay(_draggingFinger->Position));
        break;
    }
    case GesturePhase::Ended: _isDragging = false; break;
    }
}

void BaseGridController::OnFingerDragged(const Ray& ray)
{
    Vector3 target = _position;
    if (GridSystem)
        if (const auto hit = Physics::Raycast(ray, 1000, LayerMask::Of(GridSystem->GetObject()->Layer()))) {
            target.X = hit->Point.X;
            target.Z = hit->Point.Z;
        }
    SetPosition(Align(Clamp(target)));
    CheckIntersect();
}

void BaseGridController::OnEnable()
{
    if (!GridSystem)
        GridSystem = BaseGridSystem::Instance();
}

void BaseGridController::OnDisable()
{
    _isDragging = false;
}

DESCRIBE(BaseGridController)
{
    Base<Component>();
    FIELDS(GridSystem, Size, GridLayer, AllowDragging, ClampPosition, FreePlacement, OccupiedType);
    METHODS(OnFingerDrag, OnFingerDragged);
}
