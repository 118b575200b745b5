/*
 * Changes the player's balances, XP and VIP points, saves the user row, and reports each change to
 * analytics and the transaction logs. An earn, buy or spend method describes the move as a
 * Transaction, lets Change apply it to the row, saves, and only then reports, so the log line
 * shows the new balance. Spending does not look at whether the balance suffices; the CanSpend
 * methods answer that beforehand. XP can raise several levels in one call, and the rewards of a
 * level go back through EarnCoin and EarnGem. VIP points can raise the VIP level, which in turn
 * sets the key limit and unlocks contents.
 */
#include "player/UserDataService.State.h"

#include "data/economy/LevelConfig.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "player/GameServices.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/QoxaGooglePlayGameServices.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"

using namespace Korrin::Services;

namespace {

// The member pointer says which balance of the user row is meant, so the functions below serve
// every currency without a switch.
struct Currency {
    DistinctProperty<int> DB::UserData::* Balance;
    /// Starts the names of its analytics events.
    const char* AnalyticsName;
    /// Starts the names of its attribution events. A currency without a log has none.
    const char* Name = nullptr;
    TransactionLog* Log = nullptr;
    // Heads the log line and brings its own comma: coin and gem lines start with the currency as a
    // column, while a ticket line starts directly with the direction.
    const char* LogPrefix = "";
};

const Currency Coins{&DB::UserData::UserCoin, "coins", "coin", &TransactionLogs::Coin(), "coin,"};
const Currency Gems{&DB::UserData::UserGem, "gems", "gem", &TransactionLogs::Gem(), "gem,"};
// Without a log there is nothing for TellAttributionAndLog to send, which is why the key methods
// call TellAnalytics alone.
const Currency Keys{&DB::UserData::UserKey, "keys"};
const Currency Tickets{&DB::UserData::UserTicket, "keys", "ticket", &TransactionLogs::Ticket()};

// Amount has no sign of its own: spending 50 is IsIncome false with Amount 50, and Change does the
// subtraction.
struct Transaction {
    bool IsIncome;
    int Amount;
    TransactionPlace Place;
    // A view, not a copy, so the text has to outlive the transaction. The spend methods use it up
    // before they return.
    std::string_view Meta = {};
};

Transaction Income(int amount, TransactionPlace place)
{
    return {true, amount, place};
}

Transaction Expense(int amount, TransactionPlace place, std::string_view meta = {})
{
    return {false, amount, place, meta};
}

void TellAnalytics(const Currency& currency, const Transaction& transaction)
{
    // The direction is joined to the name, so earned coins are reported as "coinsIn" and spent
    // ones as "coinsOut".
    QoxaGoogleAnalyticsService::Instance()->LogTransactionInOutEvent(
        fmt::format("{}{}", currency.AnalyticsName, transaction.IsIncome ? "In" : "Out"),
        {{"TransactionContext", EnumName(transaction.Place)}, {"AmountGained", transaction.Amount}});
}

/// The attribution event and the line of the currency's log.
void TellAttributionAndLog(const DB::UserData& player, const Currency& currency, const Transaction& transaction)
{
    if (!currency.Log)
        return;
    const auto& [isIncome, amount, place, meta] = transaction;
    const char* direction = isIncome ? "in" : "out";
    // Spending coins at level 12 with the meta "dress" gives "coin_out_", the place, then
    // "_lv12_dress". With no meta the last underscore goes as well.
    TenjinService::SendEvent(fmt::format("{}_{}_{}_lv{}{}{}", currency.Name, direction, place, player.UserLevel,
                                         meta.empty() ? "" : "_", meta),
                             amount);
    // The last column is read from the row now, after Change: 50 coins earned on top of 200 are
    // logged with the balance 250.
    currency.Log->LogToTransactionFile(
        fmt::format("{}{},{},{},{}", currency.LogPrefix, direction, amount, place, player.*currency.Balance), true);
}

// With the default bounds only the range of int limits the result, so a balance may go below zero.
// A currency that has a floor or a ceiling passes it in.
void Change(DB::UserData& player, const Currency& currency, const Transaction& transaction, int lowest = INT_MIN,
            int highest = INT_MAX)
{
    auto& balance = player.*currency.Balance;
    // Widened before the minus sign and the sum, so neither can overflow. A balance of 2147483640
    // plus 100 stops at 2147483647 and does not wrap to a negative number.
    const int64_t change = transaction.IsIncome ? transaction.Amount : -int64_t(transaction.Amount);
    balance = static_cast<int>(std::clamp<int64_t>(balance + change, lowest, highest));
}

void CountSpendAfterPurchase(const char* key)
{
    // Counts purchases made with the currency, not the amount spent: a stored 3 goes to 2, 1 and 0
    // over three calls and then stays at 0.
    if (const int count = UserConfigService::Instance()->GetInt(key); count != 0)
        UserConfigService::Instance()->SetInt(key, count - 1);
}

void LogLevelReward(TransactionType type, int amount)
{
    StatisticsService::Instance()->LogTransaction(type, TransactionSubType::level_up, TransactionSubSubType::none,
                                                  amount, 0, "", 0, "");
}

// Paid through the ordinary earn methods, so that level rewards are saved, totalled and logged
// like other income. A reward of zero leaves no trace in any log.
void PayLevelRewards(UserDataService& service, const DB::LevelConfig& level)
{
    if (level.RewardCoin > 0) {
        service.EarnCoin(level.RewardCoin, TransactionPlace::LEVEL_UP);
        LogLevelReward(TransactionType::coins_in, level.RewardCoin);
    }
    if (level.RewardGem > 0) {
        service.EarnGem(level.RewardGem, TransactionPlace::LEVEL_UP);
        LogLevelReward(TransactionType::gems_in, level.RewardGem);
    }
}

// Expects the level just reached. For level 12 it closes the timing interval "Level_11" and opens
// "Level_12", both at the same game time so that no gap lies between them.
void ReportLevelUp(int level, float gameTime)
{
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    const std::string oldName = fmt::format("Level_{0}", level - 1);
    const std::string newName = fmt::format("Level_{0}", level);
    StatisticsService::Instance()->LogLevelUp();
    if (level <= 10)
        analytics->LogFirstStats(newName);
    analytics->FinishTimingInterval(oldName, gameTime, false);
    // There may be no game platform, in which case the achievement is passed over.
    if (const auto platform = GameServices::GamePlatform())
        platform->UnlockLevelUpAchievement(level);
    analytics->StartTimingInterval(newName, gameTime, false);
    // UpdateUserLevel is given no level, so the profile has to hold the new one before the call.
    DynamoDBService::MyUserProfile()->user_level = std::to_string(level);
    DynamoDBService::UpdateUserLevel();
    analytics->LogTimingInterval("LevelUp", oldName, oldName, false);
    analytics->LogRetentionModel("Level_Reach");
    analytics->LogEvent("LevelUp", "level", level);
}

}

void UserDataService::EarnCoin(int amount, TransactionPlace place)
{
    const auto player = UserData();
    const auto transaction = Income(amount, place);
    Change(*player, Coins, transaction);
    // The row first: a failed commit reads back only the rows written, and the statistics' own write (another file)
    // may be the one that fails, leaving coins in memory that the save never held.
    player->Save();
    UserStatLogger()->TotalProfitCoins += amount;
    TellAnalytics(Coins, transaction);
    TellAttributionAndLog(*player, Coins, transaction);
}

// Unlike EarnCoin, leaves TotalProfitCoins alone: that total counts coins earned, not coins
// bought.
void UserDataService::BuyCoin(int amount, TransactionPlace place)
{
    const auto player = UserData();
    const auto transaction = Income(amount, place);
    Change(*player, Coins, transaction);
    player->Save();
    TellAttributionAndLog(*player, Coins, transaction);
    TellAnalytics(Coins, transaction);
}

void UserDataService::SpendCoin(int amount, TransactionPlace place, std::string_view meta)
{
    const auto player = UserData();
    const auto transaction = Expense(amount, place, meta);
    Change(*player, Coins, transaction);
    player->Save();
    TellAnalytics(Coins, transaction);
    // Only spending moves this countdown; earning and buying leave it as it is.
    CountSpendAfterPurchase(UserConfigKey::CashSpentAfterIAPCount);
    TellAttributionAndLog(*player, Coins, transaction);
}

bool UserDataService::CanSpendCoin(int amount)
{
    // Holding exactly the amount is enough.
    return UserData()->UserCoin >= amount;
}

void UserDataService::EarnGem(int amount, TransactionPlace place)
{
    const auto player = UserData();
    const auto transaction = Income(amount, place);
    Change(*player, Gems, transaction);
    player->Save();
    UserStatLogger()->TotalProfitGem += amount;
    TellAnalytics(Gems, transaction);
    TellAttributionAndLog(*player, Gems, transaction);
}

// Bought gems stay out of TotalProfitGem, as bought coins stay out of their total.
void UserDataService::BuyGem(int amount, TransactionPlace place)
{
    const auto player = UserData();
    const auto transaction = Income(amount, place);
    Change(*player, Gems, transaction);
    player->Save();
    TellAnalytics(Gems, transaction);
    TellAttributionAndLog(*player, Gems, transaction);
}

void UserDataService::SpendGem(int amount, TransactionPlace place, std::string_view meta)
{
    const auto player = UserData();
    const auto transaction = Expense(amount, place, meta);
    Change(*player, Gems, transaction);
    player->Save();
    TellAnalytics(Gems, transaction);
    CountSpendAfterPurchase(UserConfigKey::GemSpentAfterIAPCount);
    TellAttributionAndLog(*player, Gems, transaction);
}

bool UserDataService::CanSpendGem(int amount)
{
    return UserData()->UserGem >= amount;
}

void UserDataService::EarnKey(int amount, TransactionPlace place)
{
    const auto player = UserData();
    // Capped at the player's key limit: with 4 keys and a limit of 5, earning 3 leaves 5.
    // UserMaxKey is kept up to date by UpdateUserMaxKeys.
    Change(*player, Keys, Income(amount, place), INT_MIN, player->UserMaxKey);
    player->Save();
    TellAnalytics(Keys, Income(amount, place));
}

void UserDataService::SpendKey(int amount, TransactionPlace place)
{
    const auto player = UserData();
    // The floor of 0 makes a spend larger than the balance empty it: 3 taken from 2 leaves 0.
    Change(*player, Keys, Expense(amount, place), 0);
    player->Save();
    TellAnalytics(Keys, Expense(amount, place));
}

bool UserDataService::CanSpendKey(int amount)
{
    return UserData()->UserKey >= amount;
}

void UserDataService::EarnTicket(int amount, TransactionPlace place)
{
    const auto player = UserData();
    const auto transaction = Income(amount, place);
    Change(*player, Tickets, transaction);
    player->Save();
    TellAnalytics(Tickets, transaction);
    TellAttributionAndLog(*player, Tickets, transaction);
}

void UserDataService::SpendTicket(int amount, TransactionPlace place)
{
    const auto player = UserData();
    const auto transaction = Expense(amount, place);
    // Tickets stop at 0 like keys, but have no ceiling of their own.
    Change(*player, Tickets, transaction, 0);
    player->Save();
    TellAnalytics(Tickets, transaction);
    TellAttributionAndLog(*player, Tickets, transaction);
}

bool UserDataService::CanSpendTicket(int amount)
{
    return UserData()->UserTicket >= amount;
}

void UserDataService::EarnXp(int amount)
{
    // A level and its rewards are one commit: the level alone, saved with the coins, lost the gems to a kill after it.
    Atomically([&] { GainXp(amount); });
}

void UserDataService::GainXp(int amount)
{
    // Listeners may earn more from inside an assignment, so each round starts from the row, and a round changes both
    // fields before it announces either.
    const auto player = UserData();
    player->UserXp += amount;
    // UserXp counts from the start of the current level, and the requirement is read again each
    // round. With 270 XP and levels that need 100 and then 150, the first round leaves 170, the
    // second leaves 20, and the loop ends if the third level needs more than that.
    for (auto current = CurrentLevelConfig(); player->UserXp >= current->RequireXp; current = CurrentLevelConfig()) {
        const int level = player->UserLevel + 1;
        const auto next = GetLevelConfig(level);
        // At the last level the XP is held at the requirement and the surplus is dropped. Without
        // the break the loop would never end, since its condition still holds.
        if (!next || level > LevelCap) {
            player->UserXp = current->RequireXp;
            break;
        }
        // Listeners are not told yet: they would see the new level with the XP of the old one and
        // without its slots.
        player->UserLevel.SetSilently(level);
        // Levels 71 and 81 begin at 1 XP whatever was left over; the others carry the surplus on.
        player->UserXp = level == 71 || level == 81 ? 1 : player->UserXp - current->RequireXp;
        // Written before the level's own rows, so that a write of theirs that fails (a full disk) takes the level back
        // in memory too: a failed commit restores only the rows that were written, and a level left in memory
        // without its slots and rewards would be saved so by the next write that succeeds.
        player->Save();
        // The slot bar rebuilds itself when it hears of the level, so the level's slots exist by then.
        CreateUserSlotsByLevel();
        player->UserLevel.Notify();

        PayLevelRewards(*this, *next);
        ReportLevelUp(level, GameTime());
    }
    // Needed when no level was gained, and when the XP was held at the last level, because neither
    // case passes the save inside the loop.
    player->Save();
}

void UserDataService::EarnXp(int amount, TransactionSubType subType, TransactionSubSubType subSubType, int assetId,
                             const std::string& assetName, int quantity, const std::string& location)
{
    // The statistics entry comes after the XP and its level-ups are done.
    EarnXp(amount);
    StatisticsService::Instance()->LogTransaction(TransactionType::xp_in, subType, subSubType, amount, assetId,
                                                  assetName, quantity, location);
}

void UserDataService::EarnVIP_Pt(int amount, TransactionPlace place)
{
    const auto player = UserData();
    player->UserVIP_Pt += amount;
    // The level follows from the total of points, so one large gain can skip levels. It is only
    // ever raised here, never lowered.
    if (const int reached = GetVIP_LevelConfigByPoint(player->UserVIP_Pt)->VipLevel; reached > CurrentVipLevel()) {
        player->UserVIP_Level = reached;
        QoxaGoogleAnalyticsService::Instance()->LogRetentionModel("VIP_Reach");
        QoxaGoogleAnalyticsService::Instance()->LogEventLevel("VIP_Levelup", fmt::format("VIP_LEVEL_{0}", reached),
                                                              player->UserLevel);
        TenjinService::SendEvent("VIP_Levelup", reached);
    }
    // Written before the contents that the level unlocks, so that a failed write of theirs takes the points back too.
    player->Save();
    // Has to follow the level change, because the limit is read from the configuration of the
    // current VIP level.
    UpdateUserMaxKeys();
    // Until VIP setup is complete, points and level are kept but the contents are not handed out
    // from here.
    if (IsInitVipComplete)
        CheckAndUnlockVIPContents();
    // Stores the key limit set since the save above.
    player->Save();
    // A call with 0 points still works out the level and key limit again, but leaves no line in
    // the log.
    if (amount >= 1)
        TransactionLogs::VipPoint().LogToTransactionFile(
            fmt::format("{},{},{},{}", amount, place, player->UserVIP_Pt, CurrentVipLevel()), true);
}

// Changes the row in memory only; the caller has to save it.
void UserDataService::UpdateUserMaxKeys()
{
    UserData()->UserMaxKey = BASE_MAX_KEY + CurrentVIPLevelConfig()->UserExtraMaxKeys;
}
