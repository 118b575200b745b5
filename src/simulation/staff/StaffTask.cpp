/*
 * Carries one staff job from its producer to whoever does it, along with the callbacks that report
 * back. Create fills in the type and targets, the Add methods store callbacks and return the same
 * task so that calls can be chained, and the Do methods run what was stored. A callback that was
 * never set is skipped, so a producer can listen to just the outcomes it needs.
 */
#include "simulation/staff/StaffTask.h"

#include <fmt/format.h>

Ptr<StaffTask> StaffTask::Create(::HandleActionType type, int targetFurnitureId, int targetShopperId)
{
    const auto task = New<StaffTask>();
    task->HandleActionType = type;
    task->TargetUserFurnitureId = targetFurnitureId;
    task->TargetShopperId = targetShopperId;
    return task;
}

bool StaffTask::IsForShopper(::HandleActionType type)
{
    return type == ::HandleActionType::Assist || type == ::HandleActionType::Advice;
}

bool StaffTask::IsForRegister() const
{
    return HandleActionType == ::HandleActionType::WorkRegister || HandleActionType == ::HandleActionType::ReceiveMoney;
}

Ptr<StaffTask> StaffTask::AddStartAction(std::function<void()> action)
{
    _start = std::move(action);
    return Self(this);
}

Ptr<StaffTask> StaffTask::AddSuccessAction(std::function<void(const StaffMember&)> action)
{
    _success = std::move(action);
    return Self(this);
}

Ptr<StaffTask> StaffTask::AddFailureAction(std::function<void()> action)
{
    _failure = std::move(action);
    return Self(this);
}

void StaffTask::DoStartAction() const
{
    if (_start)
        _start();
}

void StaffTask::DoSuccessAction() const
{
    // Staff is a weak pointer that starts out empty, so the action must be ready to receive a null
    // member.
    if (_success)
        _success(Staff.Lock());
}

void StaffTask::DoFailureAction() const
{
    if (_failure)
        _failure();
}

std::string StaffTask::Describe() const
{
    // Assist and Advice print the shopper id; the other types, Unknown included, print the
    // furniture id, even when it is 0.
    return IsForShopper() ? fmt::format("{} of shopper {}", HandleActionType, TargetShopperId)
                          : fmt::format("{} of piece {}", HandleActionType, TargetUserFurnitureId);
}
