#pragma once

#include "data/Rows.h"
#include "data/UnlockType.h"
#include "data/economy/MysteryBoxRewardType.h"
#include "runtime/Object.h"
#include "runtime/Property.h"
#include "runtime/Ptr.h"
#include "runtime/Random.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"
#include "runtime/time/TimeSpan.h"

#include <functional>
#include <map>
#include <optional>

class UserDataService;
enum class CurrencyType;

namespace Korrin::Services {

class QuestService;

/// The mystery boxes and the collections that they fill. Nine boxes a period are opened with picks, each filled with
/// a reward drawn by weight when it is opened; the draw prefers the contents of the collections on offer that the
/// player still lacks. Everything here runs on the main thread.
class MysteryService : public Object, public Observable {
public:
    using MysteryBoxTypeEnum = DB::MysteryBoxTypeEnum;

    /// A collection with its contents, in table order.
    struct SetEntry {
        Ptr<DB::MysterySet> Set;
        std::vector<Ptr<DB::MysterySetContent>> Contents;
    };

    /// The stored texts of a player's collection row.
    struct UserMysterySetState {
        static constexpr const char* NONE = "none";
        static constexpr const char* HIDDEN = "hidden";
        static constexpr const char* LOCK = "lock";
        static constexpr const char* READY = "ready";
        static constexpr const char* NEWS = "new";
        static constexpr const char* OUTDATE = "out_date";
        static constexpr const char* FINISH = "finish";
        static constexpr const char* REWARD = "reward";
        static constexpr const char* PROGRESS = "progress";
    };

    static constexpr const char* TimerKey = "MysteryServiceTimer";
    static constexpr int BoxCount = 9;

    /// Without a service given, the one registered as the instance.
    explicit MysteryService(Ptr<UserDataService> userDataService = nullptr);
    ~MysteryService() override;

    // --- The period and the boxes ---

    /// The hours of a period, read from the settings once.
    static float TimePeriod();
    static void SetTimePeriod(float hours);

    bool WaitingToInitialize = false;
    bool IsInitComplete = false;

    std::vector<Ptr<DB::UserMysteryBox>>& UserMysteryBoxList();
    void SetUserMysteryBoxList(std::vector<Ptr<DB::UserMysteryBox>> boxes) { _boxes = std::move(boxes); }
    const std::vector<Ptr<DB::MysteryBoxRewardType>>& MysteryBoxRewardTypeList();
    std::vector<MysteryBoxTypeEnum> IgnoredRewardType;
    /// Replaces the weighted kind pool when set; for the developer tools.
    std::optional<std::vector<MysteryBoxTypeEnum>> CheatMysteryBoxType;
    std::map<MysteryBoxTypeEnum, int> TypeCountHistory;
    std::vector<std::string> TypeItemHistory;

    /// One generator for every draw and for the panel's reveal order.
    Random& RandomSource();
    const Ptr<UserDataService>& GetUserDataService() const { return _data; }

    /// Starts the feature for the player: nine boxes and a first period.
    void InitializeMysteryBox();
    /// Creates the boxes when there are none and closes the first `count` of them empty.
    void RefreshBoxes(int count);
    void OnGameTick(float gameTime);

    /// Until the period ends, by the server's clock; negative once it is over.
    TimeSpan RefreshRemainTime() const;
    int MysteryBoxRefreshGemCost() const;
    bool HasMysteryBoxPickLeft() const;
    bool IsUnlockFirstItem() const;
    int FirstItemIdToGet() const;
    int FirstPackGemAmount();

    void OpenMysteryBox(const Ptr<DB::UserMysteryBox>& box, bool checkOnly);
    /// Fills the box with a drawn reward and saves it. With `checkOnly` the draw is only for showing.
    void GenerateRewardItem(const Ptr<DB::UserMysteryBox>& box, MysteryBoxTypeEnum type, bool checkOnly);
    std::vector<MysteryBoxTypeEnum> TypeWeightPool();
    bool IsIgnoredRewardType(MysteryBoxTypeEnum type) const;
    bool IsUserMysteryBoxContain(MysteryBoxTypeEnum type, int id);
    int GetRewardAmount(MysteryBoxTypeEnum type);
    void InitBox(MysteryBoxTypeEnum type, const Ptr<DB::UserMysteryBox>& box);
    void SetBoxState(const Ptr<DB::UserMysteryBox>& box, const std::string& state);

    /// Buys `amount` tickets with gems; only that conversion exists.
    void ConvertCurrency(CurrencyType from, CurrencyType to, int amount, std::function<void(bool)> callBack);
    int GetGemAmount(CurrencyType from, int amount);

    // --- The collections ---

    const std::vector<SetEntry>& FullMysterySetDict();
    /// The collections on offer with the contents that the player still lacks, which the draws take from.
    const std::vector<SetEntry>& UnlockedMysterySet() const { return _pool; }
    /// The sets of the draw pool, in its order.
    std::vector<Ptr<DB::MysterySet>> MysterySetGachaPool() const;
    virtual bool IsInGachaPool(int mysterySetId) const;

    std::vector<Ptr<DB::UserMysterySet>>& UserMysterySetList();
    void SetUserMysterySetList(std::vector<Ptr<DB::UserMysterySet>> rows);
    Ptr<DB::UserMysterySet> GetUserMysterySet(int mysterySetId);
    /// The ids of the sets that want the player's attention.
    Property<std::vector<int>> NewMysterySetCount{this, "NewMysterySetCount"};
    /// After each rebuild of the pool, with the number of sets in "new".
    Signal<int> OnMysterySetUpdated;

    virtual Ptr<DB::MysterySet> GetMysterySetById(int id) const;
    Ptr<DB::MysterySet> GetMysterySet(const DB::UserMysterySet& row) const;
    Ptr<DB::MysterySet> GetMysterySet(const DB::UserMysteryBox& box) const;
    /// A set that holds the element as a content or offers it as its reward; the first in table order.
    Ptr<DB::MysterySet> GetMysterySet(UnlockTypeEnum type, int id) const;
    const std::vector<Ptr<DB::MysterySetContent>>& ContentsOf(const DB::MysterySet& set) const;
    bool IsRewardItem(UnlockTypeEnum type, int id) const;
    bool IsMysteryContentItem(int itemId) const;
    bool IsMysteryRewardOrContentItem(UnlockTypeEnum type, int id) const;
    /// Whether the player owns every content of the set.
    virtual bool HasUnlockedAllItems(const Ptr<DB::MysterySet>& set) const;
    int GetUnlockedItemCount(const Ptr<DB::MysterySet>& set) const;
    bool HasUnlocked(const DB::MysterySetContent& content) const;
    std::vector<Ptr<DB::MysterySetContent>>
    GetGetchaMysteryContentsList(const Ptr<DB::MysterySet>& set = nullptr) const;

    void UpdateAvailableMysterySet(bool isCheat);
    bool UpdateOrCreateUserMysterySet(const Ptr<DB::MysterySet>& set, bool isCheat);
    void SetMysterySetState(const Ptr<DB::UserMysterySet>& row, const std::string& state);
    void SetMysterySetState(int mysterySetId, const std::string& state);
    /// Gives the content to the player and moves its set on; the set's row, or none when it was not on offer.
    Ptr<DB::UserMysterySet> AddMysterySetContentItem(const Ptr<DB::MysterySetContent>& content);
    bool IsLimitSetOutdated(const DB::MysterySet& set) const;
    bool IsTriggerSetReady(const DB::MysterySet& set) const;
    void ExtendMysteryDate();
    /// The clock of the collections.
    DateTime SetNow() const;

private:
    void OnLevelUp(int level);
    void ClassifyNewRow(const Ptr<DB::UserMysterySet>& row, const DB::MysterySet& set, bool isCheat);
    bool ClassifyExistingRow(const Ptr<DB::UserMysterySet>& row, const DB::MysterySet& set, bool isCheat);
    /// Takes the content out of the pool; the row of its set, or none.
    Ptr<DB::UserMysterySet> RemoveFromPool(const std::string& typeName, int contentId);
    void DrawContent(const Ptr<DB::UserMysteryBox>& box, MysteryBoxTypeEnum type, bool checkOnly);
    void DrawFurniture(const Ptr<DB::UserMysteryBox>& box, bool checkOnly);
    void GrantBox(const DB::UserMysteryBox& box);
    bool IsQuestUnlocked(const DB::MysterySet& set) const;
    bool IsLevelUnlocked(const DB::MysterySet& set) const;
    int Setting(DB::GeneralConfigType type) const;

    Ptr<UserDataService> _data;
    std::vector<Ptr<DB::UserMysteryBox>> _boxes;
    bool _boxesLoaded = false;
    std::vector<Ptr<DB::MysteryBoxRewardType>> _rewardTypes;
    bool _rewardTypesLoaded = false;
    std::optional<std::vector<SetEntry>> _fullSets;
    std::vector<int> _itemIds;
    std::vector<SetEntry> _pool;
    std::vector<Ptr<DB::UserMysterySet>> _userSets;
    bool _userSetsLoaded = false;
    Random _random;
    int _firstPackGems = -1;
    int _tickCountdown = 0;
    int _watchedLevel = 0;
    Subscription _levelWatch;
};

}
