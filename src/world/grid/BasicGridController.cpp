/*
 * Holds a piece's intended position and rotation apart from its transform, and works out snapping,
 * clamping and footprints from those. SetPosition and SetRotation store the value, move the piece
 * through an overridable step and then signal the change. A drag becomes a ray, the ray a point on
 * the floor, and that point is clamped, snapped and set before the overlap is tested. Register and
 * Unregister write and clear the footprint at the pose held at that moment.
 */
#include "world/grid/BasicGridController.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateEvents.h"
#include "kits/gestures/Gesture.h"
#include "runtime/reflection/Describe.h"
#include "world/grid/BasicGridSystem.h"

namespace Vessa::Simulation {

namespace {

bool Same(Vector3 a, Vector3 b)
{
    // The limit is on the squared length, so points closer than 0.00001 units count as the same.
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
    // Stored before the move and the signal, so overrides and listeners that ask for Position()
    // get the new value. A disabled piece still moves but signals nothing.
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
    return GridPlacement::Turns(rotateY);
}

Vector3 BasicGridController::GetScale(float rotateY) const
{
    return GridPlacement::TurnedSize(Size, rotateY);
}

void BasicGridController::Align()
{
    // Clamped first and snapped second. The snap uses the size as turned now, so a new rotation
    // has to be set before this call.
    SetPosition(Align(Clamp(Position())));
}

Vector3 BasicGridController::Align(Vector3 targetPosition) const
{
    return GridSystem && !FreePlacement ? GridSystem->Align(targetPosition, Scale()) : targetPosition;
}

Vector3 BasicGridController::Clamp(Vector3 targetPosition) const
{
    return GridSystem && ClampPosition ? GridPlacement::KeepInside(*GridSystem, targetPosition) : targetPosition;
}

void BasicGridController::SetIsIntersect(bool value)
{
    if (value == _isIntersect)
        return;
    _isIntersect = value;
    if (IsEnabled())
        IsIntersectChanged.Raise(value);
}

// Tests the squares on `GridLayer` and stores the result, which signals only a change. A grid
// without tile matrices has no kinds of floor to test, and with no grid at all the last result
// stands.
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
    // Saved before snapping, so RestoreFromLastTransform goes back to the pose that the piece had
    // on entry.
    SaveLastTransform();
    Align();
    if (GridSystem)
        GridSystem->SetOccupied(Position(), Scale(), true, OccupiedType);
}

// Clears the squares under the present pose, not those remembered from Register. Call it before
// the piece is moved or turned, or its old squares stay occupied.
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
    if (const auto ray = _drag.Follow(*gesture, AllowDragging))
        FingerDragged.Raise(*ray);
}

void BasicGridController::OnFingerDragged(const Ray& ray)
{
    const Vector3 target = GridSystem ? GridPlacement::FloorUnder(*GridSystem, ray, Position()) : Position();
    SetPosition(Align(Clamp(target)));
    // Must follow the move, since it reads the new position.
    CheckIntersect();
}

void BasicGridController::OnEnable()
{
    // A grid that is already set is kept. The type is written in full because the member of the
    // same name hides it.
    if (!GridSystem)
        GridSystem = Vessa::Simulation::GridSystem::Instance();
}

void BasicGridController::OnDisable()
{
    _drag.Stop();
}

void BasicGridController::OnFirstFrame()
{
    // Taken straight from the transform, without the setters, so adopting the starting pose
    // signals nothing; the snap after it may. Here the saved pose is the snapped one.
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
