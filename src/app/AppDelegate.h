#pragma once

// TODO: not built yet

#include <string>

class AppDelegate {
public:
    class TransactionLog {
    public:
        void LogToTransactionFile(const std::string&, bool) {}
    };

    static inline TransactionLog CoinLog;
    static inline TransactionLog GemLog;
    static inline TransactionLog VipPointLog;
    static inline TransactionLog TicketLog;
    static inline TransactionLog PurchaseLog;
    static inline TransactionLog DebugLog;
};
