#pragma once

#include "engine/scene/Component.h"
#include "kits/paths/PathSearch.h"

struct PathTarget {
    Vector3 Position;
    std::function<void(const WalkPath&)> Answer;
};

/// Holds the graph of a floor. The one enabled last is the active one, and answers all requests.
class PathFinder : public Component, public GridGraph::Layout {
public:
    /// Empty when none is enabled.
    static Handle<PathFinder> Active();
    /// Differs after any change to the active graph, or of it.
    static int Version();
    /// Walkable or not. Without a graph it is an unwalkable node at the origin.
    static GraphNode NearestNode(Vector3 point);
    /// Answers every target exactly once, from one search, at the start of the next frame, on the graph that is
    /// active then; without one, with an error.
    static void Request(Vector3 start, std::vector<PathTarget> targets);
    /// Where a character stands, or is about to: paths of the others go round it where they can. Each point added is
    /// removed once, by whoever added it.
    static void AddStanding(Vector3 point);
    static void RemoveStanding(Vector3 point);

    const GridGraph& Graph() const { return _graph; }
    /// Lays the graph out anew and reads all colliders. Enabling does so too.
    void Scan();
    /// Applied at the next Flush, and at the latest before the next requests are answered.
    void QueueUpdate(const GraphUpdate& update) { _updates.push_back(update); }
    void Flush();

private:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

    GridGraph _graph;
    std::vector<GraphUpdate> _updates;
    bool _scannedOnlyByEnabling = false;
};
