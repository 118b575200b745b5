#pragma once

#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"
#include "runtime/Ptr.h"

#include <functional>
#include <string>

/// A price in gems where there is one, and else in coins.
struct Price {
    int Amount = 0;
    bool IsGems = false;

    static Price Of(int gems, int coins) { return gems >= 1 ? Price{gems, true} : Price{coins, false}; }
    CurrencyType Currency() const { return IsGems ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN; }
    std::string SpriteName() const { return IsGems ? "gem" : "coin"; }
};

/// Spends through the game controller, one payment at a time: a second tap while the player is being asked to confirm
/// is ignored.
class PaymentGate {
public:
    /// `purchase` writes what is bought, in the payment's transaction; `callback` follows it.
    void Spend(Price price, TransactionPlace place, std::function<void(bool paid)> callback,
               const std::string& meta = {}, std::function<void()> purchase = {});

private:
    /// Lives as long as the question is open.
    std::weak_ptr<bool> _isOpen;
};
