#pragma once

#include "simulation/ai/WorkerRoster.h"
#include "simulation/staff/StaffTask.h"

class StaffAIModelComponent;

/// Hands the boutique's jobs to its staff: to one already at the target, else to the nearest free one that can reach
/// it, else to the next one who finishes a job, who takes the nearest waiting job first. Reachability comes from path
/// searches that answer later; the answers check again what they find. Main thread only.
class StaffTaskManager : public WorkerRoster<Korrin::Services::StaffCharacter, StaffAIModelComponent, StaffTask> {
public:
    using StaffMember = Member;

    /// A job that has waited this long goes before nearer ones, the longest waiting first: a cashier always has the
    /// register's work nearest, and a piece at the back would otherwise never get its turn.
    static constexpr float LongestWaitForNearerWork = 10;

    /// Who last set out to help a shopper.
    StaffMember AssistStaff;

    void AddStaff(const StaffMember& staff);
    /// The producer hears of the outcome through the task's actions only.
    void RequestStaffTask(const Ptr<StaffTask>& task);
    void NotifyStaffTaskComplete(const StaffAIModelComponent& caller);

private:
    struct Target {
        std::vector<Handle<Transform>> Destinations;
        std::optional<Vector3> Position;
    };

    Target TargetOf(const StaffTask& task) const;
    float DistanceTo(const StaffMember& staff, const StaffTask& task) const;
    static bool IsAvailable(const StaffMember& staff);
    static int FurnitureToHandleId(const StaffMember& staff);
    /// Who is at the register now, or was last.
    StaffMember CashierOf(int userFurnitureId) const;
    bool HasAttachment(const StaffTask& task) const;
    void Assign(const StaffMember& staff, const Ptr<StaffTask>& task) const;
    static void Fail(const StaffTask& task);
    void RequestForAllStaff(const Ptr<StaffTask>& task);
    void OnAllStaffAnswered(const Ptr<StaffTask>& task, const std::vector<PathfindingTaskExecutor::Result>& results);
    void TryNextTask(const StaffMember& staff);
    void OnOneStaffAnswered(const StaffMember& staff, const Ptr<StaffTask>& task, bool reached);
};
