#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "runtime/Signal.h"
#include "world/grid/GridPlacement.h"
#include "world/grid/TileTypeMask.h"

namespace Vessa::Simulation {

class BasicGridSystem;
class GridSystem;
}
class DragGesture;

namespace Vessa::Simulation {

/// Ties a piece to a tile-matrix grid, on the kinds of floor that its mask allows. It moves at once; it writes its
/// footprint, on layer 0, when it is registered and takes it off when it is unregistered. While dragging is allowed, a
/// finger's drag is told through `FingerDragged`, which a template wires to `OnFingerDragged` for the piece to follow.
class BasicGridController : public Component {
public:
    Handle<Vessa::Simulation::GridSystem> GridSystem;
    /// In squares, before it is turned.
    Vector3 Size = Vector3::One;
    int GridLayer = 0;
    int OccupiedType = 0;
    /// A TileTypeMask of the kinds of floor it may stand on.
    int TileTypes = 0;
    bool ClampPosition = true;
    bool FreePlacement = false;
    bool AllowDragging = false;
    Vector3 LastPosition, LastRotation, LastScale;

    /// With the old and the new value.
    Signal<Vector3, Vector3> PositionChanged;
    Signal<Vector3, Vector3> RotationChanged;
    Signal<bool> IsIntersectChanged;
    /// With the main camera's ray through the finger that began the drag.
    Signal<const Ray&> FingerDragged;

    /// The grid, when it is a tile-matrix grid.
    Handle<BasicGridSystem> TileGrid() const;

    Vector3 Position() const { return _idealPosition; }
    void SetPosition(Vector3 value);
    Vector3 Rotation() const { return _idealRotation; }
    void SetRotation(Vector3 value);
    /// The size as it is turned now.
    Vector3 Scale() const { return GetScale(_idealRotation.Y); }
    Vector3 GetScale(float rotateY) const;
    static int GetTurns(float rotateY);

    void Align();
    Vector3 Align(Vector3 targetPosition) const;
    Vector3 Clamp(Vector3 targetPosition) const;
    bool IsIntersect() const { return _isIntersect; }
    void SetIsIntersect(bool value);
    /// Blocked where a square is occupied, or where none of the squares is a floor it may stand on.
    virtual bool CheckIntersect();
    virtual void Register();
    virtual void Unregister();
    /// The grid draws nothing for this piece.
    virtual void ShowOccupied() {}
    virtual void HideOccupied() {}
    void SaveLastTransform();
    void RestoreFromLastTransform();

    /// Only the finger that began the drag moves it.
    void OnFingerDrag(Ptr<DragGesture> gesture);
    /// To the point of the grid's floor under the ray, snapped and kept inside; where the ray misses the floor, it is
    /// snapped where it stands.
    void OnFingerDragged(const Ray& ray);
    bool IsDragging() const { return _drag.IsDragging(); }

protected:
    virtual void ChangePosition(Vector3 value);
    virtual void ChangeRotation(Vector3 value);
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    Vector3 _idealPosition, _idealRotation;
    bool _isIntersect = false;
    GridPlacement::FingerDrag _drag;
};

}
