/*
 * Builds a feeder's job and runs its callbacks. The Add methods return the task itself so that
 * calls can be chained after Create, and the Do methods skip an action that was not set.
 */
#include "simulation/pets/FeederTask.h"

#include "simulation/pets/PetView.h"

Ptr<FeederTask> FeederTask::Create(::HandlePetActionType type, Handle<PetView> pet)
{
    const auto task = New<FeederTask>();
    task->HandlePetActionType = type;
    task->TargetPetView = std::move(pet);
    return task;
}

Ptr<FeederTask> FeederTask::AddStartAction(std::function<void(Handle<SceneObject>)> action)
{
    // Holds one action: a second call replaces the first.
    _start = std::move(action);
    return Self(this);
}

Ptr<FeederTask> FeederTask::AddSuccessAction(std::function<void()> action)
{
    _success = std::move(action);
    return Self(this);
}

Ptr<FeederTask> FeederTask::AddFailureAction(std::function<void()> action)
{
    _failure = std::move(action);
    return Self(this);
}

void FeederTask::DoStartAction() const
{
    // Feeder must be set by now; the feeder's model does so when it takes the task on.
    if (_start)
        _start(Feeder);
}

void FeederTask::DoSuccessAction() const
{
    if (_success)
        _success();
}

void FeederTask::DoFailureAction() const
{
    if (_failure)
        _failure();
}
