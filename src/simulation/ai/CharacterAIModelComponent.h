#pragma once

#include "engine/scene/Component.h"
#include "simulation/CharacterQueue.h"
#include "world/ChangeHub.h"
#include "world/grid/CharacterAIException.h"

#include <limits>

class CharacterView;
class FurnitureView;
class UserDataService;

namespace Korrin::Models::DB {
class UserFurniture;
}
namespace Korrin::Services {
class QoxaCharacter;
}

/// A spot search found nothing that the caller may use.
class GetSpotFailedException : public CharacterAIException {
public:
    using CharacterAIException::CharacterAIException;
};

/// Counts down in game time, and stands still while it is paused and while the player is away from the game. One
/// never started reads as elapsed.
class CharacterTimer : public Object {
public:
    explicit CharacterTimer(Ptr<::UserDataService> player) : _player(std::move(player)) {}

    void Start(float seconds);
    bool HasElapsed() const;
    void Pause();
    void Resume();
    void SetActive(bool active) { active ? Resume() : Pause(); }

private:
    float Now() const;

    Ptr<::UserDataService> _player;
    float _targetTime = 0;
    float _remainingTime = 0;
    bool _paused = false;
};

/// One line on what a mind is doing, for developers.
class GizmoState : public Object {
public:
    const std::string& GetGizmoString() const { return _gizmoString; }

protected:
    void SetText(std::string text) { _gizmoString = std::move(text); }

private:
    std::string _gizmoString = "????";
};

/// What one character's mind knows and shares between its nodes: what it is dealing with, the queue it stands in,
/// and its flags. It also answers the mind's questions about the boutique. It sits on the mind's object, below the
/// character. Main thread only.
class CharacterAIModelComponent : public Component {
public:
    using UserFurniture = Ptr<Korrin::Models::DB::UserFurniture>;
    using Character = Ptr<Korrin::Services::QoxaCharacter>;
    using Queue = ::CharacterQueue<CharacterAIModelComponent>;
    using Spots = std::vector<Handle<Transform>>;

    static constexpr float Forever = std::numeric_limits<float>::max();

    bool AssistTask = false;
    bool NeedAssist = false;
    bool RequestAssist = false;
    bool RequestAdvice = false;
    bool WaitForAssist = false;
    bool OnNormalLeave = false;
    bool OnNormalEnterAgain = false;
    bool Sync = false;
    /// Engine seconds at which the character was hidden; 0 once accounted for.
    float OnDisableTime = 0;

    void SetCharacter(const Character& character) { _character = character; }
    /// Empty once the character has gone.
    Character GetCharacter() const { return _character.Lock(); }
    ::UserDataService& Player() const;
    /// Empty while the furniture cannot tell of changes.
    static Ptr<ISubscribable> FurnitureHub();
    CharacterTimer& Timer();

    // Targets. Each callback runs once, when the player picks the target up.

    void SetTargetFurniture(const UserFurniture& furniture, std::function<void()> onChanged);
    void ClearTargetFurniture();
    const UserFurniture& TargetFurniture() const { return _targetFurniture; }
    bool IsTargetFurnitureNull() const { return !_targetFurniture; }
    /// The view of the target, or none.
    Handle<FurnitureView> GetTargetFurniture() const;
    bool IsTargetFurnitureHasAttachment() const;
    void SetTargetCharacter(const Character& character, std::function<void()> onChanged);
    void ClearTargetCharacter();
    const Character& TargetCharacter() const { return _targetCharacter; }
    Handle<CharacterView> GetTargetCharacter() const;

    // Spots: where to stand at a piece or a character, and the squares around those to wait on.

    virtual Spots GetPotentialSpots(const Handle<FurnitureView>& view);
    virtual Spots GetPotentialSpotsForCharacter(const Handle<CharacterView>& view);
    std::vector<Vector3> GetPotentialWaitingSpots(const Handle<FurnitureView>& view);
    /// The same around where others stand to serve a character.
    std::vector<Vector3> GetPotentialWaitingSpotsForCharacter(const Handle<CharacterView>& view);
    static std::vector<Vector3> GetWaitingSpots(Vector3 position);

    // The furniture of the boutique on show

    std::vector<UserFurniture> FurnituresInCurrentBoutique() const;
    std::vector<UserFurniture> GetFurnitures(int furnitureTypeId) const;
    UserFurniture GetRandomFurniture(int furnitureTypeId) const;
    UserFurniture GetRandomAvailableFurniture(int furnitureTypeId) const;
    UserFurniture GetAvailableFurnitureWithShortestQueue(int furnitureTypeId) const;
    bool HasQueueableFurnitureType(int furnitureTypeId) const;
    /// Ties go to the later piece.
    static Handle<FurnitureView> FindClosestFurniture(Vector3 from, const std::vector<UserFurniture>& furnitures,
                                                      UserFurniture& closest, float minDistance = Forever);

    // Queues

    static int GetQueueMax(const UserFurniture& furniture);
    static bool IsQueueFull(const UserFurniture& furniture);
    bool IsTargetFurnitureQueueFull() const;
    /// Waits to be cleaned, and holds nothing.
    bool IsTargetFurnitureDirty() const;
    void QueueForFurniture();
    void QueueForCharacter();
    bool IsQueueing() const { return static_cast<bool>(_currentQueue); }
    bool IsFirstInQueue() const;
    void StopQueueing();
    virtual int GetQueuePriority() const { return -1; }

    // Life

    virtual void StopCurrentTask() {}
    virtual void ExitImmediately() {}
    virtual void Spawn() { ClearCharacterEquipmentGroup(); }
    /// Forgets the queue without leaving it: the nodes that joined leave, and stop before this runs.
    virtual void Despawn();
    virtual std::string GetGizmoStateString() const { return {}; }
    void ClearCharacterEquipmentGroup();

protected:
    Handle<CharacterAIModelComponent> SelfHandle() const
    {
        return Handle<CharacterAIModelComponent>(const_cast<CharacterAIModelComponent*>(this));
    }

private:
    void OnDestroy() override;

    mutable Ptr<::UserDataService> _player;
    UserFurniture _targetFurniture;
    ISubscribable::Action _targetFurnitureChangeAction;
    /// Set when the one change that the subscription waits for has come, and the hub has let it go.
    std::shared_ptr<bool> _targetFurnitureChanged;
    Character _targetCharacter;
    ISubscribable::Action _targetCharacterChangeAction;
    WeakPtr<Korrin::Services::QoxaCharacter> _character;
    Ptr<Queue> _currentQueue;
    Ptr<CharacterTimer> _timer;
};

/// Marks an object of a mind's template as the model's place. It has no behaviour.
class CharacterAIModel : public Component {};
