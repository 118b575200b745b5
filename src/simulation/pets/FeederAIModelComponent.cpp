/*
 * Works through a feeder's tasks one at a time. A task is made current by DoTask, which publishes
 * its pet and action type for the behaviour tree; the tree then calls HandlePet and reports
 * success or failure. Both outcomes run the task's action and meet in Complete, which moves the
 * queue on and tells the manager.
 */
#include "simulation/pets/FeederAIModelComponent.h"

#include "foundation/diagnostics/VessaDebugTrace.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "simulation/QoxaCharacter.h"
#include "simulation/ai/TaskQueue.h"
#include "simulation/pets/FeederTaskManager.h"
#include "simulation/pets/PetView.h"

void FeederGizmoState::HandlePet(const Handle<PetView>& pet)
{
    if (!pet)
        return HandleActionComplete();
    SetText("Handling pet " + pet->GetObject()->Name());
}

void FeederAIModelComponent::AssignFeederTask(const Ptr<FeederTask>& task)
{
    // With an empty queue the task starts at once and is queued only if that worked. Otherwise it
    // just waits its turn, so the front entry is the one under way.
    if (_tasks.empty() && !DoTask(task))
        return;
    _tasks.push_back(task);
}

// A pet that has gone meanwhile would hold the queue for good: its task is dropped with its failure action.
bool FeederAIModelComponent::DoTask(const Ptr<FeederTask>& task)
{
    if (!task->TargetPetView) {
        try {
            task->DoFailureAction();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
        return false;
    }
    if (const auto character = GetCharacter())
        task->Feeder = character->GetObject();
    PetToHandle = task->TargetPetView;
    HandlePetActionType = task->HandlePetActionType;
    _current = task;
    return true;
}

void FeederAIModelComponent::HandlePet()
{
    if (!PetToHandle) {
        Vessa::VessaDebugTrace::TaggedError("ai", "Do not have a pet to handle.");
        return;
    }
    _gizmo->HandlePet(PetToHandle);
    if (_current)
        _current->DoStartAction();
}

void FeederAIModelComponent::HandleActionSuccess()
{
    // The local copy keeps the task alive while its action runs, even if that action changes
    // _current.
    if (const auto task = _current)
        task->DoSuccessAction();
    Complete();
}

void FeederAIModelComponent::HandleActionFailed()
{
    if (const auto task = _current)
        task->DoFailureAction();
    Complete();
}

void FeederAIModelComponent::Complete()
{
    _gizmo->HandleActionComplete();
    PetToHandle = nullptr;
    _current = nullptr;
    // The finished task is still at the front and must go before the next is started. The manager
    // hears last, when PetToHandle already shows whether another task has begun.
    if (!_tasks.empty())
        _tasks.pop_front();
    StartFirstTask(_tasks, [this](const Ptr<FeederTask>& task) { return DoTask(task); });
    if (const auto manager = _manager.Lock())
        manager->NotifyFeederTaskComplete(*this);
}

void FeederAIModelComponent::StopCurrentTask()
{
    throw StateError("StopCurrentTask not implemented.");
}

void FeederAIModelComponent::Despawn()
{
    CharacterAIModelComponent::Despawn();
    PetToHandle = nullptr;
    _current = nullptr;
    _tasks.clear();
}

DESCRIBE(FeederAIModelComponent)
{
    Base<CharacterAIModelComponent>();
}
