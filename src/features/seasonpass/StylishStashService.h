#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class StylishStashService : public Object {
public:
    enum class StylishStashTransactionPlace { Quest, Challenge };

    static Ptr<StylishStashService> Instance()
    {
        static const auto instance = New<StylishStashService>();
        return instance;
    }

    void Init() {}
    void AddStashGem(int) {}
    void ShowStashGemAnimation(StylishStashTransactionPlace) {}
    /// Whether the current stash still gives its gift with the first purchase.
    bool HasFirstReward() const { return false; }
    int GetFirstPurchaseGiftProductId() const { return 0; }
};
