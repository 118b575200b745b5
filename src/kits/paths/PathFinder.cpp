#include "kits/paths/PathFinder.h"

#include "kits/paths/PathFollower.h"

#include "engine/scene/Frame.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace {

struct PendingRequest {
    Vector3 Start;
    std::vector<PathTarget> Targets;
};

// The requests are not the finder's own, so that none is lost when the finder goes.
std::vector<PendingRequest> requests;
std::vector<PathFinder*> enabledFinders;
std::vector<Vector3> standing;
int version = 0;

std::vector<WalkPath> Search(const PendingRequest& request, std::span<const Vector3> crowd)
{
    const Handle<PathFinder> finder = PathFinder::Active();
    if (!finder)
        return {request.Targets.size(), WalkPath{.Error = "There is no graph"}};
    std::vector<Vector3> positions;
    for (const PathTarget& target : request.Targets)
        positions.push_back(target.Position);
    return PathSearch::Run(finder->Graph(), request.Start, positions, crowd);
}

void AnswerRequests()
{
    if (const Handle<PathFinder> finder = PathFinder::Active())
        finder->Flush();
    const std::vector<PendingRequest> pending = std::exchange(requests, {});
    // Who stands now is the same for every search of this frame. The start's own node costs nothing more, so those
    // who stand and ask are not held back by themselves.
    const std::vector<Vector3> crowd = pending.empty() ? std::vector<Vector3>() : PathFollower::StandingPlaces(nullptr);
    for (const PendingRequest& request : pending) {
        const std::vector<WalkPath> paths = Search(request, crowd);
        for (size_t index = 0; index < paths.size(); ++index)
            Boundary("the answer to a path request", [&] { request.Targets[index].Answer(paths[index]); });
    }
}

const FrameHook answer(FramePhase::Begin, &AnswerRequests);
const FrameHook forget(FramePhase::Shutdown, [] {
    requests.clear();
    standing.clear();
});

}

Handle<PathFinder> PathFinder::Active()
{
    return enabledFinders.empty() ? nullptr : enabledFinders.back();
}
int PathFinder::Version()
{
    return version;
}

GraphNode PathFinder::NearestNode(Vector3 point)
{
    const Handle<PathFinder> finder = Active();
    return finder && finder->_graph.NodeCount() > 0 ? finder->_graph.NodeAt(finder->_graph.NearestIndex(point))
                                                    : GraphNode();
}

void PathFinder::Request(Vector3 start, std::vector<PathTarget> targets)
{
    requests.push_back({start, std::move(targets)});
}

// Paths already taken stay as they are; only the next ones go round.
void PathFinder::AddStanding(Vector3 point)
{
    standing.push_back(point);
    if (const Handle<PathFinder> finder = Active())
        finder->_graph.SetStanding(standing);
}

void PathFinder::RemoveStanding(Vector3 point)
{
    if (const auto found = std::ranges::find(standing, point); found != standing.end())
        standing.erase(found);
    if (const Handle<PathFinder> finder = Active())
        finder->_graph.SetStanding(standing);
}

void PathFinder::Scan()
{
    _graph.Scan(*this);
    _graph.SetStanding(standing);
    _scannedOnlyByEnabling = false;
    ++version;
}

void PathFinder::Flush()
{
    for (const GraphUpdate& update : std::exchange(_updates, {})) {
        _graph.Apply(update);
        _scannedOnlyByEnabling = false;
        ++version;
    }
}

void PathFinder::OnEnable()
{
    enabledFinders.push_back(this);
    Scan();
    _scannedOnlyByEnabling = true;
}

// Obstacles later in the same template were not enabled yet when this was.
void PathFinder::OnFirstFrame()
{
    if (_scannedOnlyByEnabling)
        Scan();
}

void PathFinder::OnDisable()
{
    std::erase(enabledFinders, this);
    if (const Handle<PathFinder> finder = Active())
        finder->_graph.SetStanding(standing);
    ++version;
}

DESCRIBE(PathFinder)
{
    Base<Component>();
    FIELDS(Center, NodeSize, Width, Depth, ObstacleMask);
}
