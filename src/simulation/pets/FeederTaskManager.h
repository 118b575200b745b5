/*
 * Declares a roster of feeders that takes in FeederTask requests. The answers of the path searches
 * come back through two private callbacks: one receives the results for a task as a batch, the
 * other a single feeder's answer for a single task.
 */
#pragma once

#include "simulation/ai/WorkerRoster.h"
#include "simulation/pets/FeederTask.h"

class FeederAIModelComponent;
namespace Korrin::Services {
class FeederCharacter;
}

/// Hands the pets' requests to the nearest feeder that can reach the pet, or keeps them until one is free.
class FeederTaskManager : public WorkerRoster<Korrin::Services::FeederCharacter, FeederAIModelComponent, FeederTask> {
public:
    using Feeder = Member;

    void AddFeeder(const Feeder& feeder);
    void RequestFeederTask(const Ptr<FeederTask>& task);
    void NotifyFeederTaskComplete(const FeederAIModelComponent& caller);

private:
    static std::vector<Handle<Transform>> DestinationsOf(const FeederTask& task);
    static float DistanceTo(const Feeder& feeder, const FeederTask& task);
    static bool IsAvailable(const Feeder& feeder);
    void RequestForAllFeeders(const Ptr<FeederTask>& task);
    void OnAllAnswered(const Ptr<FeederTask>& task, const std::vector<PathfindingTaskExecutor::Result>& results);
    void TryNextTask(const Feeder& feeder);
    // Unlike OnAllAnswered, this gets its answer already reduced to one flag for this feeder and
    // this task.
    void OnOneAnswered(const Feeder& feeder, const Ptr<FeederTask>& task, bool reached);
};
