#pragma once

#include "engine/math/Bounds.h"
#include "engine/scene/Layers.h"

#include <cstdint>
#include <span>
#include <vector>

/// A position in thousandths of a unit.
struct NodePosition {
    int X = 0;
    int Y = 0;
    int Z = 0;

    /// Halves round to even.
    static NodePosition From(Vector3 point);
    bool operator==(const NodePosition&) const = default;
};

/// A node as it was when it was asked for.
struct GraphNode {
    NodePosition Position;
    bool IsWalkable = false;
};

/// A change to the nodes whose middles lie in a box, seen from above.
struct GraphUpdate {
    Bounds Area;
    bool RereadColliders = true;
    /// Set after the re-reading; none leaves it.
    std::optional<bool> Walkable;
};

/// Square nodes on a level floor. Changes of the layout count from the next Scan.
class GridGraph {
public:
    struct Layout {
        Vector3 Center;
        float NodeSize = 1;
        int Width = 0;
        int Depth = 0;
        /// Colliders on these layers, triggers too, block the nodes on which they stand. What stays under a tenth of
        /// a unit, such as the floor, does not.
        LayerMask ObstacleMask = LayerMask::Of(Layers::Default);
    };

    void Scan(const Layout& layout);
    void Apply(const GraphUpdate& update);

    int Width() const { return _layout.Width; }
    int Depth() const { return _layout.Depth; }
    float NodeSize() const { return _layout.NodeSize; }
    int NodeCount() const { return static_cast<int>(_walkable.size()); }

    /// Nodes are numbered z * Width + x. These need a graph with nodes; a point beyond the edge has the edge's node.
    int NearestIndex(Vector3 point) const;
    Vector3 PositionOf(int index) const;
    bool IsWalkable(int index) const { return _walkable[index]; }
    GraphNode NodeAt(int index) const { return {NodePosition::From(PositionOf(index)), IsWalkable(index)}; }
    /// Someone stands on the nodes of these points, or is on the way to: paths go round them where they can. A scan
    /// forgets them.
    void SetStanding(std::span<const Vector3> points);
    bool IsStanding(int index) const { return !_standing.empty() && _standing[index]; }
    /// Whether someone of this radius can walk straight from one point to the other, past nobody standing but on the
    /// nodes of the two points; with `pastStanding`, past walls and furniture only.
    bool IsClear(Vector3 from, Vector3 to, float radius, bool pastStanding = false) const;

private:
    Vector3 Corner() const;
    void ReadColliders(const Bounds& area);
    template <class Visit> void ForEachIn(const Bounds& area, Visit visit) const;

    Layout _layout;
    std::vector<uint8_t> _walkable;
    std::vector<uint8_t> _standing;
};
