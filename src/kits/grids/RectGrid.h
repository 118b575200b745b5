#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <array>

class Material;

/// An endless grid of boxes, with its origin and orientation from its object; the object's scale plays no part.
/// Lines lie at whole grid coordinates. Halves round to even, so a point on a line belongs to the even box.
class RectGrid : public Component {
public:
    using AxisFlags = std::array<bool, 3>;

    Vector3 Spacing = Vector3::One;
    /// The part that is in use, in grid coordinates.
    Vector3 RenderFrom;
    Vector3 RenderTo;

    Vector3 WorldToGrid(Vector3 point) const;
    Vector3 GridToWorld(Vector3 coordinates) const;
    /// The grid coordinates of the middle of the box that holds a world point.
    Vector3 NearestBoxCentre(Vector3 point) const;
    /// The grid coordinates of the nearest crossing of lines.
    Vector3 NearestCrossing(Vector3 point) const;
    /// Where a thing of this size lies on the grid: even sizes centre on lines, odd ones on boxes.
    Vector3 Align(Vector3 position, Vector3 size, AxisFlags ignoreAxis = {}) const;

    /// The ends, in pairs and in the world, of the lines within a range of grid coordinates.
    std::vector<Vector3> LinePoints(Vector3 from, Vector3 to) const;
    /// Puts pairs of points on a new object of their own, which is shown and hidden by activating it.
    static Handle<SceneObject> CreateLines(std::string name, std::vector<Vector3> points, Color color,
                                           const Handle<Material>& material, float pixelWidth);
};
