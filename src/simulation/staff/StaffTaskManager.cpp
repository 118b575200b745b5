/*
 * Matches staff jobs with the people who can do them, in two passes. A new request goes straight
 * to someone already tied to its target, or starts a path search for the whole roster, whose
 * answer picks the nearest free member; if nobody is free, the job joins the waiting list. When a
 * member finishes a job, the list is copied, sorted for that member and tried one task at a time,
 * each with its own search. Since searches answer later, several members may be trying the same
 * waiting task, so the answers look at the list again before they assign.
 */
#include "simulation/staff/StaffTaskManager.h"

#include "controller/GameController.h"
#include "data/user/UserFurniture.h"
#include "engine/scene/Time.h"
#include "runtime/Log.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "simulation/staff/StaffAIModelComponent.h"
#include "simulation/views/CharacterView.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"

using Korrin::Services::QoxaCharacter;

namespace {

Handle<GameController> Game()
{
    return GameController::Instance();
}

Handle<FurnitureView> ViewOf(int userFurnitureId)
{
    const Handle<GameController> game = Game();
    return game && game->FurnitureService ? game->FurnitureService->GetFurnitureView(userFurnitureId) : nullptr;
}

// A character still listed but without a scene object counts as gone, so callers can use the
// transform of what they get back.
Ptr<QoxaCharacter> ShopperOf(int instanceId)
{
    const Handle<GameController> game = Game();
    if (!game || !game->CharacterService)
        return nullptr;
    for (const auto& character : game->CharacterService->CharacterList)
        if (character->CharacterInstanceId == instanceId && character->GetObject())
            return character;
    return nullptr;
}

}

// A member without an AI model still joins the roster and counts towards its size, but is never
// available and is skipped by the lookups that need a model.
void StaffTaskManager::AddStaff(const StaffMember& staff)
{
    _workers.push_back(staff);
    if (const auto model = ModelOf(staff))
        model->RegisterStaffManager(Self(this));
}

bool StaffTaskManager::IsAvailable(const StaffMember& staff)
{
    const auto model = ModelOf(staff);
    return model && model->AvailableForBoth();
}

// Returns 0 both for a member without a model and for one handling nothing; RequestStaffTask
// leaves 0 out when it compares.
int StaffTaskManager::FurnitureToHandleId(const StaffMember& staff)
{
    const auto model = ModelOf(staff);
    return model && model->FurnitureToHandle ? model->FurnitureToHandle->UserFurnitureId : 0;
}

// Members are tested in roster order for either condition, and the first match is returned,
// whether or not that member is free.
StaffTaskManager::StaffMember StaffTaskManager::CashierOf(int userFurnitureId) const
{
    for (const StaffMember& staff : _workers) {
        const auto model = ModelOf(staff);
        if (!model)
            continue;
        const bool targets = model->TargetFurniture() && model->TargetFurniture()->UserFurnitureId == userFurnitureId;
        const bool last =
            model->LastFurnitureHandled && model->LastFurnitureHandled->UserFurnitureId == userFurnitureId;
        if (targets || last)
            return staff;
    }
    return nullptr;
}

// An empty Position means that the target could not be found; Destinations is then empty too, and
// DistanceTo treats the task as infinitely far.
StaffTaskManager::Target StaffTaskManager::TargetOf(const StaffTask& task) const
{
    Target target;
    if (task.IsForShopper()) {
        const Ptr<QoxaCharacter> shopper = ShopperOf(task.TargetShopperId);
        if (!shopper)
            return target;
        target.Position = shopper->GetTransform()->Position();
        const Handle<GameController> game = Game();
        // Game and its CharacterService need no check here, because ShopperOf returns a shopper
        // only when both exist.
        if (const auto view = game->CharacterService->GetCharacterViewByCharacterInstanceId(task.TargetShopperId))
            target.Destinations = view->ServingSpots();
        else
            target.Destinations = {shopper->GetTransform()};
        return target;
    }
    const Handle<FurnitureView> view = ViewOf(task.TargetUserFurnitureId);
    if (!view || !view->FurnitureController)
        return target;
    target.Position = view->ArtModel() ? view->ArtModel()->Position() : view->ContentView->Position();
    target.Destinations = view->Spots();
    return target;
}

// Measures a straight line, not the length of the path. The largest float stands for an unknown
// distance, which sorts such a task or member behind those with a known one.
float StaffTaskManager::DistanceTo(const StaffMember& staff, const StaffTask& task) const
{
    const Target target = TargetOf(task);
    if (!target.Position || !staff->GetTransform())
        return std::numeric_limits<float>::max();
    return (staff->GetTransform()->Position() - *target.Position).Magnitude();
}

bool StaffTaskManager::HasAttachment(const StaffTask& task) const
{
    if (task.IsForShopper())
        return false;
    const Handle<FurnitureView> view = ViewOf(task.TargetUserFurnitureId);
    return view && view->FurnitureNew()->AttachmentId != 0;
}

void StaffTaskManager::Assign(const StaffMember& staff, const Ptr<StaffTask>& task) const
{
    Log::Info("Staff: {} goes to staff {}", task->Describe(), staff->CharacterId());
    if (const auto model = ModelOf(staff))
        model->AssignStaffTask(task);
}

// Producer code runs in here, so its exceptions are logged rather than passed on into the request
// or search answer that called it.
void StaffTaskManager::Fail(const StaffTask& task)
{
    try {
        task.DoFailureAction();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void StaffTaskManager::RequestStaffTask(const Ptr<StaffTask>& task)
{
    // Stamped before any branch, because the task may reach the waiting list now or after the
    // search, and NotifyStaffTaskComplete judges its wait by this time.
    task->AskedAt = Time::SinceStart();
    if (std::ranges::none_of(_workers, &IsAvailable)) {
        Log::Info("Staff: {} waits, nobody is free", task->Describe());
        _waiting.push_back(task);
        return;
    }
    if (task->IsForShopper()) {
        // A shopper who has gone is nobody's to help.
        if (const Ptr<QoxaCharacter> shopper = ShopperOf(task->TargetShopperId))
            for (const StaffMember& staff : _workers) {
                // The member already handling this shopper gets the task without an availability
                // check of their own; it is enough that someone on the roster is free.
                const auto model = ModelOf(staff);
                if (model && model->CharacterToHandle == shopper)
                    return Assign(staff, task);
            }
        return RequestForAllStaff(task);
    }
    // Without the test for 0, a task with no furniture target would match a member who is handling
    // nothing.
    for (const StaffMember& staff : _workers)
        if (const int handled = FurnitureToHandleId(staff); handled != 0 && handled == task->TargetUserFurnitureId)
            return Assign(staff, task);
    if (task->IsForRegister())
        if (const StaffMember cashier = CashierOf(task->TargetUserFurnitureId))
            return Assign(cashier, task);
    RequestForAllStaff(task);
}

void StaffTaskManager::RequestForAllStaff(const Ptr<StaffTask>& task)
{
    Log::Info("Staff: {} asked of {} staff", task->Describe(), _workers.size());
    // The limit is the size of the roster at this moment, so three staff give a limit of 3, and
    // members added later do not raise it for this task.
    task->SetMaxUnreachableCount(static_cast<int>(_workers.size()));
    Search(task, _workers, TargetOf(*task).Destinations,
           [this, task](const Results& results) { OnAllStaffAnswered(task, results); });
}

void StaffTaskManager::OnAllStaffAnswered(const Ptr<StaffTask>& task,
                                          const std::vector<PathfindingTaskExecutor::Result>& results)
{
    std::vector<StaffMember> reached = Reached(*task, results);
    // Looked up again here because the piece can gain an attachment while the search is running.
    if (HasAttachment(*task)) {
        task->MarkHasAttachment();
        return Fail(*task);
    }
    if (task->Failed()) {
        Log::Info("Staff: {} fails, no one can reach it", task->Describe());
        return Fail(*task);
    }
    // Availability was checked before the search began, and a member may have taken other work
    // since. Those who are busy now do not fail the task, they send it to the waiting list.
    std::erase_if(reached, [](const StaffMember& staff) { return !IsAvailable(staff); });
    if (reached.empty()) {
        Log::Info("Staff: {} waits, those who can reach it are busy", task->Describe());
        _waiting.push_back(task);
        return;
    }
    std::ranges::sort(reached, {}, [&](const StaffMember& staff) { return DistanceTo(staff, *task); });
    Assign(reached.front(), task);
}

void StaffTaskManager::NotifyStaffTaskComplete(const StaffAIModelComponent& caller)
{
    if (_waiting.empty())
        return;
    const StaffMember staff = GetCharacter(caller);
    if (!staff)
        return;
    // Sorted as a copy, because the order suits this member alone; _waiting keeps its tasks until
    // one is assigned or fails.
    std::vector<Ptr<StaffTask>> snapshot = _waiting;
    const float overdue = Time::SinceStart() - LongestWaitForNearerWork;
    // Pairs compare their first number first, so overdue tasks come before the rest. At second 50
    // the limit is 40: a task asked at 38 gets (0, 38) and goes ahead of one asked at 45 that is 2
    // units away, with (1, 2). Equal keys keep their order in the waiting list.
    std::ranges::stable_sort(snapshot, {}, [&](const Ptr<StaffTask>& task) {
        return task->AskedAt <= overdue ? std::pair(0, task->AskedAt) : std::pair(1, DistanceTo(staff, *task));
    });
    staff->SetStaffTasks(std::move(snapshot));
    TryNextTask(staff);
}

// Works through the member's sorted tasks by taking turns with OnOneStaffAnswered, which calls
// back here after a task that did not work out. The chain ends when the member has no next task.
void StaffTaskManager::TryNextTask(const StaffMember& staff)
{
    const Ptr<StaffTask> task = staff->GetNextStaffTask();
    if (!task)
        return;
    // One member is searched for, so the first result is the answer; an empty result list counts
    // as unreachable.
    Search(task, {staff}, TargetOf(*task).Destinations, [this, staff, task](const Results& results) {
        OnOneStaffAnswered(staff, task, !results.empty() && results.front().Success);
    });
}

void StaffTaskManager::OnOneStaffAnswered(const StaffMember& staff, const Ptr<StaffTask>& task, bool reached)
{
    Log::Info("Staff: {} waiting, staff {} {} it", task->Describe(), staff->CharacterId(),
              reached ? "reaches" : "cannot reach");
    // An exception is logged inside the loop step, so that one bad task does not keep the member
    // from trying the next.
    try {
        bool finalChecks = true;
        if (!reached) {
            task->MarkUnreachable();
        } else if (!IsWaiting(task)) {
            Log::Error("AssignNewStaffTask Fail: task already assigned to other staff (Message for debug, should "
                       "remove if the bug fixed)");
        } else if (!task->IsForRegister()) {
            std::erase(_waiting, task);
            Assign(staff, task);
            return;
        } else {
            // Register work goes to the member already linked to that register, if there is one,
            // even though another member's search found the way.
            std::erase(_waiting, task);
            if (const StaffMember cashier = CashierOf(task->TargetUserFurnitureId)) {
                Assign(cashier, task);
                return;
            }
            Assign(staff, task);
        }
        if (finalChecks) {
            if (HasAttachment(*task))
                task->MarkHasAttachment();
            // The task must still be waiting, since one that another member has taken meanwhile
            // must not be reported as failed.
            if (task->Failed() && IsWaiting(task)) {
                Log::Info("Staff: {} fails after waiting", task->Describe());
                // Removed before the failure action runs: a producer that requests the same task
                // again from that action would otherwise see its new entry erased.
                std::erase(_waiting, task);
                Fail(*task);
            }
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    TryNextTask(staff);
}
