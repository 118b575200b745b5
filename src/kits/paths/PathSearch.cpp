/*
 * Finds ways over the grid by one spread from the start in order of cost, as in Dijkstra's
 * algorithm, which serves all the targets together. Spread notes for the nodes it reaches the
 * least cost and the node before; PathTo then follows those links back from the end. Spread must
 * run first, since PathTo takes a node without a cost for one that cannot be reached.
 */
#include "kits/paths/PathSearch.h"

#include <algorithm>
#include <climits>
#include <queue>
#include <tuple>

namespace {

constexpr int Unreached = INT_MAX;
constexpr int None = -1;
constexpr int StraightCost = 10'000;
// A diagonal step costs about the square root of two times a straight one, in whole numbers, so
// that sums carry no rounding.
constexpr int DiagonalCost = 14'142;
/// Walking through someone who stands costs as much as a detour of three nodes.
constexpr int StandingCost = 3 * StraightCost;
constexpr std::pair<int, int> Steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}

PathSearch::PathSearch(const GridGraph& graph)
    : _graph(graph), _cost(graph.NodeCount(), Unreached), _previous(graph.NodeCount(), None)
{
}

// Looks in growing squares about the point, until no farther square can hold a nearer node.
template <class Test> int PathSearch::NearestWhere(Vector3 point, Test accepts) const
{
    const int own = _graph.NearestIndex(point);
    if (accepts(own))
        return own;
    const int width = _graph.Width(), ownX = own % width, ownZ = own / width;
    int nearest = None;
    float least = std::numeric_limits<float>::infinity();
    // No node of this ring is nearer than ring - 0.5 nodes. After a find 1.4 nodes away in ring 1,
    // ring 2 can start no nearer than 1.5, so the search ends.
    for (int ring = 1; ring < std::max(width, _graph.Depth()) && (float(ring) - 0.5f) * _graph.NodeSize() < least;
         ++ring) {
        for (int z = std::max(0, ownZ - ring); z <= std::min(_graph.Depth() - 1, ownZ + ring); ++z) {
            // Only the square's rim is walked: its first and last rows whole, the rows between at
            // their two ends. In ring 2 the stride there is 4.
            for (int x = ownX - ring; x <= ownX + ring; x += std::abs(z - ownZ) == ring ? 1 : 2 * ring) {
                if (x < 0 || x >= width || !accepts(z * width + x))
                    continue;
                if (const float distance = (_graph.PositionOf(z * width + x) - point).WithY(0).Magnitude();
                    distance < least)
                    std::tie(nearest, least) = std::pair(z * width + x, distance);
            }
        }
    }
    return nearest;
}

std::vector<WalkPath> PathSearch::Run(const GridGraph& graph, Vector3 start, std::span<const Vector3> targets,
                                      std::span<const Vector3> crowd)
{
    PathSearch search(graph);
    const int first =
        graph.NodeCount() > 0 ? search.NearestWhere(start, [&](int index) { return graph.IsWalkable(index); }) : None;
    if (first == None)
        return {targets.size(), WalkPath{.Error = "There is no walkable node"}};

    search.Spread(first, targets, crowd);
    std::vector<WalkPath> paths;
    paths.reserve(targets.size());
    for (const Vector3 target : targets)
        paths.push_back(search.PathTo(target));
    return paths;
}

void PathSearch::Spread(int start, std::span<const Vector3> targets, std::span<const Vector3> crowd)
{
    std::vector<int> wanted(_cost.size());
    for (const Vector3 target : targets)
        ++wanted[_graph.NearestIndex(target)];
    std::vector<uint8_t> crowded(crowd.empty() ? 0 : _cost.size());
    for (const Vector3 place : crowd)
        crowded[_graph.NearestIndex(place)] = 1;

    const int width = _graph.Width();
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.emplace(_cost[start] = 0, start);
    // Targets that share a node are settled together. One that cannot be reached is never settled,
    // so the spread then covers everything reachable, from which PathTo picks the nearest node.
    for (size_t unsettled = targets.size(); unsettled > 0 && !open.empty();) {
        const auto [cost, node] = open.top();
        open.pop();
        // A node that became cheaper was queued again, and its older entry is dropped here.
        if (cost > _cost[node])
            continue;
        unsettled -= wanted[node];
        const int x = node % width, z = node / width;
        for (const auto& [dx, dz] : Steps) {
            if (x + dx < 0 || x + dx >= width || z + dz < 0 || z + dz >= _graph.Depth())
                continue;
            const int next = node + dz * width + dx;
            // Straight through one taken node costs 50,000 over two steps, round it by two
            // diagonals 28,284. A target's own node carries no surcharge, so going to somebody
            // costs nothing extra.
            const int nextCost =
                cost + (dx != 0 && dz != 0 ? DiagonalCost : StraightCost) +
                ((_graph.IsStanding(next) || (!crowded.empty() && crowded[next])) && wanted[next] == 0 ? StandingCost
                                                                                                       : 0);
            // For a diagonal step the last two tests are the nodes on either side of it, so no
            // corner is cut. For a straight one they repeat the next node and the current one.
            if (nextCost < _cost[next] && _graph.IsWalkable(next) && _graph.IsWalkable(node + dx) &&
                _graph.IsWalkable(node + dz * width)) {
                _previous[next] = node;
                open.emplace(_cost[next] = nextCost, next);
            }
        }
    }
}

WalkPath PathSearch::PathTo(Vector3 target) const
{
    const int end = NearestWhere(target, [this](int index) { return _cost[index] != Unreached; });
    if (end == None)
        return {.Error = "The target is nowhere"};
    WalkPath path{.ReachesTarget = end == _graph.NearestIndex(target), .EndNode = _graph.NodeAt(end)};
    // A step costs at least StraightCost, so the quotient is never below the number of steps; the
    // 2 is for the start node and the target itself.
    path.Points.reserve(_cost[end] / StraightCost + 2);
    // The exact target goes in first because the points are gathered from the end and turned round
    // below. It is left out where it would repeat the node's middle.
    if (path.ReachesTarget && target.WithY(0) != _graph.PositionOf(end).WithY(0))
        path.Points.push_back(target.WithY(_graph.PositionOf(end).Y));
    for (int node = end; node != None; node = _previous[node])
        path.Points.push_back(_graph.PositionOf(node));
    std::ranges::reverse(path.Points);
    return path;
}
