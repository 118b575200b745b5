/*
 * Turns calls from the game's features into named analytics events, which go out through the
 * inherited LogEvent. The simplest operations are complete here and pass a fixed name with at most
 * the caller's own parameters; the others are only declared. Transactions also depend on
 * SendTransactionStat, which starts false, so none is reported until a caller has set it on the
 * instance it reports through.
 */
#pragma once

#include "runtime/time/DateTime.h"
#include "services/analytics/StatisticsCollectingService.h"
#include "services/analytics/TransactionTypes.h"

namespace Korrin::Services {

/// Where every feature reports what the player did; each operation is one named event. Those that carry the
/// player's counters belong on the main thread, the others may come from any.
class StatisticsService : public Vessa::Diagnostics::StatisticsCollectingService {
public:
    using Parameters = Vessa::Diagnostics::EventParameters;

    /// The one in the service container; before there is one, a service that sends nowhere.
    static Ptr<StatisticsService> Instance();

    /// While it is off, `LogTransaction` does nothing.
    bool SendTransactionStat = false;

    // Starting and loading
    using StatisticsCollectingService::LogApplicationLaunched;
    // The using-declaration above is needed for this call: a function declared here hides the
    // base's functions of the same name, and this overload forwards to one of those with no
    // parameters and a null second argument.
    void LogApplicationLaunched() { LogApplicationLaunched({}, nullptr); }
    void LogLoadingStart() { LogEvent("loading_start"); }
    void LogLoadingFinished(int loadingTime);
    void LogBundleDownloadStart() { LogEvent("bundle_dl_start"); }
    void LogBundleDownloadFinished(int loadingTime);
    void LogBundleDownloadLevel();
    void LogUpgradedUserEnterGame() { LogEvent("upgraded_user_enter_game"); }
    void LogDeviceInfo();
    void LogEnterGame();
    void LogNewDayFirstSession();
    void LogOfflineTime();
    // The parameters go through as the caller built them; nothing is added here, so whatever the
    // event should carry must already be in them.
    void LogUpdateGameTime(const Parameters& parameters) { LogEvent("update_game_time", parameters); }
    void LogTransferPlayerPreferences(const std::string& transferPoint);

    // Play
    using StatisticsCollectingService::LogLevelUp;
    // An overload beside the inherited ones, which stay callable only through the
    // using-declaration above.
    void LogLevelUp();
    void LogNewQuestOpened(int questId);
    void LogNewQuestAvailable(int questId);
    void LogQuestCompleted(int questId);
    void LogTaskCompleted(int questId, const std::string& taskDescription);
    void LogTaskProgress(int questId, const std::string& taskDescription, int currentN, int needN);
    void LogAddQuestAlreadyExist(int questId);
    void LogDialogAnimationError(const std::string& part, const std::string& animationName);
    void LogEnterShow(int timeSinceView, int showTimeLeft, int originalSubmissionPeriod);
    void LogMysteryUpdateTime(const std::string& updateType, DateTime serverTime, DateTime nextRefreshTime,
                              double elapsedSec);

    // Money. Report a transaction after the balance has changed.
    void LogTransaction(TransactionType type, TransactionSubType subType, TransactionSubSubType subSubType, int amount,
                        const Value& assetId = 0, const std::string& assetName = {}, int qty = 0,
                        const Value& location = "");
    // Static, like the lookup by category below, so a caller can work out the third transaction
    // type without having the service.
    static TransactionSubSubType GetTransactionSubSubTypeByFurnitureType(std::string_view furnitureType);
    static TransactionSubSubType GetTransactionSubSubTypeByCategory(int categoryId);
    void LogIapEvent(const std::string& sku);
    void LogIapFailEvent(const std::string& reason);
    void LogSpecialDealPopup(const std::string& name);
    void LogSpecialDealClickBuy(const std::string& name);
    void LogAdRequestPopup(const std::string& type, int coinsAmount, int gemsAmount);
    void LogAdButtonTap(const std::string& type, int coinsAmount, int gemsAmount);
    void LogAdCompleted(const std::string& type, int coinsAmount, int gemsAmount);

    // Social
    void LogSocialErrorMsg(const std::string& functionName, const std::vector<std::string>& errorMsg);
    // The element type of the list picks the overload. A bare {} as second argument fits both and
    // does not compile, so an empty list has to name its type.
    void LogSocialErrorMsg(const std::string& functionName, const std::vector<Error>& errors);
    void LogSocialFeatureEnable();
    void LogFacebookIssue();
    void LogClubStatus(const std::string& status);
    void LogClubMemberStatus(const std::string& clubId, const std::string& currentMember,
                             const std::string& memberLimit, bool isLeaveClub);

    // Being const, it can neither set SendTransactionStat nor call the logging operations on this
    // object, which are not const.
    void InitSlotCountForStatitics() const;
    /// Resident megabytes.
    static float GetMemeoryUsuage();

private:
    // Takes the parameters by value, so the set can be extended here without changing the one the
    // caller holds.
    void LogWithCounters(const std::string& eventName, Parameters parameters);
};

}
