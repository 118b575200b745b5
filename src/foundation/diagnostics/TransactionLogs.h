#pragma once

#include "foundation/diagnostics/TransactionLog.h"

/// The logs for customer support, which the application opens as it starts and closes as it quits; `AppDelegate`
/// names them too. Each is made on first use and never destroyed, since a worker may write after main has returned.
namespace TransactionLogs {

TransactionLog& Coin();
TransactionLog& Gem();
TransactionLog& Debug();
TransactionLog& Time();
TransactionLog& Purchase();
/// The purchases that an older version of the game wrote; only read.
TransactionLog& OldPurchase();
TransactionLog& VipPoint();
TransactionLog& Profile();
TransactionLog& Ticket();

/// Writes to the time log where the clocks stand: the tag, the device's time, the steady clock and its offset, the
/// game's time, time away and current time, the server's start time plus the time since return, and whether the game
/// time was worked out.
void WriteTimeCheck(const std::string& tag);

}
