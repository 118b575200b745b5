#include "app/AppDelegate.h"

namespace {
constexpr const char* CurrencyColumns = "date,currency type,in/out,amount,from,balance";
}

TransactionLog& AppDelegate::CoinLog = *new TransactionLog("CoinTransactionLog", CurrencyColumns);
TransactionLog& AppDelegate::GemLog = *new TransactionLog("GemTransactionLog", CurrencyColumns);
TransactionLog& AppDelegate::DebugLog = *new TransactionLog("DebugLog");
TransactionLog& AppDelegate::TimeLog = *new TransactionLog(
    "TimeLog",
    "state,local_time,unbaise_time,unbaise_time_offset,game_time,elapsed_time,current_time,server_time,calculated");
TransactionLog& AppDelegate::PurchaseLog =
    *new TransactionLog("PurchaseLog", "date,type,status,amount,balance,quantity,sku");
TransactionLog& AppDelegate::OldPurchaseLog = *new TransactionLog("OldPurchaseLog");
TransactionLog& AppDelegate::VipPointLog = *new TransactionLog("VipPointLog", "date,amount,from,balance,vip_level");
TransactionLog& AppDelegate::ProfileLog = *new TransactionLog("ProfileLog", "", 100);
TransactionLog& AppDelegate::TicketLog = *new TransactionLog("TicketLog", "date,in/out,amount,from,balance");
