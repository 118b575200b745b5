/*
 * Runs a staff member's tasks one after another. AssignStaffTask starts a task at once or queues
 * it, and DoTask resolves its target ids and publishes the result in the fields that the tree's
 * nodes read. The nodes then call the Find methods, the Handle methods and finally
 * HandleActionSuccess or HandleActionFailed, in that order. Either ending goes through
 * HandleActionComplete, which clears those fields, starts the next task and tells the manager.
 * GetBehaviour derives from the same fields what the staff member should be doing.
 */
#include "simulation/staff/StaffAIModelComponent.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "simulation/ai/TaskQueue.h"
#include "simulation/staff/StaffTaskManager.h"
#include "simulation/views/CharacterView.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"

using Vessa::VessaDebugTrace;
namespace DB = Korrin::Models::DB;

namespace {

constexpr int Register = int(FurnitureTypeIds::register_);

/// A shopper on the floor, or none once it has left.
Ptr<Korrin::Services::QoxaCharacter> ShopperOf(int instanceId)
{
    const Handle<GameController> game = GameController::Instance();
    if (!game || !game->CharacterService)
        return nullptr;
    if (const Handle<CharacterView> view = game->CharacterService->GetCharacterViewByCharacterInstanceId(instanceId))
        return view->Character();
    // A shopper without a view can still be served if it has an object in the scene, so the list
    // of characters is searched as well.
    for (const auto& character : game->CharacterService->CharacterList)
        if (character->CharacterInstanceId == instanceId && character->GetObject())
            return character;
    return nullptr;
}

// Keeps an exception from a task's action or from analytics away from the caller, which still has
// to move the queue on. Only exceptions derived from std::exception are caught.
void RunLogged(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}

// A null piece shows as "Idle", the same text as after a finished task.
void StaffGizmoState::HandleFurniture(const Ptr<DB::UserFurniture>& furniture)
{
    if (!furniture)
        return HandleActionComplete();
    SetText("Handling furniture " + std::to_string(furniture->UserFurnitureId));
}

void StaffGizmoState::HandleCharacter(const Ptr<Korrin::Services::QoxaCharacter>& character)
{
    if (!character)
        return HandleActionComplete();
    SetText("Handling character " + std::to_string(character->CharacterId()));
}

void StaffAIModelComponent::AssignStaffTask(const Ptr<StaffTask>& task)
{
    // With an empty queue the task is started before it is stored, and one that cannot start is
    // not stored at all. Behind other tasks it is stored untested, and its target is checked only
    // when its turn comes.
    if (_tasks.empty() && !DoTask(task))
        return;
    _tasks.push_back(task);
}

// A task whose target has gone meanwhile would sit at the head of the queue for good, while the staff member looks
// free: every later task would wait behind it.
bool StaffAIModelComponent::DoTask(const Ptr<StaffTask>& task)
{
    UserFurniture furniture;
    Character shopper;
    // An id of 0 means that the task has no target of that kind, so a lookup that finds nothing
    // counts as a loss only for other ids.
    if (task->TargetUserFurnitureId != 0)
        furniture = Player().GetUserFurniture(task->TargetUserFurnitureId);
    if (task->TargetShopperId != 0)
        shopper = ShopperOf(task->TargetShopperId);
    // With furniture id 12 and shopper id 0, only the piece has to be found. With both ids set,
    // both must be found, and a task with neither is dropped too.
    if ((task->TargetUserFurnitureId != 0 && !furniture) || (task->TargetShopperId != 0 && !shopper) ||
        (task->TargetUserFurnitureId == 0 && task->TargetShopperId == 0)) {
        Log::Info("Staff: {} dropped, its target has gone", task->Describe());
        RunLogged([&] { task->DoFailureAction(); });
        return false;
    }
    const auto staff = GetCharacter().template As<Korrin::Services::StaffCharacter>();
    task->Staff = staff;
    if (task->IsForShopper()) {
        if (const auto manager = _manager.Lock())
            manager->AssistStaff = staff;
        const Handle<GameController> game = GameController::Instance();
        const auto boutique = game ? game->CurrentBoutique() : nullptr;
        // Reporting is wrapped so that a failure in it cannot stop the task from starting.
        // Character 7 in a boutique with the short name "abc" at user level 12 gives
        // "assist_shopper_staffserve_7_abc_lv12".
        RunLogged([&] {
            TenjinService::SendEvent(fmt::format(
                "assist_shopper_staffserve_{0}_{1}_lv{2}", GetCharacter() ? GetCharacter()->CharacterId() : 0,
                boutique ? boutique->BoutiqueNameShort : std::string(), int(Player().UserData()->UserLevel)));
        });
    }
    // Set only after the checks above, so a dropped task leaves no target behind and the staff
    // member still counts as available.
    FurnitureToHandle = furniture;
    CharacterToHandle = shopper;
    HandleActionType = task->HandleActionType;
    _current = task;
    Log::Info("Staff: {} begun by staff {}", task->Describe(), staff ? staff->CharacterId() : 0);
    return true;
}

void StaffAIModelComponent::StartNextTask()
{
    StartFirstTask(_tasks, [this](const Ptr<StaffTask>& task) { return DoTask(task); });
}

// Does not search: it makes the piece that DoTask resolved the movement target and returns it, or
// null if the current task has none.
StaffAIModelComponent::UserFurniture StaffAIModelComponent::FindFurnitureToHandle()
{
    SetTargetFurniture(FurnitureToHandle, [] {});
    _gizmo->HandleFurniture(FurnitureToHandle);
    return FurnitureToHandle;
}

StaffAIModelComponent::Character StaffAIModelComponent::FindCharacterToHandle()
{
    SetTargetCharacter(CharacterToHandle, [] {});
    _gizmo->HandleCharacter(CharacterToHandle);
    return CharacterToHandle;
}

void StaffAIModelComponent::HandleFurniture()
{
    if (!FurnitureToHandle) {
        VessaDebugTrace::TaggedError("ai", "Cannot handle a furniture without first calling FindFurnitureToHandle.");
        return;
    }
    // Runs only the task's start action. The task stays current until success or failure is
    // reported.
    if (_current)
        _current->DoStartAction();
}

void StaffAIModelComponent::HandleCharacter()
{
    if (!CharacterToHandle) {
        VessaDebugTrace::TaggedError("ai", "Cannot handle a character without first calling CharacterToHandle.");
        return;
    }
    if (_current)
        _current->DoStartAction();
}

void StaffAIModelComponent::HandleActionSuccess()
{
    // The local pointer holds the task through its own action, even if that action changes
    // _current.
    if (const Ptr<StaffTask> task = _current) {
        Log::Info("Staff: {} done", task->Describe());
        RunLogged([&] { task->DoSuccessAction(); });
    }
    HandleActionComplete();
}

void StaffAIModelComponent::HandleActionFailed()
{
    if (const Ptr<StaffTask> task = _current) {
        Log::Info("Staff: {} given up", task->Describe());
        RunLogged([&] { task->DoFailureAction(); });
    }
    HandleActionComplete();
}

// The order matters. The fields are cleared and the finished task leaves the head before the next
// one starts, and the manager is told last, so it sees whether the staff member is already busy
// again.
void StaffAIModelComponent::HandleActionComplete()
{
    _gizmo->HandleActionComplete();
    // After a task for a shopper alone this becomes null, so a staff member who worked the
    // register before it does not return there by GetBehaviour.
    LastFurnitureHandled = FurnitureToHandle;
    FurnitureToHandle = nullptr;
    CharacterToHandle = nullptr;
    _current = nullptr;
    if (!_tasks.empty())
        _tasks.pop_front();
    StartNextTask();
    if (const auto manager = _manager.Lock())
        manager->NotifyStaffTaskComplete(*this);
}

// An open target comes before the register, and the register before idling.
// SelectNextStaffBehaviour uses the enum's numeric values as indices, so their order must match
// its list of names.
StaffAIModelComponent::Behaviour StaffAIModelComponent::GetBehaviour() const
{
    if (FurnitureToHandle || CharacterToHandle)
        return Behaviour::HANDLE;
    if (LastFurnitureHandled && LastFurnitureHandled->Furniture &&
        LastFurnitureHandled->Furniture->FurnitureTypeId == Register)
        return Behaviour::REGISTER;
    return Behaviour::IDLE;
}

void StaffAIModelComponent::StopCurrentTask()
{
    // Calling this on a staff member throws; a task ends through HandleActionSuccess,
    // HandleActionFailed or Despawn.
    throw StateError("StopCurrentTask not implemented.");
}

CharacterAIModelComponent::Spots StaffAIModelComponent::GetPotentialSpots(const Handle<FurnitureView>& view)
{
    if (!view || !view->FurnitureController)
        return {};
    const Spots& spots = view->Spots();
    if (view->FurnitureTypeId() != Register)
        return spots;
    Handle<Transform> chosen;
    // Starting from lowest() lets spots with a negative z win too. With z values of -0.5 and 0.5
    // the second is chosen; on a tie the earlier spot stays.
    float greatest = std::numeric_limits<float>::lowest();
    for (const Handle<Transform>& spot : spots)
        if (spot && spot->LocalPosition().Z > greatest) {
            greatest = spot->LocalPosition().Z;
            chosen = spot;
        }
    return chosen ? Spots{chosen} : Spots{};
}

void StaffAIModelComponent::Despawn()
{
    if (!_tasks.empty())
        Log::Info("Staff: {} tasks dropped as the staff member leaves", _tasks.size());
    // The base class goes first, while the fields are still set. HandleActionComplete is not used
    // here, as it would start the next queued task.
    CharacterAIModelComponent::Despawn();
    LastFurnitureHandled = FurnitureToHandle = nullptr;
    CharacterToHandle = nullptr;
    _current = nullptr;
    _tasks.clear();
}

DESCRIBE(StaffAIModelComponent)
{
    Base<CharacterAIModelComponent>();
}

DESCRIBE(StaffAIModel)
{
    Base<CharacterAIModel>();
}
