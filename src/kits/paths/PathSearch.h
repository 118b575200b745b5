#pragma once

#include "kits/paths/GridGraph.h"

#include <span>

/// A shortest way over the nodes, in eight directions and never across the corner of an obstacle.
struct WalkPath {
    /// Why there is no way at all; empty otherwise.
    std::string Error;
    /// False when the target cannot be reached: the path then ends on the nearest node that can.
    bool ReachesTarget = false;
    GraphNode EndNode;
    /// The middles of the nodes from the start's on, and then the target itself if it is reached.
    std::vector<Vector3> Points;

    bool HasError() const { return !Error.empty(); }
};

/// One search that serves any number of targets. A start inside an obstacle counts as the nearest walkable node.
class PathSearch {
public:
    /// A path for each target, in their order. The crowd are the places where followers stand still, whom a path
    /// goes round as it does round the nodes that the graph knows to be taken.
    static std::vector<WalkPath> Run(const GridGraph& graph, Vector3 start, std::span<const Vector3> targets,
                                     std::span<const Vector3> crowd = {});

private:
    explicit PathSearch(const GridGraph& graph);

    void Spread(int start, std::span<const Vector3> targets, std::span<const Vector3> crowd);
    WalkPath PathTo(Vector3 target) const;
    template <class Test> int NearestWhere(Vector3 point, Test accepts) const;

    const GridGraph& _graph;
    std::vector<int> _cost;
    std::vector<int> _previous;
};
