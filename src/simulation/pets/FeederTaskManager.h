#pragma once

#include "simulation/ai/Pathfinding.h"
#include "simulation/pets/FeederTask.h"

class FeederAIModelComponent;
namespace Korrin::Services {
class FeederCharacter;
}

/// Hands the pets' requests to the nearest feeder that can reach the pet, or keeps them until one is free.
class FeederTaskManager : public Object {
public:
    using Feeder = Ptr<Korrin::Services::FeederCharacter>;

    void AddFeeder(const Feeder& feeder);
    void RequestFeederTask(const Ptr<FeederTask>& task);
    Feeder GetFeederCharacter(int characterId) const;
    Feeder GetFeederCharacter(const FeederAIModelComponent& model) const;
    void NotifyFeederTaskComplete(const FeederAIModelComponent& caller);
    /// Searches under way are answered to nobody.
    void ClearAll();

    const std::vector<Ptr<FeederTask>>& WaitingList() const { return _waiting; }

private:
    static std::vector<Handle<Transform>> DestinationsOf(const FeederTask& task);
    static float DistanceTo(const Feeder& feeder, const FeederTask& task);
    static bool IsAvailable(const Feeder& feeder);
    void RequestForAllFeeders(const Ptr<FeederTask>& task);
    void OnAllAnswered(const Ptr<FeederTask>& task, const std::vector<PathfindingTaskExecutor::Result>& results);
    void TryNextTask(const Feeder& feeder);
    void OnOneAnswered(const Feeder& feeder, const Ptr<FeederTask>& task, bool reached);
    bool IsWaiting(const Ptr<FeederTask>& task) const { return std::ranges::find(_waiting, task) != _waiting.end(); }

    std::vector<Feeder> _feeders;
    std::vector<Ptr<FeederTask>> _waiting;
    Ptr<PathfindingTaskExecutor> _executor = New<PathfindingTaskExecutor>();
    int _generation = 0;
};
