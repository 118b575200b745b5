/*
 * Holds the state through which task assignment and the feeder's behaviour tree meet. Assigning a
 * task fills PetToHandle and HandlePetActionType, the tree's tasks read them, and
 * HandleActionSuccess or HandleActionFailed clears the pet and lets the next task in.
 */
#pragma once

#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/pets/FeederTask.h"

#include <deque>

class FeederTaskManager;

class FeederGizmoState : public GizmoState {
public:
    FeederGizmoState() { HandleActionComplete(); }
    void HandlePet(const Handle<PetView>& pet);
    void HandleActionComplete() { SetText("Idle"); }
};

/// The feeder's mind: its queue of pets to play with, of which the first is under way.
class FeederAIModelComponent : public CharacterAIModelComponent {
public:
    Handle<PetView> PetToHandle;
    ::HandlePetActionType HandlePetActionType = ::HandlePetActionType::Unknown;

    void RegisterFeederManager(const Ptr<FeederTaskManager>& manager) { _manager = manager; }
    void AssignFeederTask(const Ptr<FeederTask>& task);
    // A feeder counts as free exactly while no pet is set, so PetToHandle must be cleared whenever
    // a task ends.
    bool Available() const { return !PetToHandle; }
    void HandlePet();
    void HandleActionSuccess();
    void HandleActionFailed();

    std::string GetGizmoStateString() const override { return _gizmo->GetGizmoString(); }
    void StopCurrentTask() override;
    int GetQueuePriority() const override { return 1; }
    void Despawn() override;

private:
    bool DoTask(const Ptr<FeederTask>& task);
    void Complete();

    Ptr<FeederGizmoState> _gizmo = New<FeederGizmoState>();
    std::deque<Ptr<FeederTask>> _tasks;
    Ptr<FeederTask> _current;
    // Weak, so a feeder does not keep its manager alive; it is locked for each notice.
    WeakPtr<FeederTaskManager> _manager;
};
