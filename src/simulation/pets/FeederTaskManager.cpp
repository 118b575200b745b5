#include "simulation/pets/FeederTaskManager.h"

#include "runtime/Log.h"
#include "simulation/FeederCharacter.h"
#include "simulation/pets/FeederAIModelComponent.h"
#include "simulation/pets/PetView.h"

namespace {

Handle<FeederAIModelComponent> ModelOf(const FeederTaskManager::Feeder& feeder)
{
    return feeder ? feeder->GetAI<FeederAIModelComponent>() : nullptr;
}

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
    _feeders.push_back(feeder);
    if (const auto model = ModelOf(feeder))
        model->RegisterFeederManager(Self(this));
}

FeederTaskManager::Feeder FeederTaskManager::GetFeederCharacter(int characterId) const
{
    for (const Feeder& feeder : _feeders)
        if (feeder->CharacterId() == characterId)
            return feeder;
    return nullptr;
}

FeederTaskManager::Feeder FeederTaskManager::GetFeederCharacter(const FeederAIModelComponent& model) const
{
    for (const Feeder& feeder : _feeders)
        if (ModelOf(feeder).Get() == &model)
            return feeder;
    return nullptr;
}

void FeederTaskManager::ClearAll()
{
    _feeders.clear();
    _waiting.clear();
    _executor->ClearAllTasks();
    ++_generation;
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
    if (!task.TargetPetView || task.HandlePetActionType != HandlePetActionType::Play || !feeder->GetTransform())
        return std::numeric_limits<float>::max();
    return (feeder->GetTransform()->Position() - task.TargetPetView->GetTransform()->Position()).Magnitude();
}

void FeederTaskManager::RequestFeederTask(const Ptr<FeederTask>& task)
{
    if (task->HandlePetActionType == HandlePetActionType::Play) {
        if (std::ranges::none_of(_feeders, &IsAvailable)) {
            _waiting.push_back(task);
            return;
        }
        for (const Feeder& feeder : _feeders)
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
    task->SetMaxUnreachableCount(static_cast<int>(_feeders.size()));
    if (task->HandlePetActionType != HandlePetActionType::Play)
        return;
    std::vector<PathfindingTaskExecutor::Task> searches;
    for (const Feeder& feeder : _feeders)
        searches.push_back({feeder, feeder->GetTransform() ? feeder->GetTransform()->Position() : Vector3::Zero,
                            DestinationsOf(*task)});
    const int generation = _generation;
    _executor->EnqueueTask(task, std::move(searches),
                           Weak(this, [this, task, generation](const Ptr<Object>&, const auto& results) {
                               if (generation == _generation)
                                   OnAllAnswered(task, results);
                           }));
}

void FeederTaskManager::OnAllAnswered(const Ptr<FeederTask>& task,
                                      const std::vector<PathfindingTaskExecutor::Result>& results)
{
    std::vector<Feeder> reached;
    for (const auto& result : results) {
        if (!result.Success)
            task->MarkUnreachable();
        else if (const auto feeder =
                     std::dynamic_pointer_cast<Korrin::Services::FeederCharacter>(result.PathOriginator))
            reached.push_back(feeder);
    }
    if (task->Failed())
        return Fail(*task);
    std::erase_if(reached, [this](const Feeder& feeder) {
        return std::ranges::find(_feeders, feeder) == _feeders.end() || !IsAvailable(feeder);
    });
    if (reached.empty()) {
        _waiting.push_back(task);
        return;
    }
    std::ranges::sort(reached, {}, [&](const Feeder& feeder) { return DistanceTo(feeder, *task); });
    ModelOf(reached.front())->AssignFeederTask(task);
}

void FeederTaskManager::NotifyFeederTaskComplete(const FeederAIModelComponent& caller)
{
    if (_waiting.empty())
        return;
    const Feeder feeder = GetFeederCharacter(caller);
    if (!feeder)
        return;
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
    const int generation = _generation;
    std::vector<PathfindingTaskExecutor::Task> search{
        {feeder, feeder->GetTransform() ? feeder->GetTransform()->Position() : Vector3::Zero, DestinationsOf(*task)}};
    _executor->EnqueueTask(task, std::move(search),
                           Weak(this, [this, feeder, task, generation](const Ptr<Object>&, const auto& results) {
                               if (generation == _generation)
                                   OnOneAnswered(feeder, task, !results.empty() && results.front().Success);
                           }));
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
            std::erase(_waiting, task);
            ModelOf(feeder)->AssignFeederTask(task);
            return;
        }
        if (task->Failed() && IsWaiting(task)) {
            std::erase(_waiting, task);
            Fail(*task);
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    TryNextTask(feeder);
}
