/*
 * Collects facts about the player and the game into named events and passes them to the
 * collectables through the inherited `LogEvent` and `LogLevelUp`. Many events go through
 * `LogWithCounters`, which adds the player's level, experience, balances and version; others are
 * sent just as given. Entering the game and levelling up share one large set of lifetime counters.
 * `LogTransaction` does more than report: it also moves the stored sequence numbers and the
 * ledgers of bought currency, so it has to run once for each transaction, after the balances have
 * changed.
 */
#include "services/analytics/StatisticsService.h"

#include "controller/GameController.h"
#include "data/catalogue/Category.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "engine/Screen.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/text/Format.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/analytics/UserStatLogger.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "world/FurnitureService.h"

#include <fstream>
#include <unistd.h>

namespace Korrin::Services {
namespace {
using Parameters = StatisticsService::Parameters;

// Needs the user data to be there; nothing is checked here, and an exception goes to the caller.
int PlayerLevel()
{
    return UserDataService::Instance()->UserData()->UserLevel;
}

/// Adds the player's counters; a failure is logged and leaves the set as far as it was filled.
void GetCommonParam(Parameters& parameters)
{
    // Values are assigned, so a caller's entry under one of these names is replaced. The version
    // comes last: if reading it fails, the four player counters are already in and the event still
    // goes out with them.
    try {
        const auto player = UserDataService::Instance()->UserData();
        parameters["current_level"] = player->UserLevel.Get();
        parameters["current_xp"] = player->UserXp.Get();
        parameters["current_coins"] = player->UserCoin.Get();
        parameters["current_gem"] = player->UserGem.Get();
        parameters["current_version"] = Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

std::vector<std::string> AvailableQuestCodes()
{
    std::vector<std::string> codes;
    const auto quests = GameController::Instance()->QuestService();
    for (int id : quests->AvailQuestIdList()) {
        // An id without a quest is logged and skipped, so the result can be shorter than the list
        // of ids: three ids with one unknown give two codes.
        if (const auto quest = quests->GetQuest(id))
            codes.push_back(quest->Code());
        else
            Log::Error("Error: Cannot get quest code due to invalid id");
    }
    return codes;
}

Parameters GetEnterGameLevelUpCommonParams()
{
    const auto player = UserDataService::Instance();
    const UserStatLogger& stats = *player->UserStatLogger();
    const auto questCodes = AvailableQuestCodes();
    // Throws when no first install date is stored. Both callers run this inside `LoggingErrors`,
    // so the outcome is a log entry and no event.
    const DateTime installed =
        Vessa::IO::Preferences::Instance()->ApplicationPreferences().FirstInstalledDateTime().value();
    // The keys are part of the data that receivers get, their spelling included, so correcting one
    // starts a new field. "avaliable_quest_ids" holds the quest codes joined by commas, and
    // "available_quest_qty" counts those same codes, leaving out the ids that were skipped.
    Parameters parameters{{"total_order_count", stats.TotalOrderCount.Get()},
                          {"total_staff_dressup", stats.TotalStaffDressup.Get()},
                          {"total_you_dressup", stats.TotalYoufDressup.Get()},
                          {"total_otherstaff_dressup", stats.TotalOtherStaffDressup.Get()},
                          {"total_othercharacter_dressup", stats.TotalOtherCharacterDressup.Get()},
                          {"total_mannequin_dressup", stats.TotalMannequinfDressup.Get()},
                          {"total_dressup_previewed", stats.TotalDressupPreview.Get()},
                          {"finished_quests_qty", stats.TotalUserFinishedQuests.Get()},
                          {"avaliable_quest_ids", Strings::Join(",", questCodes)},
                          {"available_quest_qty", questCodes.size()},
                          {"total_shows_viewed", stats.TotalShowsViewed.Get()},
                          {"total_shows_entered", stats.TotalShowsEntered.Get()},
                          {"total_voting_sessions", stats.TotalVotingSessions.Get()},
                          {"total_shows_voted", stats.TotalShowsVoted.Get()},
                          {"total_show_great", stats.TotalShowGreat.Get()},
                          {"total_show_good", stats.TotalShowGood.Get()},
                          {"total_shows_collected", stats.TotalShowsCollected.Get()},
                          {"total_items_designed", stats.TotalItemsDesigned.Get()},
                          {"tiles_occuped_percent", player->UserFurnitureList().size()},
                          {"rack_tables_bought", stats.RackTablesBought.Get()},
                          {"other_furni_bought", stats.OtherFurniBought.Get()},
                          {"rotate_furni_total", stats.RotateFurniTotal.Get()},
                          {"recolored_total", stats.RecoloredTotal.Get()},
                          {"putback_total", stats.PutbackTotal.Get()},
                          {"furni_moved", stats.FurniMoved.Get()},
                          {"wallpaper_painted", stats.WallpaperPainted.Get()},
                          {"tile_painted", stats.TilePainted.Get()},
                          {"did_zoom_in", stats.DidCamZoomIn.Get()},
                          {"did_zoom_out", stats.DidCamZoomOut.Get()},
                          {"did_cam_rotate", stats.DidCamRotate.Get()},
                          {"level_bundle_downloaded", stats.CurrentBundleLevel.Get()},
                          {"days_since_install", (Clock::Now() - installed).Days()},
                          {"total_iap_amount", stats.TotalIAPUsd.Get()}};
    GetCommonParam(parameters);
    return parameters;
}

/// The statistics never stop the game.
void LoggingErrors(const std::function<void()>& report)
{
    // Needed where building the parameters can throw: arguments are evaluated before `LogEvent` is
    // entered, so its own catch does not cover them.
    try {
        report();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

/// Follows how much of a currency that was bought is still unspent, and the spendings since it was bought.
struct PurchaseLedger {
    // These refer to the player's stored statistics, so `Record`, though const, changes them.
    // `Purchases` and `Actions` have the same type: the compiler will not notice if they are
    // swapped when a ledger is made.
    NonNegativeStat& Balance;
    StoredStat<int>& Purchases;
    StoredStat<int>& Actions;

    void Record(int amount, bool isPurchase, bool isSpending) const
    {
        // Buying 100 from an empty balance gives balance 100, one purchase and no actions.
        // Spending 30 leaves 70 and counts one action; buying another 100 makes it 170 and sets
        // the actions back to 0. A spending at balance 0 is paid from earned currency and changes
        // nothing.
        if (isPurchase) {
            ++Purchases;
            Actions = 0;
            Balance += amount;
        } else if (isSpending && Balance > 0) {
            Balance += -amount;
            ++Actions;
        }
    }
};

/// The name that the events carry: that of the member, without the underscore that a keyword's member ends in.
template <class E> std::string EventName(E value)
{
    std::string name = EnumName(value);
    if (name.ends_with('_'))
        name.pop_back();
    return name;
}

template <class E> std::string NameUnlessNone(E value)
{
    // An absent subtype is sent as an empty text; `EventName` would send the word "none".
    return value == E::none ? "" : EventName(value);
}

// Shared by the request, tap and completion events of an ad, so that the three can be compared key
// by key.
Parameters AdParameters(const std::string& type, int coins, int gems)
{
    return {{"type", type}, {"coin", coins}, {"gem", gems}};
}
}

Ptr<StatisticsService> StatisticsService::Instance()
{
    // Stands in while no service is registered, so callers can log without a check: its list of
    // collectables starts empty and the events go nowhere. The container is asked at each call, so
    // a service registered later is picked up; a pointer kept from before would still be the idle
    // one.
    static const auto idle = New<StatisticsService>();
    const auto registered = ServiceContainer::TryResolve<StatisticsService>();
    return registered ? registered : idle;
}

void StatisticsService::LogWithCounters(const std::string& eventName, Parameters parameters)
{
    // With nobody listening, the player's data is not even read. This makes such events harmless
    // on the idle instance, where that data may not be loaded.
    if (StatisticsCollectables.empty())
        return;
    GetCommonParam(parameters);
    LogEvent(eventName, parameters);
}

void StatisticsService::LogLoadingFinished(int loadingTime)
{
    LogEvent("loading_finished", {{"loading_time", loadingTime}});
}

void StatisticsService::LogBundleDownloadFinished(int loadingTime)
{
    LogEvent("bundle_dl_finished", {{"loading_time", loadingTime}});
}

void StatisticsService::LogBundleDownloadLevel()
{
    LogWithCounters("user_bundle_download_level",
                    {{"bundle_download_level", GameController::BundleDownloadLevel},
                     {"country_code", UserConfigService::Instance()->GetString("CountryCode")}});
}

void StatisticsService::LogDeviceInfo()
{
    if (StatisticsCollectables.empty())
        return;
    // The device facts of the launch, with the window's size now. A failure here is only a warning: an exception in
    // the log would go out again as a crash report.
    try {
        // Throws while there is no collector, which the catch below turns into the warning. The
        // snapshot is a copy, so the window's size replaces the screen's in this event only and
        // not in the facts that the collector keeps.
        Parameters device = Vessa::Diagnostics::StatisticsCollector::Instance()->DeviceSnapshot();
        device["screen_width"] = Screen::Width();
        device["screen_height"] = Screen::Height();
        LogEvent("device_info", device);
    } catch (const std::exception& error) {
        Log::Warning("The device facts were not sent: {}", error.what());
    }
}

void StatisticsService::LogEnterGame()
{
    if (!StatisticsCollectables.empty())
        LoggingErrors([&] { LogEvent("enter_game", GetEnterGameLevelUpCommonParams()); });
}

void StatisticsService::LogLevelUp()
{
    // The qualified name is needed, as this class's own `LogLevelUp` hides the inherited one. That
    // one has no catch, so `LoggingErrors` also stops what a collectable throws.
    if (!StatisticsCollectables.empty())
        LoggingErrors(
            [&] { StatisticsCollectingService::LogLevelUp(PlayerLevel(), GetEnterGameLevelUpCommonParams()); });
}

void StatisticsService::LogNewDayFirstSession()
{
    // Yesterday by the clock that ignores changes of the device's time, on the local calendar that the day's sales
    // are kept by.
    const int sales = Korrin::Services::FurnitureService::GetDayGain(Clock::SteadyNow().AddDays(-1));
    // "last_day_played_was_record" tells whether there were any sales at all: 0 gives false, 250
    // gives true.
    LogEvent("new_day_first_session",
             {{"last_day_played_sales_total", sales}, {"last_day_played_was_record", sales > 0}});
}

void StatisticsService::LogOfflineTime()
{
    // Game time, the steady clock and the device's clock are sent side by side in one event, so
    // that a changed device time shows as a gap between "unbiased_time" and "device_time".
    LogEvent("offline_time", {{"previous_game_time", ToText(Vessa::GameTime::PreviousGameTime())},
                              {"elapsed_offline_game_time", ToText(Vessa::GameTime::ElapsedOfflineGameTime())},
                              {"start_time", ToText(Vessa::GameTime::StartTime())},
                              {"gametime_time", ToText(Vessa::GameTime::Time())},
                              {"unbiased_time", Clock::SteadyNow().ToString()},
                              {"device_time", Clock::Now().ToString()},
                              {"current_time", ToText(Vessa::GameTime::CurrentGameTime())}});
}

void StatisticsService::LogTransferPlayerPreferences(const std::string& transferPoint)
{
    LogEvent("transfer_player_preferences", {{"transfer_point", transferPoint}});
}

void StatisticsService::LogNewQuestOpened(int questId)
{
    LogWithCounters("new_quest_opened", {{"quest_id", questId}});
}

void StatisticsService::LogNewQuestAvailable(int questId)
{
    LogWithCounters("new_quest_available", {{"quest_id", questId}});
}

void StatisticsService::LogQuestCompleted(int questId)
{
    LogWithCounters("quest_completed", {{"quest_id", questId}});
}

void StatisticsService::LogTaskCompleted(int questId, const std::string& taskDescription)
{
    LogWithCounters("task_completed", {{"quest_id", questId}, {"task_description", taskDescription}});
}

void StatisticsService::LogTaskProgress(int questId, const std::string& taskDescription, int currentN, int needN)
{
    LogWithCounters("task_progress", {{"quest_id", questId},
                                      {"task_description", taskDescription},
                                      {"current_n_value", currentN},
                                      {"need_n_value", needN}});
}

void StatisticsService::LogAddQuestAlreadyExist(int questId)
{
    LogEvent("add_quest_already_exist", {{"quest_id", questId}});
}

void StatisticsService::LogDialogAnimationError(const std::string& part, const std::string& animationName)
{
    LogEvent("dialog_animation_error", {{"part", part}, {"animation_name", animationName}});
}

void StatisticsService::LogEnterShow(int timeSinceView, int showTimeLeft, int originalSubmissionPeriod)
{
    LogWithCounters("enter_show", {{"time_since_view", timeSinceView},
                                   {"show_time_left", showTimeLeft},
                                   {"original_submission_period", originalSubmissionPeriod}});
}

void StatisticsService::LogMysteryUpdateTime(const std::string& updateType, DateTime serverTime,
                                             DateTime nextRefreshTime, double elapsedSec)
{
    LogWithCounters("mystery_update_time", {{"update_type", updateType},
                                            {"server_time", serverTime.ToString()},
                                            {"next_refresh_time", nextRefreshTime.ToString()},
                                            {"elapsed_sec", ToText(elapsedSec)}});
}

void StatisticsService::LogTransaction(TransactionType type, TransactionSubType subType,
                                       TransactionSubSubType subSubType, int amount, const Value& assetId,
                                       const std::string& assetName, int qty, const Value& location)
{
    // Switched off, this skips the bookkeeping as well: sequence numbers and ledgers stand still,
    // and go on from the old values once it is switched on again.
    if (!SendTransactionStat)
        return;
    using enum TransactionType;
    UserStatLogger& stats = *UserDataService::Instance()->UserStatLogger();
    // `amount` carries no sign; the direction comes from `type`. The stock of coins and gems must
    // already include this transaction, because the earlier balances are worked out backwards from
    // the present ones.
    Parameters parameters{{"type", EnumName(type)},
                          {"subtype", NameUnlessNone(subType)},
                          {"subsubtype", NameUnlessNone(subSubType)},
                          {"asset_id", assetId},
                          {"asset_name", assetName},
                          {"qty", qty},
                          {"location", location},
                          {"sequence", stats.TransactionSequence.Get()}};
    // Raised after it was copied into the event: a stored 7 is sent as 7 and becomes 8. This and
    // the ledgers move even when there are no collectables, since only `LogWithCounters` checks
    // for them.
    ++stats.TransactionSequence;

    // The amount if the transaction is of this kind, otherwise 0. This lets the sums below be
    // written once for both directions.
    const auto moved = [&](TransactionType kind) { return kind == type ? amount : 0; };
    const bool isPurchase = subType == TransactionSubType::iap;
    // Coins that come in count as bought only with the subtype iap; a reward of coins leaves the
    // ledger alone, while any coins going out count as a spending. For a transaction in gems both
    // flags are false here, and only the gem ledger below reacts.
    PurchaseLedger{stats.CoinIapBalance, stats.CoinPurchaseSequence, stats.CoinActionSequence}.Record(
        amount, isPurchase && type == coins_in, type == coins_out);
    PurchaseLedger{stats.GemIapBalance, stats.GemPurchaseSequence, stats.GemActionSequence}.Record(
        amount, isPurchase && type == gems_in, type == gems_out);

    // Each event has all seven keys, so receivers never meet a missing one: spending 120 coins
    // sends coins_out = 120 and 0 for the other six.
    for (TransactionType kind : {coins_out, coins_in, gems_in, gems_out, xp_in, keys_in, keys_out})
        parameters[EnumName(kind)] = moved(kind);
    const auto player = UserDataService::Instance()->UserData();
    // Undoes the transaction: with 500 coins left after spending 120, this gives 500 - 0 + 120 =
    // 620. For a kind that moves no coins both terms are 0, and before equals after.
    parameters["coins_before"] = player->UserCoin - moved(coins_in) + moved(coins_out);
    parameters["gems_before"] = player->UserGem - moved(gems_in) + moved(gems_out);
    parameters["coins_after"] = player->UserCoin.Get();
    parameters["gems_after"] = player->UserGem.Get();
    // Read after both ledgers have recorded, so the event shows the bought balance and the
    // sequences with this transaction included.
    parameters["outstanding_bought_coins_balance"] = stats.CoinIapBalance.Get();
    parameters["outstanding_bought_gems_balance"] = stats.GemIapBalance.Get();
    parameters["coin_action_sequence"] = stats.CoinActionSequence.Get();
    parameters["coin_purchase_sequence"] = stats.CoinPurchaseSequence.Get();
    parameters["gem_action_sequence"] = stats.GemActionSequence.Get();
    parameters["gem_purchase_sequence"] = stats.GemPurchaseSequence.Get();
    LogWithCounters("transaction", std::move(parameters));
}

TransactionSubSubType StatisticsService::GetTransactionSubSubTypeByFurnitureType(std::string_view furnitureType)
{
    // The furniture's type has to equal a member's name exactly, upper and lower case included,
    // without the trailing underscore. Renaming a member of the enum therefore makes its furniture
    // fall back to `none`.
    for (TransactionSubSubType kind : EnumMembers<TransactionSubSubType>())
        if (EventName(kind) == furnitureType)
            return kind;
    return TransactionSubSubType::none;
}

TransactionSubSubType StatisticsService::GetTransactionSubSubTypeByCategory(int categoryId)
{
    using enum TransactionSubSubType;
    // Made once, at the first call. The keys are the categories' display names, so a category that
    // is renamed in the catalogue is reported as `none` until its new name is added here. Several
    // names may share a kind: "Hat" and "Ring" both count as accessories.
    static const OrderedMap<std::string, TransactionSubSubType> kinds{
        {"Dresses", dresses},
        {"Tops", tops},
        {"Skirts", skirts},
        {"Shorts", shorts},
        {"Pants", pants},
        {"Coats", coats},
        {"Jumpsuits", jumpsuits},
        {"Jewelry", jewelry},
        {"Swimwear", swimwear},
        {"Lingerie", lingerie},
        {"Shoes", shoes},
        {"Bags", bags},
        {"Purses", purses},
        {"Lens Color", eye},
        {"Face Shape", face_shape},
        {"Skin Tone", skin_colour},
        {"Hairstyle", hair},
        {"Makeup", makeup},
        {"Old Makeup", makeup},
        {"Pose", pose},
        {"Necklace", accessories},
        {"Hand Accessory", accessories},
        {"Hat", accessories},
        {"Ring", accessories},
        {"Accessories", accessories},
        {"Earrings", accessories},
        {"Glasses", accessories},
    };
    const auto category = UserDataService::Instance()->GetCategory(categoryId);
    // An unknown id gives no category, and is answered with `none` just like a name that the table
    // lacks.
    return category ? kinds.ValueOr(category->DisplayName, none) : none;
}

void StatisticsService::LogIapEvent(const std::string& sku)
{
    // The level is sent as text in the two purchase events, but as a number in
    // `LogSocialFeatureEnable`; changing either alters the type that receivers see. `PlayerLevel`
    // runs before `LogEvent` is entered, so an exception from it reaches the caller.
    LogEvent("iap_event", {{"sku", sku}, {"user_level", std::to_string(PlayerLevel())}});
}

void StatisticsService::LogIapFailEvent(const std::string& reason)
{
    LogEvent("iap_fail_event", {{"reason", reason}, {"user_level", std::to_string(PlayerLevel())}});
}

void StatisticsService::LogSpecialDealPopup(const std::string& name)
{
    LogWithCounters("deal_popup", {{"name", name}});
}

void StatisticsService::LogSpecialDealClickBuy(const std::string& name)
{
    LogWithCounters("deal_button_tap", {{"name", name}});
}

void StatisticsService::LogAdRequestPopup(const std::string& type, int coinsAmount, int gemsAmount)
{
    LogWithCounters("ad_request_popup", AdParameters(type, coinsAmount, gemsAmount));
}

void StatisticsService::LogAdButtonTap(const std::string& type, int coinsAmount, int gemsAmount)
{
    LogWithCounters("ad_button_tap", AdParameters(type, coinsAmount, gemsAmount));
}

void StatisticsService::LogAdCompleted(const std::string& type, int coinsAmount, int gemsAmount)
{
    LogWithCounters("ad_completed", AdParameters(type, coinsAmount, gemsAmount));
}

void StatisticsService::LogSocialErrorMsg(const std::string& functionName, const std::vector<std::string>& errorMsg)
{
    // Lower-cased first, so "Request Timeout" and "TIMEOUT" both match, while "timed out" does
    // not. Several matching messages still count as one timeout.
    const bool isTimeout = std::ranges::any_of(
        errorMsg, [](const std::string& text) { return Strings::Contains(Strings::ToLower(text), "timeout"); });
    if (isTimeout)
        QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent("SocialTimeout",
                                                                   DynamoDBService::MyUserProfile()->UserLevel());
    LogEvent("social_error", {{"functionName", functionName}, {"errorMsg", Value::From(errorMsg)}});
}

void StatisticsService::LogSocialErrorMsg(const std::string& functionName, const std::vector<Error>& errors)
{
    std::vector<std::string> messages;
    // Keeps the order and only the message of each error; anything else an `Error` holds is not
    // reported. An empty list still leads to an event, with an empty list of messages.
    std::ranges::transform(errors, std::back_inserter(messages), &Error::Message);
    LogSocialErrorMsg(functionName, messages);
}

void StatisticsService::LogSocialFeatureEnable()
{
    const int joinLevel =
        ParseInt(UserDataService::Instance()->GetGeneralConfigValue(DB::GeneralConfigType::SocialJoinClubLevel));
    LogEvent("social_feature_enable", {{"user_level", PlayerLevel()},
                                       {"join_club_level", joinLevel},
                                       {"feature_enable", GameController::Instance()->IsSocialFeatureEnabled}});
}

void StatisticsService::LogFacebookIssue()
{
    const auto profile = DynamoDBService::MyUserProfile();
    LogEvent("facebook_issue", {{"user_id", profile->user_id}, {"facebook_id", profile->facebook_id}});
}

void StatisticsService::LogClubStatus(const std::string& status)
{
    LogEvent("club_status", {{"status", status}});
}

void StatisticsService::LogClubMemberStatus(const std::string& clubId, const std::string& currentMember,
                                            const std::string& memberLimit, bool isLeaveClub)
{
    // On leaving, `currentMember` still includes the player who goes: "12" is sent as 11. On
    // joining it is sent as it came. It is parsed before either event goes out, so an exception
    // here means neither is sent.
    const int members = ParseInt(currentMember) - (isLeaveClub ? 1 : 0);
    LogClubStatus(isLeaveClub ? "leave_club" : "join_club");
    LogEvent("club_member_status",
             {{"club_id", ParseLong(clubId)}, {"current_member", members}, {"member_limit", ParseLong(memberLimit)}});
}

void StatisticsService::InitSlotCountForStatitics() const
{
    const auto player = UserDataService::Instance();
    // A slot is in use when its state differs from the enum's zero value, so the member with the
    // value 0 has to stay the one for an unused slot.
    const auto isInUse = [](const Ptr<DB::UserSlot>& slot) { return slot->SlotState != DB::SlotState{}; };
    int boutiqueId = 0;
    // The count is replaced, not added to, so calling this again is harmless. Boutique ids start
    // at 1: the first entry of `SlotsBoutique` belongs to boutique 1, the second to boutique 2,
    // and the length of that array decides how many boutiques are counted.
    for (int& count : player->UserStatLogger()->SlotsBoutique)
        count = static_cast<int>(std::ranges::count_if(player->GetSlotListByBoutiqueId(++boutiqueId), isInUse));
}

float StatisticsService::GetMemeoryUsuage()
{
    long pages = 0;
    long residentPages = 0;
    // The second figure of this Linux file is the resident set in pages. If it cannot be opened,
    // both variables stay 0 and so does the result.
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    // Megabytes of a million bytes: 50000 pages of 4096 bytes are 204800000 bytes, which gives
    // 204.8. The page size is asked of the system because it is not the same on all devices.
    return static_cast<float>(residentPages * sysconf(_SC_PAGESIZE)) / 1e6f;
}

}
