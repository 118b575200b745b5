/*
 * Divides a level floor into square nodes and records which are blocked by colliders and on which
 * someone stands. Scan must come first, as it sets the layout and the size of the walkable list
 * that the rest rely on. Updates and collider readings pick their nodes through ForEachIn, and
 * IsClear uses it to test a straight way.
 */
#include "kits/paths/GridGraph.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "runtime/Numbers.h"

namespace {

/// The box that must be free above a node. It is narrower than the node, so that a neighbour that only touches it
/// does not block it.
constexpr float ProbeShare = 0.8f;
constexpr float ProbeBottom = 0.1f;
// Also how far above or below the floor SetStanding still accepts a point.
constexpr float ProbeTop = 2;

}

NodePosition NodePosition::From(Vector3 point)
{
    return {RoundToEven(point.X * 1000), RoundToEven(point.Y * 1000), RoundToEven(point.Z * 1000)};
}

// Visits the nodes whose middles lie in the area, edges included, whatever its height. With the
// corner at 0 and nodes of size 1, an area from 1.2 to 3.5 becomes 0.7 to 3, which gives nodes 1
// to 3.
template <class Visit> void GridGraph::ForEachIn(const Bounds& area, Visit visit) const
{
    const Vector3 firstMiddle = Corner() + Vector3::One * NodeSize() / 2;
    const Vector3 low = (area.Min() - firstMiddle) / NodeSize();
    const Vector3 high = (area.Max() - firstMiddle) / NodeSize();
    for (int z = std::max(0, RoundUp(low.Z)); z <= std::min(Depth() - 1, RoundDown(high.Z)); ++z)
        for (int x = std::max(0, RoundUp(low.X)); x <= std::min(Width() - 1, RoundDown(high.X)); ++x)
            visit(z * Width() + x);
}

void GridGraph::Scan(const Layout& layout)
{
    if (layout.Width < 0 || layout.Depth < 0 || !(layout.NodeSize > 0))
        throw ArgumentError("A graph cannot have {} x {} nodes of size {}", layout.Width, layout.Depth,
                            layout.NodeSize);
    _layout = layout;
    _walkable.assign(static_cast<size_t>(Width()) * Depth(), true);
    _standing.clear();
    ReadColliders(Bounds(layout.Center, (layout.Center - Corner()) * 2));
}

void GridGraph::Apply(const GraphUpdate& update)
{
    if (update.RereadColliders)
        ReadColliders(update.Area);
    // Comes last so that it overrides the colliders, but only until the next reading of the same
    // nodes.
    if (update.Walkable)
        ForEachIn(update.Area, [&](int index) { _walkable[index] = *update.Walkable; });
}

int GridGraph::NearestIndex(Vector3 point) const
{
    const Vector3 cell = (point - Corner()) / NodeSize();
    return Math::Clamp(RoundDown(cell.Z), 0, Depth() - 1) * Width() + Math::Clamp(RoundDown(cell.X), 0, Width() - 1);
}

Vector3 GridGraph::PositionOf(int index) const
{
    return Corner() + Vector3{float(index % Width()) + 0.5f, 0, float(index / Width()) + 0.5f} * NodeSize();
}

void GridGraph::SetStanding(std::span<const Vector3> points)
{
    _standing.assign(points.empty() ? 0 : _walkable.size(), false);
    const Bounds floor(_layout.Center, (_layout.Center - Corner()) * 2 + Vector3::Up * 2 * ProbeTop);
    // NearestIndex would move a point off the floor to an edge node, so such points are dropped
    // first.
    for (const Vector3 point : points)
        if (!_walkable.empty() && floor.Contains(point))
            _standing[NearestIndex(point)] = true;
}

bool GridGraph::IsClear(Vector3 from, Vector3 to, float radius, bool pastStanding) const
{
    const Vector3 way = (to - from).WithY(0);
    const float reach = NodeSize() / 2 + radius;
    Bounds near = Bounds::FromMinMax(Vector3::Min(from, to), Vector3::Max(from, to));
    near.Expand(reach * 2);
    bool isClear = true;
    const int first = NearestIndex(from), last = NearestIndex(to);
    // Within that box, a node's widened square meets the way exactly when it meets its line.
    ForEachIn(near, [&](int index) {
        // Compares the node's distance from the line with the widened square's extent across it,
        // both multiplied by the length of the way. With a way of 4 along X and a reach of 0.8, a
        // node 1 to the side gives 4 > 3.2 and is clear.
        if (isClear && (!IsWalkable(index) || (!pastStanding && IsStanding(index) && index != first && index != last)))
            isClear = std::abs(Vector3::Cross(way, (PositionOf(index) - from).WithY(0)).Y) >
                      reach * (std::abs(way.X) + std::abs(way.Z));
    });
    return isClear;
}

Vector3 GridGraph::Corner() const
{
    return _layout.Center - Vector3{float(Width()), 0, float(Depth())} * NodeSize() / 2;
}

void GridGraph::ReadColliders(const Bounds& area)
{
    const Vector3 probeSize{NodeSize() * ProbeShare, ProbeTop - ProbeBottom, NodeSize() * ProbeShare};
    // Collected from all colliders, not just a changed one, so a node stays blocked while anything
    // else still stands on it. Only the nodes in the area are written at the end.
    std::vector<bool> blocked(_walkable.size());
    for (const Collider* collider : Collider::AllActive()) {
        if (!_layout.ObstacleMask.Contains(collider->GetObject()->Layer()))
            continue;
        Bounds near = collider->WorldBounds();
        // A node's middle can lie outside the bounds while its probe still reaches in.
        near.Expand(NodeSize());
        ForEachIn(near, [&](int index) {
            if (collider->Overlaps({PositionOf(index) + Vector3::Up * (ProbeBottom + ProbeTop) / 2, probeSize},
                                   Quaternion::Identity))
                blocked[index] = true;
        });
    }
    ForEachIn(area, [&](int index) { _walkable[index] = !blocked[index]; });
}
