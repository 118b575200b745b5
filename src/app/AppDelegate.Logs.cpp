/*
 * Binds the static log names of AppDelegate to the objects that TransactionLogs hands out. Each is
 * a reference, so no log is copied. The binding happens during static initialization, and earlier
 * code must not use these names.
 */
#include "app/AppDelegate.h"
#include "foundation/diagnostics/TransactionLogs.h"

TransactionLog& AppDelegate::CoinLog = TransactionLogs::Coin();
TransactionLog& AppDelegate::GemLog = TransactionLogs::Gem();
TransactionLog& AppDelegate::DebugLog = TransactionLogs::Debug();
TransactionLog& AppDelegate::TimeLog = TransactionLogs::Time();
TransactionLog& AppDelegate::PurchaseLog = TransactionLogs::Purchase();
TransactionLog& AppDelegate::OldPurchaseLog = TransactionLogs::OldPurchase();
TransactionLog& AppDelegate::VipPointLog = TransactionLogs::VipPoint();
TransactionLog& AppDelegate::ProfileLog = TransactionLogs::Profile();
TransactionLog& AppDelegate::TicketLog = TransactionLogs::Ticket();
