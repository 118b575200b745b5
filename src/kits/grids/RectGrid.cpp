/*
 * Converts between the world and a grid of boxes, snaps points to that grid and draws its lines.
 * WorldToGrid and GridToWorld undo each other, and the snapping and the lines work in grid
 * coordinates, where a box is 1 wide whatever the Spacing. Align and LinePoints go back to the
 * world at the end, while NearestBoxCentre and NearestCrossing do not.
 */
#include "kits/grids/RectGrid.h"

#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "runtime/reflection/Describe.h"

namespace {

Vector3 Rounded(Vector3 vector)
{
    return {std::nearbyint(vector.X), std::nearbyint(vector.Y), std::nearbyint(vector.Z)};
}

constexpr Vector3 Half = Vector3::One / 2;

}

Vector3 RectGrid::WorldToGrid(Vector3 point) const
{
    const Vector3 local = GetTransform()->InverseTransformDirection(point - GetTransform()->Position());
    return {local.X / Spacing.X, local.Y / Spacing.Y, local.Z / Spacing.Z};
}

Vector3 RectGrid::GridToWorld(Vector3 coordinates) const
{
    return GetTransform()->Position() + GetTransform()->TransformDirection(Vector3::Scale(coordinates, Spacing));
}

Vector3 RectGrid::NearestBoxCentre(Vector3 point) const
{
    // Middles lie at halves, so the point is shifted by a half to round among whole numbers: 2.3
    // becomes 1.8, then 2, then 2.5.
    return Rounded(WorldToGrid(point) - Half) + Half;
}
Vector3 RectGrid::NearestCrossing(Vector3 point) const
{
    return Rounded(WorldToGrid(point));
}

Vector3 RectGrid::Align(Vector3 position, Vector3 size, AxisFlags ignoreAxis) const
{
    Vector3 aligned = WorldToGrid(position);
    const Vector3 crossing = NearestCrossing(position);
    const Vector3 centre = NearestBoxCentre(position);
    // An ignored axis keeps its unrounded coordinate. The size counts in boxes: 2 leaves a
    // remainder of 0 and takes the crossing, 3 leaves 1 and takes the centre.
    for (int axis = 0; axis < 3; ++axis)
        if (!ignoreAxis[axis])
            aligned[axis] = std::fmod(size[axis] / Spacing[axis], 2.0f) <= 0.5f ? crossing[axis] : centre[axis];
    return GridToWorld(aligned);
}

std::vector<Vector3> RectGrid::LinePoints(Vector3 from, Vector3 to) const
{
    std::vector<Vector3> points;
    for (int along = 0; along < 3; ++along) {
        // A range that is flat on an axis has no lines along it: from (0, 0, 0) to (2, 0, 1) there
        // are 2 lines along X and 3 along Z, so 10 points.
        if (to[along] <= from[along])
            continue;
        const int first = (along + 1) % 3;
        const int second = (along + 2) % 3;
        Vector3 end;
        for (end[first] = std::ceil(from[first]); end[first] <= to[first]; ++end[first]) {
            for (end[second] = std::ceil(from[second]); end[second] <= to[second]; ++end[second]) {
                for (const float limit : {from[along], to[along]}) {
                    end[along] = limit;
                    points.push_back(GridToWorld(end));
                }
            }
        }
    }
    return points;
}

Handle<SceneObject> RectGrid::CreateLines(std::string name, std::vector<Vector3> points, Color color,
                                          const Handle<Material>& material, float pixelWidth)
{
    const Handle<SceneObject> object = SceneObject::Create(std::move(name));
    LineRenderer& lines = *object->AddComponent<LineRenderer>();
    lines.Points = std::move(points);
    lines.Separate = lines.WidthInPixels = true;
    lines.Width = pixelWidth;
    lines.Tint = color;
    if (material)
        lines.SetSharedMaterial(material);
    return object;
}

DESCRIBE(RectGrid)
{
    Base<Component>();
    FIELDS(Spacing, RenderFrom, RenderTo);
}
