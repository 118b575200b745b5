#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "runtime/Ptr.h"

#include <optional>

class DragGesture;
struct Finger;

namespace Vessa::Simulation {

class GridSystem;

/// What every piece on a grid shares, whichever controller ties it there: its footprint as it is turned, the room
/// inside the grid's edges, and the drag that only the finger that began it leads.
namespace GridPlacement {

/// Quarter turns, to the nearest; a half goes to the even one.
int Turns(float rotateY);
/// An odd number of quarter turns swaps the width and the depth.
Vector3 TurnedSize(Vector3 size, float rotateY);
/// Inside the grid, a tenth of a square from its edges; the height stays.
Vector3 KeepInside(const GridSystem& grid, Vector3 position);
/// The point of the grid's floor under the ray, at the height of `from`: only what stands on the layer of the grid's
/// own object counts as its floor. Where the ray misses it, `from` itself.
Vector3 FloorUnder(const GridSystem& grid, const Ray& ray, Vector3 from);

/// Follows a drag of a piece: only the finger that began the drag leads it, and only while dragging is allowed.
class FingerDrag {
public:
    /// The main camera's ray through the leading finger when this phase of the gesture moves the piece; nothing
    /// when it only begins or ends the drag, when dragging is not allowed, or when another finger leads.
    std::optional<Ray> Follow(const DragGesture& gesture, bool allowDragging);
    bool IsDragging() const { return _isDragging; }
    void Stop() { _isDragging = false; }

private:
    Ptr<Finger> _finger;
    bool _isDragging = false;
};

}

}
