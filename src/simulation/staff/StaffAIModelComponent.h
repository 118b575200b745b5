#pragma once

#include "simulation/ai/CharacterAIModelComponent.h"
#include "simulation/staff/StaffTask.h"

#include <deque>

class StaffTaskManager;

class StaffGizmoState : public GizmoState {
public:
    StaffGizmoState() { HandleActionComplete(); }
    void HandleFurniture(const Ptr<Korrin::Models::DB::UserFurniture>& furniture);
    void HandleCharacter(const Ptr<Korrin::Services::QoxaCharacter>& character);
    void HandleActionComplete() { SetText("Idle"); }
};

/// A member of staff's mind: its queue of tasks, of which the first is the one under way, and what that task is
/// about. Completing a task starts the next and tells the manager.
class StaffAIModelComponent : public CharacterAIModelComponent {
public:
    enum class Behaviour { HANDLE, REGISTER, IDLE };

    UserFurniture LastFurnitureHandled;
    UserFurniture FurnitureToHandle;
    Character CharacterToHandle;
    ::HandleActionType HandleActionType = ::HandleActionType::Unknown;

    void RegisterStaffManager(const Ptr<StaffTaskManager>& manager) { _manager = manager; }
    /// Starts at once when nothing else is under way.
    void AssignStaffTask(const Ptr<StaffTask>& task);
    bool AvailableForBoth() const { return !FurnitureToHandle && !CharacterToHandle; }
    bool Available() const { return !FurnitureToHandle; }
    bool AvailableForCharacter() const { return !CharacterToHandle; }
    bool IsShopperTask() const { return StaffTask::IsForShopper(HandleActionType); }
    const std::deque<Ptr<StaffTask>>& Tasks() const { return _tasks; }

    UserFurniture FindFurnitureToHandle();
    Character FindCharacterToHandle();
    void HandleFurniture();
    void HandleCharacter();
    void HandleActionSuccess();
    void HandleActionFailed();
    Behaviour GetBehaviour() const;

    std::string GetGizmoStateString() const override { return _gizmo->GetGizmoString(); }
    void StopCurrentTask() override;
    /// A register offers only its spot of the greatest local z.
    Spots GetPotentialSpots(const Handle<FurnitureView>& view) override;
    int GetQueuePriority() const override { return 1; }
    /// Drops the tasks without their actions.
    void Despawn() override;

private:
    /// Whether it could start: a task whose target has gone is dropped, with its failure action.
    bool DoTask(const Ptr<StaffTask>& task);
    void StartNextTask();
    void HandleActionComplete();

    Ptr<StaffGizmoState> _gizmo = New<StaffGizmoState>();
    std::deque<Ptr<StaffTask>> _tasks;
    WeakPtr<StaffTaskManager> _manager;
    Ptr<StaffTask> _current;
};

class StaffAIModel : public CharacterAIModel {};
