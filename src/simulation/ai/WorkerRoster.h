#pragma once

#include "simulation/ai/Pathfinding.h"

#include <algorithm>
#include <vector>

/// The workers of one kind to whom a task manager hands its tasks, and the tasks that wait for a free one. `Worker` is
/// the character, `Model` its mind. Main thread only.
template <class Worker, class Model, class Task> class WorkerRoster : public Object {
public:
    using Member = Ptr<Worker>;

    Member GetCharacter(int characterId) const
    {
        const auto found =
            std::ranges::find_if(_workers, [&](const Member& worker) { return worker->CharacterId() == characterId; });
        return found == _workers.end() ? nullptr : *found;
    }

    Member GetCharacter(const Model& model) const
    {
        const auto found =
            std::ranges::find_if(_workers, [&](const Member& worker) { return ModelOf(worker).Get() == &model; });
        return found == _workers.end() ? nullptr : *found;
    }

    /// Forgets the workers and the waiting tasks without their actions. Searches under way are answered to nobody.
    void ClearAll()
    {
        _workers.clear();
        _waiting.clear();
        _executor->ClearAllTasks();
        ++_generation;
    }

    const std::vector<Member>& Workers() const { return _workers; }
    const std::vector<Ptr<Task>>& WaitingList() const { return _waiting; }

protected:
    static Handle<Model> ModelOf(const Member& worker) { return worker ? worker->template GetAI<Model>() : nullptr; }

    bool IsWaiting(const Ptr<Task>& task) const { return std::ranges::find(_waiting, task) != _waiting.end(); }

    using Results = std::vector<PathfindingTaskExecutor::Result>;

    /// Searches a path from each of the workers to the destinations; `answered` hears the results in their order,
    /// unless ClearAll came first.
    template <class Answered>
    void Search(const Ptr<Task>& task, const std::vector<Member>& workers,
                const std::vector<Handle<Transform>>& destinations, Answered answered)
    {
        std::vector<PathfindingTaskExecutor::Task> searches;
        for (const Member& worker : workers)
            searches.push_back(
                {worker, worker->GetTransform() ? worker->GetTransform()->Position() : Vector3::Zero, destinations});
        const int generation = _generation;
        _executor->EnqueueTask(task, std::move(searches),
                               Weak(this, [this, generation, answered](const Ptr<Object>&, const Results& results) {
                                   // The boutique these were asked for has been unloaded.
                                   if (generation == _generation)
                                       answered(results);
                               }));
    }

    /// The workers still on the roster whose search reached the task; each search that did not counts against it.
    std::vector<Member> Reached(Task& task, const Results& results) const
    {
        std::vector<Member> reached;
        for (const auto& result : results) {
            if (!result.Success)
                task.MarkUnreachable();
            else if (const auto worker = std::dynamic_pointer_cast<Worker>(result.PathOriginator);
                     worker && std::ranges::find(_workers, worker) != _workers.end())
                reached.push_back(worker);
        }
        return reached;
    }

    std::vector<Member> _workers;
    std::vector<Ptr<Task>> _waiting;
    Ptr<PathfindingTaskExecutor> _executor = New<PathfindingTaskExecutor>();
    /// Moves on at ClearAll, so that the answers of the searches of an unloaded boutique reach nobody.
    int _generation = 0;
};
