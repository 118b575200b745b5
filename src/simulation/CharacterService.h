#pragma once

#include "player/UserDataService.h"
#include "runtime/ObservableList.h"
#include "simulation/DialogCharacter.h"

#include <optional>

class CharacterChangeEvent;
class CharacterView;
class FeederTask;
class FeederTaskManager;
class StaffTask;
class StaffTaskManager;

namespace Korrin::Services {

class FeederCharacter;
class OrthographicCharacter;
class StaffCharacter;

/// Owns every character: those in the boutique, and those that dialogs and other screens show close up. It also decides
/// when a shopper asks for help and what helping pays. The game controller holds and drives it. Main thread only.
class CharacterService : public Object, public Observable {
public:
    enum class AssistRewardKind { Cash, Gem, XP, Ticket };
    struct AssistReward {
        AssistRewardKind Kind = AssistRewardKind::Cash;
        /// Empty for gems and tickets, which their popups pay.
        ::UserDataService::Reward Reward{};
    };

    CharacterService(Ptr<::UserDataService> player, Handle<AssetVornService> packages);

    /// The pool of the characters' figures.
    static constexpr auto CharacterSpawnPoolName = "SpawnPool (Character)";

    /// Destroys all figures. The service is of no use afterwards.
    void Destroy();

    // The boutique

    /// Customers, staff and the feeder, in order of arrival.
    ObservableList<Ptr<QoxaCharacter>> CharacterList;
    bool CanSelectCharacter = false;
    bool IsShowingChataracter = false;

    /// Whether the bubbles may be used. A change is announced as "CanDoNormalAction".
    bool CanDoNormalAction() const { return _canDoNormalAction; }
    void SetCanDoNormalAction(bool value);

    /// Staff and the feeder count against the limit too, and so do shoppers on their way in.
    bool CanSpawnCustomer() const;
    /// With those on their way in.
    int GetCustomerCount() const;
    int GetStaffCount() const;
    /// Takes over the game controller's `NeedAssist`, `AssistTask` and `AssistMode`.
    void AddCustomer(const Ptr<DB::Character>& definition, bool hasVideoAd = false);
    /// As AddCustomer, but so that her arrival holds up no frame: the packages of what she wears, her make-up's too,
    /// are read and their pictures decoded on workers first; then she is made and dressed out of sight, a step a
    /// frame, and comes in once dressed, unless the boutique has been left, its characters hidden or removed
    /// meanwhile. The game's spawner uses this.
    void AddCustomerWhenReady(const Ptr<DB::Character>& definition, bool hasVideoAd = false);
    int ArrivingCount() const { return static_cast<int>(_arriving.size()); }
    /// The character ids of the customers in the boutique and of those on their way in, once for each.
    std::vector<int> CustomerIdsPresent() const;
    void RemoveCustomer(Ptr<QoxaCharacter> character);
    void LoadStaffByBoutiqueId(int boutiqueId);
    /// Has the packages that the staff of a boutique wear, their make-up's too, read and their pictures decoded on
    /// workers, with the figures', and keeps them read until `LoadStaffByBoutiqueId` has dressed the staff: the
    /// boutique's first load then decodes none of them on the main thread. `done` comes as `PreloadVorn`'s does.
    void ReadStaffAhead(int boutiqueId, std::function<void(bool)> done);
    /// Has the clips of what the characters do, and the pose that held products are baked in, read on workers, so
    /// that the first use of one reads nothing on the main thread. The boutique's load calls it.
    static void ReadClipsAhead();
    void AddStaff(const Ptr<DB::UserCharacter>& userCharacter);
    void AddFeeder(const Ptr<DB::Character>& definition);
    void RemoveAllCharacters();

    /// While they are hidden no customer comes, and the minds of all but the feeder stand still.
    void HideCharacters();
    void ShowCharacters(bool canSelectCharacter);

    bool HasUserUnlockStaff(int characterId) const;
    /// Hires a member of staff. It does nothing for anybody else, or a second time.
    void CreateStaff(int characterId);

    void RequestStaffTask(const Ptr<StaffTask>& task);
    const Ptr<StaffTaskManager>& StaffTasks() const { return _staffTasks; }
    const Ptr<FeederTaskManager>& FeederTasks() const { return _feederTasks; }
    void RequestFeederTask(const Ptr<FeederTask>& task);
    /// Empty for one who is not on the floor.
    Ptr<StaffCharacter> GetStaffByCharacterId(int characterId) const;
    Ptr<FeederCharacter> GetFeederByCharacterId(int characterId) const;
    const Ptr<::CharacterChangeEvent>& CharacterChangeEvent() const { return _changeEvent; }

    std::vector<Handle<CharacterView>> CharacterViewList;
    void RegisterCharacterView(Handle<CharacterView> view);
    void UnregisterCharacterView(Handle<CharacterView> view);
    Handle<CharacterView> GetCharacterViewByCharacterInstanceId(int instanceId) const;
    /// Brings the bubbles up to date; for every game tick.
    void UpdateCharacterViewModelState();

    // Assists

    /// A shopper who needs help is on the floor, and so no other asks.
    bool HasAssist = false;
    /// Game times, 0 until first set.
    float LastAssistTime = 0;
    float LastAssistTaskTime = 0;
    bool LastAssistSuccessful = false;
    bool LastAssistTaskSuccessful = false;
    /// For developers: everybody asks; the bubble cycles through the occasions.
    bool CheatAssistEnabled = false;
    bool CheckIconEnabled = false;
    /// For developers: what the next help that is no task pays, whatever the shopper's chances.
    std::optional<AssistRewardKind> CheatNextAssistReward;

    /// Whether the next customer asks for help. It sets the game controller's `AssistTask`.
    bool NeedAssist(int assistTaskCount);
    /// Rolls what helping pays, and pays nothing.
    AssistReward HelpShopper(const Ptr<QoxaCharacter>& shopper);
    /// Who last set out to help.
    Ptr<StaffCharacter> AssistStaff() const;
    /// Seconds, drawn afresh at every call.
    float SuccessAssistInterval() const { return AssistInterval(240, 480); }
    float FailAssistInterval() const { return AssistInterval(60, 180); }
    float SuccessAssistTaskInterval() const { return AssistInterval(180, 360); }
    float FailAssistTaskInterval() const { return AssistInterval(60, 240); }

    // Close-ups

    Ptr<DialogCharacter> CreateDialogCharacter(int characterId, DialogPosition position);
    /// Men and pets ignore the list.
    Ptr<DialogCharacter> CreateDialogCharacter(int characterId, const std::vector<std::string>& clothList,
                                               DialogPosition position);
    Ptr<OrthographicCharacter> CreateOthographicCharacter(int characterId, DialogPosition position);
    void RemoveDialogCharacter(Ptr<DialogCharacter> character);
    void RemoveOrthographicCharacter(const Ptr<OrthographicCharacter>& character);

    /// One without a figure, in the outfit that the player is trying on it.
    Ptr<QoxaCharacter> GetTempCharacter(int characterId, int contestId);
    /// The one in the boutique, or else a temporary one. Ids below 2 stand for the avatar.
    Ptr<QoxaCharacter> GetAnyCharacterByCharacterId(int characterId, int contestId);
    /// The saved outfit of one of the player's staff, and the default one of anybody else.
    static ItemList GetOutfit(::UserDataService& player, int characterId);
    /// The same, as item ids or asset ids.
    std::vector<std::string> GetCharacterWearingIds(int characterId) const;
    std::vector<std::string> GetCharacterWearingAssetIds(int characterId) const;

private:
    void StartOnFreeSquare(QoxaCharacter& character);
    bool HasAvailableOccasion() const;
    float AssistInterval(float shortest, float longest) const;
    QoxaCharacter::Spawner DialogSpawner(int characterId) const;

    /// A shopper made as AddCustomer makes her, not yet dressed nor in the boutique; none without a definition.
    Ptr<QoxaCharacter> MakeCustomer(const Ptr<DB::Character>& definition, bool hasVideoAd);
    /// Lets a dressed shopper in at the spawn point.
    void LetIn(const Ptr<QoxaCharacter>& character, std::optional<Vector3> at = {});
    /// The steps of one arrival once her packages are read, and what drives them: a step a frame.
    /// `packages` are those read ahead for her, which stay read until she is dressed.
    Routine Arrive(Ptr<DB::Character> definition, ItemList outfit, bool hasVideoAd, int visit, bool needAssist,
                   bool assistTask, Ptr<DB::Occasions> assistMode, std::vector<std::string> packages);
    /// Whether nobody stands or walks where a shopper comes in, nor on the first stretch of her way to the door.
    bool IsDoorClear() const;
    /// Where one kept out for long steps in: the spawn point, or while somebody still stands there, the nearest place
    /// beside it along the street where nobody does.
    Vector3 StepInPlace() const;
    /// Seconds at most that a shopper waits to come in while the door is not clear.
    static constexpr float MostHeldAtDoor = 20;
    /// Takes one arrival of the character off the list of those on their way in.
    void Arrived(int characterId);
    /// Her own clothes: the default items of her definition.
    ItemList OutfitForVisit(const DB::Character& definition) const;
    void StepArrival(Routine arrival);

    static QoxaCharacter::Spawner SpawnerOf(std::string kind);
    /// The player's own characters, the avatar among them, that work in the boutique: its own and those of every
    /// boutique.
    std::vector<Ptr<DB::UserCharacter>> StaffOf(int boutiqueId) const;
    static void DespawnFigure(QoxaCharacter::Figure figure);

    Ptr<::UserDataService> _player;
    Handle<AssetVornService> _packages;
    /// What `ReadStaffAhead` keeps read until the staff are dressed.
    std::vector<std::string> _staffAhead;
    /// Shoppers on their way in (their packages being read, or being dressed), and a count that moves on whenever
    /// those on their way must not come.
    std::vector<int> _arriving;
    int _visits = 0;
    Ptr<StaffTaskManager> _staffTasks;
    Ptr<FeederTaskManager> _feederTasks;
    Ptr<::CharacterChangeEvent> _changeEvent;
    std::vector<Ptr<DialogCharacter>> _dialogCharacters;
    bool _shouldSpawnCustomers = true;
    bool _canDoNormalAction = true;
};

}
