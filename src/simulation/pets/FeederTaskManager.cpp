/*
 * Shares pet tasks out among the feeders. A new request goes to a feeder already busy with the
 * same pet, or to the nearest free one that can reach it, or else it waits. Each time a feeder
 * finishes, it is offered the waiting tasks, nearest first, until one can be reached. Path
 * searches answer through callbacks, so availability and waiting state are checked again when the
 * answer arrives.
 */
#include "simulation/pets/FeederTaskManager.h"

#include "runtime/Log.h"
#include "simulation/FeederCharacter.h"
#include "simulation/pets/FeederAIModelComponent.h"
#include "simulation/pets/PetView.h"

namespace {

// An exception from the failure action is logged here, so the caller can go on with its own
// bookkeeping.
void Fail(const FeederTask& task)
{
    try {
        task.DoFailureAction();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}

void FeederTaskManager::AddFeeder(const Feeder& feeder)
{
    _workers.push_back(feeder);
    if (const auto model = ModelOf(feeder))
        model->RegisterFeederManager(Self(this));
}

bool FeederTaskManager::IsAvailable(const Feeder& feeder)
{
    const auto model = ModelOf(feeder);
    return model && model->Available();
}

std::vector<Handle<Transform>> FeederTaskManager::DestinationsOf(const FeederTask& task)
{
    return task.TargetPetView ? task.TargetPetView->Spots : std::vector<Handle<Transform>>{};
}

float FeederTaskManager::DistanceTo(const Feeder& feeder, const FeederTask& task)
{
    // The largest float puts a task without a pet or position at the end when sorting by distance.
    if (!task.TargetPetView || task.HandlePetActionType != HandlePetActionType::Play || !feeder->GetTransform())
        return std::numeric_limits<float>::max();
    return (feeder->GetTransform()->Position() - task.TargetPetView->GetTransform()->Position()).Magnitude();
}

void FeederTaskManager::RequestFeederTask(const Ptr<FeederTask>& task)
{
    if (task->HandlePetActionType == HandlePetActionType::Play) {
        // With nobody free no path is searched; the task waits until a feeder reports completion.
        if (std::ranges::none_of(_workers, &IsAvailable)) {
            _waiting.push_back(task);
            return;
        }
        // A feeder already on this pet gets the task behind its current one, although it is busy,
        // and needs no path search.
        for (const Feeder& feeder : _workers)
            if (const auto model = ModelOf(feeder);
                model && model->PetToHandle && model->PetToHandle == task->TargetPetView) {
                model->AssignFeederTask(task);
                return;
            }
    }
    RequestForAllFeeders(task);
}

void FeederTaskManager::RequestForAllFeeders(const Ptr<FeederTask>& task)
{
    // The limit follows the number of feeders: with three of them, it is three.
    task->SetMaxUnreachableCount(static_cast<int>(_workers.size()));
    if (task->HandlePetActionType != HandlePetActionType::Play)
        return;
    Search(task, _workers, DestinationsOf(*task),
           [this, task](const Results& results) { OnAllAnswered(task, results); });
}

void FeederTaskManager::OnAllAnswered(const Ptr<FeederTask>& task,
                                      const std::vector<PathfindingTaskExecutor::Result>& results)
{
    std::vector<Feeder> reached = Reached(*task, results);
    if (task->Failed())
        return Fail(*task);
    // Feeders may have taken other work while the paths were searched.
    std::erase_if(reached, [](const Feeder& feeder) { return !IsAvailable(feeder); });
    if (reached.empty()) {
        _waiting.push_back(task);
        return;
    }
    // Distances of 7, 2 and 4 put the feeder at 2 in front, and that one gets the task.
    std::ranges::sort(reached, {}, [&](const Feeder& feeder) { return DistanceTo(feeder, *task); });
    ModelOf(reached.front())->AssignFeederTask(task);
}

void FeederTaskManager::NotifyFeederTaskComplete(const FeederAIModelComponent& caller)
{
    if (_waiting.empty())
        return;
    const Feeder feeder = GetCharacter(caller);
    if (!feeder)
        return;
    // A copy, since _waiting changes while the feeder goes through its list. The stable sort keeps
    // tasks at equal distance in order of arrival.
    std::vector<Ptr<FeederTask>> snapshot = _waiting;
    std::ranges::stable_sort(snapshot, {}, [&](const Ptr<FeederTask>& task) { return DistanceTo(feeder, *task); });
    feeder->SetFeederTasks(std::move(snapshot));
    TryNextTask(feeder);
}

void FeederTaskManager::TryNextTask(const Feeder& feeder)
{
    const Ptr<FeederTask> task = feeder->GetNextFeederTask();
    if (!task || task->HandlePetActionType != HandlePetActionType::Play)
        return;
    Search(task, {feeder}, DestinationsOf(*task), [this, feeder, task](const Results& results) {
        OnOneAnswered(feeder, task, !results.empty() && results.front().Success);
    });
}

void FeederTaskManager::OnOneAnswered(const Feeder& feeder, const Ptr<FeederTask>& task, bool reached)
{
    try {
        if (!reached) {
            task->MarkUnreachable();
        } else if (!IsWaiting(task)) {
            Log::Error("AssignNewFeederTask Fail: task already assigned to other feeder (Message for debug, should "
                       "remove if the bug fixed)");
        } else {
            // Removed before it is assigned, so no other feeder can be given it. The return then
            // ends the chain, while the other outcomes go on to the next task.
            std::erase(_waiting, task);
            ModelOf(feeder)->AssignFeederTask(task);
            return;
        }
        // The waiting check keeps the failure action from running again for a task already
        // removed.
        if (task->Failed() && IsWaiting(task)) {
            Fail(*task);
            std::erase(_waiting, task);
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    TryNextTask(feeder);
}
