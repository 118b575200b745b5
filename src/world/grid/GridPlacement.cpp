/*
 * Works out a piece's footprint from its angle, and a place on the grid's floor from a finger's
 * ray. FingerDrag remembers the leading finger between phases and yields the ray, FloorUnder takes
 * a ray to the floor, and KeepInside holds a position within the edges.
 */
#include "world/grid/GridPlacement.h"

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "kits/gestures/Gesture.h"
#include "runtime/Numbers.h"
#include "world/grid/GridSystem.h"

namespace Vessa::Simulation::GridPlacement {

namespace {

/// Positions inside the grid keep this far from its edges.
constexpr float EdgeMargin = 0.1f;

}

int Turns(float rotateY)
{
    // 45 degrees is 0.5 and gives 0, 135 is 1.5 and gives 2, and 270 gives 3.
    return RoundToEven(rotateY / 90);
}

Vector3 TurnedSize(Vector3 size, float rotateY)
{
    // Compared with 0 and not with 1, since -90 degrees gives -1 and -1 % 2 is -1 in C++.
    return Turns(rotateY) % 2 != 0 ? Vector3{size.Z, size.Y, size.X} : size;
}

Vector3 KeepInside(const GridSystem& grid, Vector3 position)
{
    return {Math::Clamp(position.X, EdgeMargin, grid.Size.X - EdgeMargin), position.Y,
            Math::Clamp(position.Z, EdgeMargin, grid.Size.Z - EdgeMargin)};
}

Vector3 FloorUnder(const GridSystem& grid, const Ray& ray, Vector3 from)
{
    if (const auto hit = Physics::Raycast(ray, 1000, LayerMask::Of(grid.GetObject()->Layer()))) {
        from.X = hit->Point.X;
        from.Z = hit->Point.Z;
    }
    return from;
}

std::optional<Ray> FingerDrag::Follow(const DragGesture& gesture, bool allowDragging)
{
    switch (gesture.Phase) {
    case GesturePhase::Started: _finger = gesture.Fingers.empty() ? nullptr : gesture.Fingers.front(); break;
    case GesturePhase::Updated: {
        const auto camera = Camera::Main();
        if (!allowDragging || !_finger || gesture.Fingers.empty() || gesture.Fingers.front() != _finger || !camera)
            break;
        // Set here and not on Started, so a touch that ends without an update never counts as a
        // drag.
        _isDragging = true;
        return camera->ScreenPointToRay(_finger->Position);
    }
    case GesturePhase::Ended: _isDragging = false; break;
    }
    return std::nullopt;
}

}
