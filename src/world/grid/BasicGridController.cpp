#include "world/grid/BasicGridController.h"

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/gestures/Gesture.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BasicGridSystem.h"

namespace Vessa::Simulation {

namespace {

constexpr float EdgeMargin = 0.1f;

bool Same(Vector3 a, Vector3 b)
{
    return (a - b).SqrMagnitude() < 1e-10f;
}

}

Handle<BasicGridSystem> BasicGridController::TileGrid() const
{
    return GridSystem.As<BasicGridSystem>();
}

void BasicGridController::SetPosition(Vector3 value)
{
    if (Same(value, _idealPosition))
        return;
    const Vector3 old = std::exchange(_idealPosition, value);
    ChangePosition(value);
    if (IsEnabled())
        PositionChanged.Raise(old, value);
}

void BasicGridController::SetRotation(Vector3 value)
{
    if (Same(value, _idealRotation))
        return;
    const Vector3 old = std::exchange(_idealRotation, value);
    ChangeRotation(value);
    if (IsEnabled())
        RotationChanged.Raise(old, value);
}

void BasicGridController::ChangePosition(Vector3 value)
{
    GetTransform()->SetPosition(value);
}

void BasicGridController::ChangeRotation(Vector3 value)
{
    GetTransform()->SetEulerAngles(value);
}

int BasicGridController::GetTurns(float rotateY)
{
    return RoundToEven(rotateY / 90);
}

Vector3 BasicGridController::GetScale(float rotateY) const
{
    return GetTurns(rotateY) % 2 != 0 ? Vector3{Size.Z, Size.Y, Size.X} : Size;
}

void BasicGridController::Align()
{
    SetPosition(Align(Clamp(Position())));
}

Vector3 BasicGridController::Align(Vector3 targetPosition) const
{
    return GridSystem && !FreePlacement ? GridSystem->Align(targetPosition, Scale()) : targetPosition;
}

Vector3 BasicGridController::Clamp(Vector3 targetPosition) const
{
    if (!GridSystem || !ClampPosition)
        return targetPosition;
    const Vector3 size = GridSystem->Size;
    return {Math::Clamp(targetPosition.X, EdgeMargin, size.X - EdgeMargin), targetPosition.Y,
            Math::Clamp(targetPosition.Z, EdgeMargin, size.Z - EdgeMargin)};
}

void BasicGridController::SetIsIntersect(bool value)
{
    if (value == _isIntersect)
        return;
    _isIntersect = value;
    if (IsEnabled())
        IsIntersectChanged.Raise(value);
}

bool BasicGridController::CheckIntersect()
{
    if (const auto grid = TileGrid()) {
        const bool occupied = grid->IsOccupied(Position(), Scale(), GridLayer);
        SetIsIntersect(!grid->CanOccupy(Position(), Scale(), TileTypes) || occupied);
    } else if (GridSystem) {
        SetIsIntersect(GridSystem->IsOccupied(Position(), Scale(), GridLayer));
    }
    return _isIntersect;
}

void BasicGridController::Register()
{
    SaveLastTransform();
    Align();
    if (GridSystem)
        GridSystem->SetOccupied(Position(), Scale(), true, OccupiedType);
}

void BasicGridController::Unregister()
{
    Align();
    if (GridSystem)
        GridSystem->SetOccupied(Position(), Scale(), false, OccupiedType);
}

void BasicGridController::SaveLastTransform()
{
    LastScale = Scale();
    LastPosition = Position();
    LastRotation = Rotation();
}

void BasicGridController::RestoreFromLastTransform()
{
    SetRotation(LastRotation);
    SetPosition(LastPosition);
}

void BasicGridController::OnFingerDrag(Ptr<DragGesture> gesture)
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

void BasicGridController::OnFingerDragged(const Ray& ray)
{
    Vector3 target = Position();
    if (GridSystem) {
        const int layer = GridSystem->GetObject()->Layer();
        if (const auto hit = Physics::Raycast(ray, 1000, LayerMask::Of(layer))) {
            target.X = hit->Point.X;
            target.Z = hit->Point.Z;
        }
    }
    SetPosition(Align(Clamp(target)));
    CheckIntersect();
}

void BasicGridController::OnEnable()
{
    if (!GridSystem)
        GridSystem = Vessa::Simulation::GridSystem::Instance();
}

void BasicGridController::OnDisable()
{
    _isDragging = false;
}

void BasicGridController::OnFirstFrame()
{
    _idealPosition = GetTransform()->Position();
    _idealRotation = GetTransform()->EulerAngles();
    Align();
    SaveLastTransform();
}

}

DESCRIBE(Vessa::Simulation::BasicGridController)
{
    Base<Component>();
    FIELDS(GridSystem, Size, GridLayer, OccupiedType, TileTypes, ClampPosition, FreePlacement, AllowDragging);
    METHODS(OnFingerDrag, OnFingerDragged);
    Mark(TemplateEvents().Add("FingerDragged", &Type::FingerDragged));
}
