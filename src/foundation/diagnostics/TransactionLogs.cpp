/*
 * Gives one shared log for each subject, with its file name, columns and limit set at the place
 * where it is made. WriteTimeCheck adds a line of clock readings to the time log.
 */
#include "foundation/diagnostics/TransactionLogs.h"

#include "foundation/time/GameTime.h"
#include "runtime/Numbers.h"
#include "runtime/time/Clock.h"

namespace {
// The columns are written only into an empty file, so a change here does not reach files that
// already have entries.
constexpr const char* CurrencyColumns = "date,currency type,in/out,amount,from,balance";
}

namespace TransactionLogs {

TransactionLog& Coin()
{
    // A local static is initialised once, even when several threads make the first call together.
    // The static is a reference, so nothing is destroyed at exit.
    static auto& log = *new TransactionLog("CoinTransactionLog", CurrencyColumns);
    return log;
}

TransactionLog& Gem()
{
    static auto& log = *new TransactionLog("GemTransactionLog", CurrencyColumns);
    return log;
}

TransactionLog& Debug()
{
    static auto& log = *new TransactionLog("DebugLog");
    return log;
}

TransactionLog& Time()
{
    // These nine names follow the order of the nine values in WriteTimeCheck; change both
    // together.
    static auto& log = *new TransactionLog(
        "TimeLog",
        "state,local_time,unbaise_time,unbaise_time_offset,game_time,elapsed_time,current_time,server_time,calculated");
    return log;
}

TransactionLog& Purchase()
{
    static auto& log = *new TransactionLog("PurchaseLog", "date,type,status,amount,balance,quantity,sku");
    return log;
}

TransactionLog& OldPurchase()
{
    static auto& log = *new TransactionLog("OldPurchaseLog");
    return log;
}

TransactionLog& VipPoint()
{
    static auto& log = *new TransactionLog("VipPointLog", "date,amount,from,balance,vip_level");
    return log;
}

TransactionLog& Profile()
{
    // The empty header is there to reach the third argument, a limit of 100 lines.
    static auto& log = *new TransactionLog("ProfileLog", "", 100);
    return log;
}

TransactionLog& Ticket()
{
    static auto& log = *new TransactionLog("TicketLog", "date,in/out,amount,from,balance");
    return log;
}

void WriteTimeCheck(const std::string& tag)
{
    using Vessa::GameTime;
    // Both clocks are read side by side, so that their difference is not stretched by the work of
    // formatting.
    const DateTime now = Clock::Now(), steady = Clock::SteadyNow();
    // The offset is how far the device's clock has been set away from the steady one, in whole seconds.
    Time().LogToTransactionFile(fmt::format(
        "{},{},{},{},{},{},{},{},{}", tag, now.ToString(), steady.ToString(),
        Truncate<int64_t>((now - steady).TotalSeconds()), GameTime::Time(), GameTime::ElapsedOfflineGameTime(),
        GameTime::CurrentGameTime(), GameTime::ServerNow().ToString(), GameTime::Calculated() ? "True" : "False"));
}

}
