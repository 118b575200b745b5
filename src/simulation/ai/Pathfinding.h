#pragma once

#include "characters/VessaAiTaskStatus.h"
#include "engine/scene/Transform.h"
#include "runtime/Random.h"

#include <deque>

/// Which of some spots one start can walk to, from one search. A spot is a candidate only when it lies on a walkable
/// node, within 0.4 of its middle in x and z, at x and z of at least 0. Answers come on the main thread, in a later
/// frame; once the finder has gone they are dropped.
class SpotFinder : public Object {
public:
    /// The place of spot `index`, or none once it has gone.
    using Position = std::function<std::optional<Vector3>(size_t index)>;

    SpotFinder(Vector3 start, size_t spotCount, Position position);

    /// Completes inside the call when no spot is a candidate. A second call is only logged.
    void StartSearch();
    bool IsDone() const { return _completed == _spotCount; }
    /// The indices of the spots reached, in the order of their answers.
    const std::vector<size_t>& ValidSpots() const { return _validSpots; }
    /// Once, when every spot is settled.
    std::function<void(SpotFinder&)> OnComplete;

    static bool IsCandidate(Vector3 position);

private:
    void Settle();

    Vector3 _start;
    size_t _spotCount = 0;
    size_t _completed = 0;
    Position _position;
    std::vector<size_t> _targets;
    std::vector<size_t> _validSpots;
    bool _started = false;
};

/// One spot search, polled by a node every tick; it picks the spot and calls back once. The reachability is searched
/// once; only the final test is repeated while `NoFinalValidSpotsActionResult` is not Failure.
template <class T> class PathfindingModule : public Object {
public:
    using PositionOf = std::function<Vector3(const T&)>;

    std::function<void()> OnFailure = [] {};
    std::function<void(const T&)> OnSuccess = [](const T&) {};
    std::function<bool(const T&)> IsFinalValidSpot = [](const T&) { return true; };
    std::function<T(const std::vector<T>&)> GetFinalSpot = [](const std::vector<T>& spots) {
        return Random::Shared().Pick(spots);
    };
    VessaAiTaskStatus NoFinalValidSpotsActionResult = VessaAiTaskStatus::Failure;

    PathfindingModule(Vector3 start, std::vector<T> spots, PositionOf positionOf)
        : _spots(std::move(spots)), _positionOf(std::move(positionOf))
    {
        if (_spots.empty()) {
            _result = VessaAiTaskStatus::Failure;
            return;
        }
        _finder = New<SpotFinder>(start, _spots.size(), [this](size_t index) { return PositionAt(index); });
        _finder->StartSearch();
    }

    VessaAiTaskStatus Execute()
    {
        if (_completed)
            return _result;
        if (_result == VessaAiTaskStatus::Failure)
            return Complete(VessaAiTaskStatus::Failure);
        if (!_finder->IsDone())
            return VessaAiTaskStatus::Running;
        std::vector<T> passing;
        for (const size_t index : _finder->ValidSpots())
            if (IsFinalValidSpot(_spots[index]))
                passing.push_back(_spots[index]);
        if (!passing.empty()) {
            const T chosen = GetFinalSpot(passing);
            _completed = true;
            _result = VessaAiTaskStatus::Success;
            _finder = nullptr;
            OnSuccess(chosen);
            return _result;
        }
        if (!_finder->ValidSpots().empty() && NoFinalValidSpotsActionResult != VessaAiTaskStatus::Failure)
            return NoFinalValidSpotsActionResult;
        return Complete(VessaAiTaskStatus::Failure);
    }

private:
    std::optional<Vector3> PositionAt(size_t index) const
    {
        if constexpr (std::is_same_v<T, Handle<Transform>>) {
            if (!_spots.at(index))
                return std::nullopt;
        }
        return _positionOf(_spots.at(index));
    }

    VessaAiTaskStatus Complete(VessaAiTaskStatus result)
    {
        _completed = true;
        _result = result;
        _finder = nullptr;
        if (result == VessaAiTaskStatus::Failure)
            OnFailure();
        return result;
    }

    std::vector<T> _spots;
    PositionOf _positionOf;
    Ptr<SpotFinder> _finder;
    VessaAiTaskStatus _result = VessaAiTaskStatus::Running;
    bool _completed = false;
};

using SpotModule = PathfindingModule<Handle<Transform>>;
using PositionModule = PathfindingModule<Vector3>;

inline Vector3 PositionOfSpot(const Handle<Transform>& spot)
{
    return spot->Position();
}

/// Who can reach a target: groups of searches, one group at a time in the order asked, each answered with one result
/// a search. A report that throws is logged, and the next group still runs.
class PathfindingTaskExecutor : public Object {
public:
    struct Task {
        /// Whom the search is for; handed back with the result.
        Ptr<Object> PathOriginator;
        Vector3 Origin;
        std::vector<Handle<Transform>> Destinations;
    };
    struct Result {
        Ptr<Object> PathOriginator;
        bool Success = false;
    };
    using OnComplete = std::function<void(const Ptr<Object>& requester, const std::vector<Result>& results)>;

    /// Every group needs a task at least.
    void EnqueueTask(Ptr<Object> requester, std::vector<Task> tasks, OnComplete onComplete);
    /// Drops the waiting groups; the running one still reports.
    void ClearAllTasks() { _queue.clear(); }
    bool IsRunning() const { return _running; }
    int WaitingCount() const { return static_cast<int>(_queue.size()); }

private:
    struct Group {
        Ptr<Object> Requester;
        std::vector<Task> Tasks;
        OnComplete Report;
        std::vector<Ptr<SpotFinder>> Finders;
        size_t Left = 0;
    };

    void Run(Ptr<Group> group);
    void Finish(const Ptr<Group>& group);

    std::deque<Ptr<Group>> _queue;
    Ptr<Group> _current;
    bool _running = false;
};
