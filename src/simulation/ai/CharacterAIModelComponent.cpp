/*
 * Holds the working state of a character's mind: the furniture or character it targets, the queue
 * it stands in and a timer that leaves out paused time. A target is set first, with an optional
 * callback for its next change, and the queueing calls then take their queue from that target. The
 * searches choose furniture of one type in the current boutique by chance, queue length or the
 * state of its queue, or pick the closest from a given list. The services are reached through the
 * game controller.
 */
#include "simulation/ai/CharacterAIModelComponent.h"

#include "characters/equipment/EquipmentController.h"
#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/user/UserFurniture.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "simulation/CharacterChangeEvent.h"
#include "simulation/CharacterService.h"
#include "simulation/views/CharacterView.h"
#include "world/FurnitureChangeEvent.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"

using Vessa::VessaDebugTrace;
namespace DB = Korrin::Models::DB;

namespace {

constexpr auto Tag = "ai";

std::string TypeName(int furnitureTypeId)
{
    return FurnitureTypeName(furnitureTypeId);
}

/// The squares to wait on around each spot there is.
std::vector<Vector3> WaitingSpotsAround(const CharacterAIModelComponent::Spots& standing)
{
    // Each spot that still exists gives four squares, so three spots with one gone give eight. A
    // square next to two spots is listed twice.
    std::vector<Vector3> spots;
    for (const Handle<Transform>& spot : standing)
        if (spot)
            for (const Vector3 waiting : CharacterAIModelComponent::GetWaitingSpots(spot->Position()))
                spots.push_back(waiting);
    return spots;
}

}

// CharacterTimer

// The time away from the game moves the game time on at once, but nobody in the boutique lived through it: a member of
// staff on the way when the player left would give up on coming back, as though the piece could not be reached.
float CharacterTimer::Now() const
{
    // With a game time of 500 and 120 paused seconds in this session, the answer is 380.
    return _player->GameTime() - Vessa::GameTime::TotalPausedGameTimeWithinSession();
}

void CharacterTimer::Start(float seconds)
{
    _targetTime = Now() + seconds;
}

bool CharacterTimer::HasElapsed() const
{
    return Now() >= _targetTime;
}

void CharacterTimer::Pause()
{
    // A timer that has run out stays so, and a second pause must not store the distance to the
    // far-off target set below as the remaining time.
    if (Now() >= _targetTime || _paused)
        return;
    // The remainder has to be taken before the target is overwritten. Paused at 100 with a target
    // of 130, it keeps 30; the largest float then holds `HasElapsed` at false, and resuming at 150
    // sets the target to 180.
    _remainingTime = _targetTime - Now();
    _targetTime = std::numeric_limits<float>::max();
    _paused = true;
}

void CharacterTimer::Resume()
{
    if (Now() >= _targetTime || !_paused)
        return;
    _paused = false;
    _targetTime = Now() + _remainingTime;
}

// The model

::UserDataService& CharacterAIModelComponent::Player() const
{
    // Once found, the service is kept. A failed search throws and leaves the pointer null, so the
    // next call searches again.
    if (!_player) {
        const Handle<GameController> game = GameController::Instance();
        _player = game ? game->UserDataService : nullptr;
        if (!_player)
            throw CharacterAIException("_userDataService", "_userDataService cannot be null!");
    }
    return *_player;
}

CharacterTimer& CharacterAIModelComponent::Timer()
{
    if (!_timer) {
        // Called for its effect: it fills `_player`, or throws, before the timer is given that
        // pointer.
        Player();
        _timer = New<CharacterTimer>(_player);
    }
    return *_timer;
}

void CharacterAIModelComponent::SetTargetFurniture(const UserFurniture& furniture, std::function<void()> onChanged)
{
    // The old subscription must go before its target and action are overwritten, since both are
    // needed to unsubscribe.
    if (_targetFurniture)
        ClearTargetFurniture();
    _targetFurniture = furniture;
    // Each target gets a fresh flag, shared with its own callback, so a late call for an earlier
    // target cannot mark the new one as changed.
    _targetFurnitureChanged = std::make_shared<bool>(false);
    // The flag is set before the caller's function runs. That function may therefore clear the
    // target, and the clearing will see that the subscription is already spent.
    _targetFurnitureChangeAction =
        onChanged ? ISubscribable::MakeAction([changed = _targetFurnitureChanged, onChanged = std::move(onChanged)] {
            *changed = true;
            onChanged();
        })
                  : nullptr;
    // Without a callback nothing is subscribed, and the target is only remembered.
    if (const auto hub = FurnitureHub(); hub && furniture && _targetFurnitureChangeAction)
        hub->SubscribeOnce(furniture->UserFurnitureId, this, _targetFurnitureChangeAction);
}

void CharacterAIModelComponent::ClearTargetFurniture()
{
    if (!_targetFurniture)
        return;
    // The subscription is for one change only: once that change has come it is gone already.
    const bool subscribed = _targetFurnitureChangeAction && !*_targetFurnitureChanged;
    if (const auto hub = FurnitureHub(); hub && subscribed)
        hub->Unsubscribe(_targetFurniture->UserFurnitureId, this, _targetFurnitureChangeAction);
    _targetFurniture = nullptr;
}

Ptr<ISubscribable> CharacterAIModelComponent::FurnitureHub()
{
    const Handle<GameController> game = GameController::Instance();
    return game && game->FurnitureService ? game->FurnitureService->FurnitureChangeEvent : nullptr;
}

Handle<FurnitureView> CharacterAIModelComponent::GetTargetFurniture() const
{
    const Handle<GameController> game = GameController::Instance();
    if (!_targetFurniture || !game || !game->FurnitureService)
        return {};
    return game->FurnitureService->GetFurnitureView(_targetFurniture);
}

bool CharacterAIModelComponent::IsTargetFurnitureHasAttachment() const
{
    const Handle<FurnitureView> view = GetTargetFurniture();
    return view && view->FurnitureNew()->AttachmentId > 0;
}

void CharacterAIModelComponent::SetTargetCharacter(const Character& character, std::function<void()> onChanged)
{
    if (_targetCharacter)
        ClearTargetCharacter();
    _targetCharacter = character;
    _targetCharacterChangeAction = onChanged ? ISubscribable::MakeAction(std::move(onChanged)) : nullptr;
    const Handle<GameController> game = GameController::Instance();
    // The subscription goes by the id of the definition, while `GetTargetCharacter` finds the view
    // by the instance id. The two cannot be exchanged.
    if (game && game->CharacterService && character && _targetCharacterChangeAction)
        game->CharacterService->CharacterChangeEvent()->SubscribeOnce(character->CharacterId(), this,
                                                                      _targetCharacterChangeAction);
}

void CharacterAIModelComponent::ClearTargetCharacter()
{
    if (!_targetCharacter)
        return;
    const Handle<GameController> game = GameController::Instance();
    if (game && game->CharacterService)
        game->CharacterService->CharacterChangeEvent()->Unsubscribe(_targetCharacter->CharacterId(), this,
                                                                    _targetCharacterChangeAction);
    _targetCharacter = nullptr;
}

Handle<CharacterView> CharacterAIModelComponent::GetTargetCharacter() const
{
    if (!_targetCharacter)
        return {};
    return GameController::Instance()->CharacterService->GetCharacterViewByCharacterInstanceId(
        _targetCharacter->CharacterInstanceId);
}

CharacterAIModelComponent::Spots CharacterAIModelComponent::GetPotentialSpots(const Handle<FurnitureView>& view)
{
    if (!view || !view->FurnitureController)
        return {};
    // No view or no controller gives an empty list, and so no waiting squares either.
    return view->Spots();
}

CharacterAIModelComponent::Spots
CharacterAIModelComponent::GetPotentialSpotsForCharacter(const Handle<CharacterView>& view)
{
    if (!view)
        return {};
    return view->ServingSpots();
}

std::vector<Vector3> CharacterAIModelComponent::GetPotentialWaitingSpots(const Handle<FurnitureView>& view)
{
    return WaitingSpotsAround(GetPotentialSpots(view));
}

std::vector<Vector3> CharacterAIModelComponent::GetPotentialWaitingSpotsForCharacter(const Handle<CharacterView>& view)
{
    return WaitingSpotsAround(GetPotentialSpotsForCharacter(view));
}

std::vector<Vector3> CharacterAIModelComponent::GetWaitingSpots(Vector3 p)
{
    // The four neighbours one unit away, with the height set to 0: (2, 1, 5) gives (1, 0, 5), (3,
    // 0, 5), (2, 0, 4) and (2, 0, 6). Whether a square can be reached is not tested here.
    return {{p.X - 1, 0, p.Z}, {p.X + 1, 0, p.Z}, {p.X, 0, p.Z - 1}, {p.X, 0, p.Z + 1}};
}

std::vector<CharacterAIModelComponent::UserFurniture> CharacterAIModelComponent::FurnituresInCurrentBoutique() const
{
    const int boutique = GameController::Instance()->CurrentBoutiqueId;
    std::vector<UserFurniture> list;
    for (const UserFurniture& furniture : Player().UserFurnitureList())
        if (furniture->UserBoutiqueId == boutique)
            list.push_back(furniture);
    return list;
}

std::vector<CharacterAIModelComponent::UserFurniture> CharacterAIModelComponent::GetFurnitures(int typeId) const
{
    std::vector<UserFurniture> list;
    // A piece without a definition has no type to compare and is passed over.
    for (const UserFurniture& furniture :
         Player().GetUserFurnitureListByBoutiqueId(GameController::Instance()->CurrentBoutiqueId))
        if (furniture->Furniture && furniture->Furniture->FurnitureTypeId == typeId)
            list.push_back(furniture);
    return list;
}

CharacterAIModelComponent::UserFurniture CharacterAIModelComponent::GetRandomFurniture(int typeId) const
{
    // Queues are not looked at, so the piece chosen may have no room;
    // `GetRandomAvailableFurniture` leaves those out.
    const std::vector<UserFurniture> list = GetFurnitures(typeId);
    if (list.empty()) {
        VessaDebugTrace::TaggedError(Tag, "No furniture type of {0} found, cannot get random one.", TypeName(typeId));
        return nullptr;
    }
    return Random::Shared().Pick(list);
}

CharacterAIModelComponent::UserFurniture CharacterAIModelComponent::GetRandomAvailableFurniture(int typeId) const
{
    std::vector<UserFurniture> list = GetFurnitures(typeId);
    // `GetFurnitures` returns a list of its own, so erasing from it leaves the player's furniture
    // as it was.
    std::erase_if(list, &IsQueueFull);
    if (list.empty()) {
        VessaDebugTrace::TaggedWarning(Tag, "Could not find available furniture type of type {0}.", TypeName(typeId));
        return nullptr;
    }
    return Random::Shared().Pick(list);
}

CharacterAIModelComponent::UserFurniture
CharacterAIModelComponent::GetAvailableFurnitureWithShortestQueue(int typeId) const
{
    std::vector<UserFurniture> list = GetFurnitures(typeId);
    std::erase_if(list, &IsQueueFull);
    if (list.empty()) {
        VessaDebugTrace::TaggedWarning(Tag, "Could not find available furniture type of type {0}.", TypeName(typeId));
        return nullptr;
    }
    // The first pass finds the smallest count and the second keeps the pieces that have it, so
    // chance settles a tie: queues of 2, 1 and 1 leave the last two. Lengths can differ only among
    // registers, because any other piece that got this far has an empty queue.
    int shortest = std::numeric_limits<int>::max();
    for (const UserFurniture& furniture : list)
        shortest = std::min(shortest, furniture->CharacterQueue()->Count());
    std::erase_if(list, [shortest](const UserFurniture& f) { return f->CharacterQueue()->Count() != shortest; });
    return Random::Shared().Pick(list);
}

bool CharacterAIModelComponent::HasQueueableFurnitureType(int typeId) const
{
    // One piece with room is enough; when there is none of this type the answer is false.
    return std::ranges::any_of(GetFurnitures(typeId), [](const UserFurniture& f) { return !IsQueueFull(f); });
}

Handle<FurnitureView> CharacterAIModelComponent::FindClosestFurniture(Vector3 from,
                                                                      const std::vector<UserFurniture>& furnitures,
                                                                      UserFurniture& closest, float minDistance)
{
    // Cleared before the first return, so a caller does not read an old piece when nothing is
    // found.
    closest = nullptr;
    Handle<FurnitureView> answer;
    // `minDistance` is the upper limit of the search: with 10, a piece at 12 is not taken.
    float best = minDistance;
    const Handle<GameController> game = GameController::Instance();
    if (!game || !game->FurnitureService)
        return answer;
    const auto& service = game->FurnitureService;
    for (const UserFurniture& furniture : furnitures) {
        const Handle<FurnitureView> view = service->GetFurnitureView(furniture);
        // A piece without a content view has no position to measure from.
        if (!view || !view->ContentView)
            continue;
        const float distance = (view->ContentView->Position() - from).Magnitude();
        // An equal distance also wins, so pieces at 8, 6 and 6 give the third. The piece, its view
        // and the distance change together, which keeps `closest` and the returned view in step.
        if (distance <= best) {
            closest = furniture;
            answer = view;
            best = distance;
        }
    }
    return answer;
}

int CharacterAIModelComponent::GetQueueMax(const UserFurniture& furniture)
{
    // A register takes a queue of practically any length, other furniture one character. A piece
    // without a definition counts as other furniture.
    if (furniture->Furniture && furniture->Furniture->FurnitureTypeId == int(FurnitureTypeIds::register_))
        return std::numeric_limits<int>::max();
    return 1;
}

bool CharacterAIModelComponent::IsQueueFull(const UserFurniture& furniture)
{
    // For anything but a register, a single character in the queue already makes it full, even if
    // that character is the one asking.
    return furniture->CharacterQueue()->Count() >= GetQueueMax(furniture);
}

bool CharacterAIModelComponent::IsTargetFurnitureQueueFull() const
{
    if (!_targetFurniture) {
        VessaDebugTrace::TaggedError(Tag, "Attempting to check if null furniture has queue full. Returning false.");
        return false;
    }
    return IsQueueFull(_targetFurniture);
}

bool CharacterAIModelComponent::IsTargetFurnitureDirty() const
{
    if (!_targetFurniture) {
        VessaDebugTrace::TaggedError(Tag, "Attempting to check if null furniture is dirty. Returning false.");
        return false;
    }
    // Both must hold: a clean-up time is set and no product is on the piece. The time is not
    // compared with the clock, so one still to come counts as well.
    return _targetFurniture->NextCleanUpTime > 0 && _targetFurniture->ProductId == 0;
}

void CharacterAIModelComponent::QueueForFurniture()
{
    if (!_targetFurniture) {
        VessaDebugTrace::TaggedError(Tag, "Attempting to queue for null furniture. Ignoring.");
        return;
    }
    // Kept apart from the target, so `StopQueueing` leaves the queue that was joined even if the
    // target has changed since. Leave an earlier queue before calling this, as its pointer is
    // overwritten here.
    _currentQueue = _targetFurniture->CharacterQueue();
    _currentQueue->Join(SelfHandle(), GetQueuePriority());
}

void CharacterAIModelComponent::QueueForCharacter()
{
    if (!_targetCharacter) {
        VessaDebugTrace::TaggedError(Tag, "Attempting to queue for null character. Ignoring.");
        return;
    }
    // The same field serves furniture and characters, so just one queue is tracked at a time.
    _currentQueue = _targetCharacter->CharacterQueue();
    _currentQueue->Join(SelfHandle(), GetQueuePriority());
}

bool CharacterAIModelComponent::IsFirstInQueue() const
{
    // Without a queue the answer is false, so a character that never joined does not take itself
    // for the first.
    return _currentQueue && _currentQueue->First() == SelfHandle();
}

void CharacterAIModelComponent::StopQueueing()
{
    // The field is emptied before the queue is left, so whatever the leaving sets off finds no
    // current queue here. The place may be gone already, since a queue can be emptied from
    // elsewhere; hence the test.
    if (const Ptr<Queue> queue = std::exchange(_currentQueue, nullptr))
        if (queue->Contains(SelfHandle()))
            queue->Leave(SelfHandle());
}

// The queue is forgotten, not left: the nodes that joined it leave it as they stop, which the mind's end makes them do
// before this runs, and the boutique's unloading empties every queue at once.
void CharacterAIModelComponent::Despawn()
{
    _currentQueue = nullptr;
    // Also ends a furniture subscription still waiting for its change, so that its callback does
    // not run for a character that has left.
    ClearTargetFurniture();
    ClearCharacterEquipmentGroup();
}

void CharacterAIModelComponent::ClearCharacterEquipmentGroup()
{
    const auto equipment = GetComponentInParent<Korrin::Services::EquipmentController>();
    // A missing controller gives only a warning. When `Despawn` calls this, the queue and the
    // target furniture have been dropped by then.
    if (!equipment) {
        Log::Warning("Cannot find equipment controller ({})", GetObject()->Path());
        return;
    }
    equipment->UnequipAllAnimationProps();
    equipment->DespawnAllBakedProducts();
    equipment->DespawnAllPropsProducts();
}

// A model destroyed with its character must not keep a place in a queue that others wait in.
void CharacterAIModelComponent::OnDestroy()
{
    // Here the place is given up, where `Despawn` only forgets the queue. After a `Despawn` the
    // pointer is null and nothing is left to do.
    if (_currentQueue && _currentQueue->Contains(SelfHandle()))
        _currentQueue->Leave(SelfHandle());
    _currentQueue = nullptr;
}

DESCRIBE(CharacterAIModelComponent)
{
    Base<Component>();
}

DESCRIBE(CharacterAIModel)
{
    Base<Component>();
}
