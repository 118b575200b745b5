#pragma once

#include "data/Rows.h"
#include "runtime/Bytes.h"
#include "runtime/Property.h"
#include "runtime/Routine.h"
#include "runtime/time/DateTime.h"

class UserDataService;

namespace Korrin::Services {

class QuestService;

/// A special deal as the scheduler sees it: its row, its seasonal window, and the player's record of it.
class QoxaSpecialDeal : public Object, public Observable {
public:
    QoxaSpecialDeal(const Ptr<UserDataService>& userDataService, Ptr<DB::SpecialDeal> info);

    const Ptr<DB::SpecialDeal> SpecialDealInfo;
    /// Unset when the row's text does not read.
    DateTime SeasonalStartTime;
    DateTime SeasonalEndTime;
    /// The run of a seasonal deal that comes back whose dates these are; 0 for the row's own.
    int64_t Occurrence = 0;

    /// Made and stored when the player has none yet.
    Ptr<DB::UserSpecialDeal> UserSpecialDeal() const;
    int SpecialDealId() const;
    /// The id that the player's record of this run of the deal is kept under, as the shown-once lists are.
    int RecordId() const;
    int TriggerQuestId() const;
    /// The seconds that it runs once started.
    int TotalCountdownSeconds() const;
    bool IsSeasonalDeal() const;

private:
    WeakPtr<UserDataService> _userDataService;
};

/// Decides which special deals are on offer: which may be, when one starts (a session's start, a quest, a level),
/// the ordered list of those running with their countdowns, and their end. It grants nothing: a deal is bought
/// through the purchase service. Main thread only.
class SpecialDealService : public Object, public Observable {
public:
    SpecialDealService(Ptr<UserDataService> userDataService, Ptr<QuestService> questService);

    /// The running deals; the first is on top.
    std::vector<Ptr<QoxaSpecialDeal>> ActiveDeals;
    /// While the deal popup is open.
    bool IsShowingPopup = false;

    int ActiveDealCount() const { return static_cast<int>(ActiveDeals.size()); }

    void OnStartSession();
    void OnQuestComplete(int questId);
    void OnLevelUp(int level);
    /// On every game tick: one comparison until a deal's end has come.
    void CheckDealStatus();
    /// Drops the deals that are bought or have ended.
    void UpdateActiveDeals();

    /// Whether the deal is among those on offer now.
    virtual bool IsActiveDeal(int dealId) const;
    /// Brings a running deal to the top; false when it is not running.
    bool MoveActiveDealToTop(const Ptr<DB::SpecialDeal>& specialDeal);
    /// The running deal after or before this one, round the list; the top one for a deal that has ended.
    Ptr<QoxaSpecialDeal> GetNextDeal(const Ptr<QoxaSpecialDeal>& currentDeal, bool isNextDeal) const;
    /// The running deal before this one: before the first comes the last. Nothing when none runs.
    Ptr<QoxaSpecialDeal> GetPreviousDeal(const Ptr<QoxaSpecialDeal>& currentDeal) const;
    Ptr<QoxaSpecialDeal> GetSpecialDealByQuestId(int questId) const;
    std::vector<Ptr<QoxaSpecialDeal>> GetSpecialDealsByQuestId(int questId) const;
    /// Those bought, started at least once, or in a season that has not ended: their pictures are fetched.
    std::vector<int> GetBoughtOrSeenSepcialDeals() const;

    /// The deals shown once in the popup, and once as the main menu's icon; kept in the preferences.
    const std::vector<int>& ShowDealIdList();
    void AddShowDealId(int dealId);
    void SaveShowDealIdList();
    const std::vector<int>& ShowDealIconIdList();
    void AddShowDealIconId(int dealId);
    void SaveShowDealIconIdList();

    /// Starts deals whatever their rules say, for a review of the game: every one not bought, or those listed.
    void CheatUnlockAllDeal(bool showInactive, const std::vector<int>& onlyUnlockEarlyDealIds = {});
    void CheatUnlockDeal(bool showInactive, const std::vector<int>& onlyUnlockEarlyDealIds = {});

    /// In UTC, which stop times are kept in.
    static DateTime GetCurrentTime();

    /// A deal's replacement picture: its address, whether it is on, and its version, by deal id. The popup shows it
    /// in place of the deal's own picture only when all three hold the deal and it is on; nothing fills them yet.
    std::map<int, std::string> DealUrlDict;
    std::map<int, bool> DealEnableUrlDict;
    std::map<int, int> DealUrlVersionDict;
    /// Downloads a picture on the main thread's dispatcher; with an empty path it ends without an answer.
    static Routine LoadImageAsyncEnumerator(std::string path, std::function<void(bool success, Bytes data)> callback);
    /// Keeps a downloaded picture as "specialdeal_<id>_<version>.jpg" in the temporary folder and answers its path.
    void SaveToGallery(int dealId, int version, const Bytes& rawData, const std::function<void(std::string)>& callback);

    static constexpr auto ShowDealListKey = "show_deal_list";
    static constexpr auto ShowDealIconListKey = "show_deal_icon_list";

private:
    void InitActiveDeals();
    void UpdateEligibleDeals();
    bool IsEligible(const QoxaSpecialDeal& deal, int level);
    void CreateActiveDeal(const Ptr<QoxaSpecialDeal>& deal);
    void UpdateSessionDealsEndtime();
    void ExtendSpecialDeal();
    void StartTriggeredDeals(const std::vector<Ptr<QoxaSpecialDeal>>& deals);
    void Unlock(bool showInactive, const std::vector<int>& ids, bool onlyFirst, int onlyId);
    bool IsDownloaded(const QoxaSpecialDeal& deal) const;
    static void DownloadSpecialDeal(int specialDealId);
    void ReleaseNextTimeup();
    bool IsActive(const Ptr<QoxaSpecialDeal>& deal) const;
    /// In the running deals; -1 for one that no longer runs.
    int PositionOf(const Ptr<QoxaSpecialDeal>& deal) const;

    Ptr<UserDataService> _userDataService;
    Ptr<QuestService> _questService;
    std::optional<std::vector<int>> _showDealIdList, _showDealIconIdList;
    std::vector<Ptr<QoxaSpecialDeal>> _eligibleDealPool;
    std::vector<Ptr<QoxaSpecialDeal>> _qoxaSpecialDealList;
    DateTime _nextTimeup;
};

}
