/*
 * Sends a payment to the game controller and drops further ones until that one is answered,
 * tracked by a flag that the answer closure owns.
 */
#include "features/orders/PaymentGate.h"

#include "controller/GameController.h"

void PaymentGate::Spend(Price price, TransactionPlace place, std::function<void(bool)> callback,
                        const std::string& meta, std::function<void()> purchase)
{
    if (const auto isOpen = _isOpen.lock(); isOpen && *isOpen)
        return;
    const auto isOpen = std::make_shared<bool>(true);
    // Held weakly, so an answer closure destroyed without being called opens the gate again too.
    _isOpen = isOpen;
    const auto onAnswer = [isOpen, callback](bool paid) {
        *isOpen = false;
        callback(paid);
    };
    GameController::Instance()->SpendCurrency(price.Currency(), price.Amount, onAnswer, place, false, meta,
                                              std::move(purchase));
}
