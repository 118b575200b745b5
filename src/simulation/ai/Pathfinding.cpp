/*
 * Answers which spots can be walked to, and runs such searches in groups, one group at a time.
 * SpotFinder sorts out hopeless spots in its constructor, sends the rest to PathFinder as one
 * request, and counts each spot as settled until OnComplete fires. PathfindingTaskExecutor makes
 * one finder for each task; Run starts a group's finders, the last to complete calls Finish, and
 * Finish reports and runs the next group.
 */
#include "simulation/ai/Pathfinding.h"

#include "kits/paths/PathFinder.h"
#include "runtime/Log.h"

namespace {

constexpr int Reach = 400;

bool Near(NodePosition node, Vector3 point)
{
    const NodePosition p = NodePosition::From(point);
    return std::abs(node.X - p.X) <= Reach && std::abs(node.Z - p.Z) <= Reach;
}

}

bool SpotFinder::IsCandidate(Vector3 position)
{
    if (position.X < 0 || position.Z < 0)
        return false;
    const GraphNode node = PathFinder::NearestNode(position);
    return node.IsWalkable && Near(node.Position, position);
}

SpotFinder::SpotFinder(Vector3 start, size_t spotCount, Position position)
    : _start(start), _spotCount(spotCount), _position(std::move(position))
{
    // Refused spots count as completed at once, so _completed plus the targets still unanswered
    // equals _spotCount. With 5 spots and 2 refused it starts at 2, and three answers finish the
    // search.
    for (size_t index = 0; index < _spotCount; ++index) {
        const std::optional<Vector3> place = _position(index);
        if (place && IsCandidate(*place))
            _targets.push_back(index);
        else
            ++_completed;
    }
}

void SpotFinder::StartSearch()
{
    if (std::exchange(_started, true)) {
        Log::Error("StartSearch called more than once");
        return;
    }
    if (_targets.empty()) {
        _completed = _spotCount;
        Settle();
        return;
    }
    std::vector<PathTarget> targets;
    for (const size_t index : _targets)
        targets.push_back({*_position(index), Weak(this, [this, index](const WalkPath& path) {
                               // The place is asked for again, because the spot may have moved or
                               // gone since the search began. A throw here must not skip the count
                               // below, or the finder would never be done.
                               try {
                                   const std::optional<Vector3> place = _position(index);
                                   if (!path.HasError() && place && path.EndNode.IsWalkable &&
                                       Near(path.EndNode.Position, *place))
                                       _validSpots.push_back(index);
                               } catch (const std::exception& error) {
                                   Log::Error("A spot could not be judged: {}", error.what());
                               }
                               ++_completed;
                               Settle();
                           })});
    PathFinder::Request(_start, std::move(targets));
}

void SpotFinder::Settle()
{
    if (!IsDone())
        return;
    // The callback may let go of the last reference to this finder, so one is held until it
    // returns. Taking OnComplete out before the call makes it fire once.
    const Ptr<SpotFinder> keep = Self(this);
    if (auto complete = std::exchange(OnComplete, nullptr))
        complete(*this);
}

void PathfindingTaskExecutor::EnqueueTask(Ptr<Object> requester, std::vector<Task> tasks, OnComplete onComplete)
{
    const auto group = New<Group>();
    group->Requester = std::move(requester);
    group->Tasks = std::move(tasks);
    group->Report = std::move(onComplete);
    for (const Task& task : group->Tasks) {
        // The finder's function owns a copy of the handles, so it does not depend on where the
        // task is stored.
        const std::vector<Handle<Transform>> destinations = task.Destinations;
        group->Finders.push_back(
            New<SpotFinder>(task.Origin, destinations.size(), [destinations](size_t index) -> std::optional<Vector3> {
                const Handle<Transform>& spot = destinations.at(index);
                if (!spot)
                    return std::nullopt;
                return spot->Position();
            }));
    }
    if (_running)
        _queue.push_back(group);
    else
        Run(group);
}

void PathfindingTaskExecutor::Run(Ptr<Group> group)
{
    _running = true;
    _current = group;
    // Set to the full count before any finder starts, since a finder without candidates completes
    // inside StartSearch. Counting up while starting could finish the group too early.
    group->Left = group->Finders.size();
    if (group->Left == 0) {
        Finish(group);
        return;
    }
    for (const Ptr<SpotFinder>& finder : group->Finders) {
        // The group owns its finders, so a strong pointer here would be a cycle that keeps both
        // alive.
        finder->OnComplete = Weak(this, [this, weakGroup = WeakPtr<Group>(group)](SpotFinder&) {
            const Ptr<Group> running = weakGroup.Lock();
            if (running && running == _current && --running->Left == 0)
                Finish(running);
        });
        finder->StartSearch();
    }
}

void PathfindingTaskExecutor::Finish(const Ptr<Group>& group)
{
    std::vector<Result> results;
    // Results stand in the order of the tasks, whatever order the finders ended in. One reachable
    // spot is enough for success.
    for (size_t index = 0; index < group->Tasks.size(); ++index)
        results.push_back({group->Tasks[index].PathOriginator, !group->Finders[index]->ValidSpots().empty()});
    // A report that fails must not leave the executor running for good: every later search would wait.
    try {
        // _running is still true here, so a group enqueued by the report waits in the queue
        // instead of starting inside this call.
        if (group->Report)
            group->Report(group->Requester, results);
    } catch (const std::exception& error) {
        Log::Error("A path-finding report failed: {}", error.what());
    }
    _current = nullptr;
    if (_queue.empty()) {
        _running = false;
        return;
    }
    const Ptr<Group> next = _queue.front();
    _queue.pop_front();
    Run(next);
}
