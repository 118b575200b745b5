#pragma once

#include "engine/math/Ray.h"
#include "engine/scene/Component.h"
#include "kits/tween/Tween.h"
#include "runtime/Signal.h"
#include "world/grid/GridPlacement.h"

class BaseGridSystem;
class DragGesture;

/// Ties a piece to the grid. `Position` and `Rotation` are where it belongs; its object glides there.
/// The owner writes the footprint, from the signals.
class BaseGridController : public Component {
public:
    Handle<BaseGridSystem> GridSystem;
    /// In squares, before it is turned.
    Vector3 Size = Vector3::One;
    int GridLayer = 0;
    bool AllowDragging = false;
    bool ClampPosition = true;
    /// Stands where it is put, between the squares too.
    bool FreePlacement = false;
    /// The weight that `Register` adds to the squares of the footprint, on `GridLayer`.
    int OccupiedType = 0;
    /// The place to return to, with the turned size it had there.
    Vector3 LastPosition, LastRotation, LastScale;

    /// Raised after the change, with the old value and the new.
    Signal<Vector3, Vector3> PositionChanged;
    Signal<Vector3, Vector3> RotationChanged;
    Signal<bool> IsIntersectChanged;
    /// With the camera's ray through the finger.
    Signal<const Ray&> FingerDragged;

    Vector3 Position() const { return _position; }
    void SetPosition(Vector3 position);
    Vector3 Rotation() const { return _rotation; }
    void SetRotation(Vector3 angles);
    /// At once and without signals, as the place to return to.
    void Place(Vector3 position, Vector3 angles);
    void CompleteTween();
    void SaveLastTransform();
    void RestoreFromLastTransform();

    /// The size as it is turned now.
    Vector3 Scale() const { return GetScale(_rotation.Y); }
    Vector3 GetScale(float rotateY) const;
    static int GetTurns(float rotateY);
    /// Snaps and keeps inside where it stands.
    void Align() { SetPosition(Align(Clamp(_position))); }
    Vector3 Align(Vector3 position) const;
    Vector3 Clamp(Vector3 position) const;
    bool IsIntersect() const { return _isIntersect; }
    /// Without a grid, the flag stays as it was.
    bool CheckIntersect();
    /// Saves the place to return to, snaps, and counts the footprint in. Whoever changes the weight, the layer, the
    /// size or the turn in between unregisters first, or the counts drift.
    void Register();
    void Unregister();

    /// Only the finger that began the drag moves it.
    void OnFingerDrag(Ptr<DragGesture> gesture);
    /// To the point of the grid's floor under the ray, snapped and kept inside; where the ray misses the floor, it is
    /// snapped where it stands.
    void OnFingerDragged(const Ray& ray);
    bool IsDragging() const { return _drag.IsDragging(); }

protected:
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _position, _rotation;
    bool _isIntersect = false;
    Vessa::Simulation::GridPlacement::FingerDrag _drag;
    Tween _move;
};
