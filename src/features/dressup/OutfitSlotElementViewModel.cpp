/*
 * Turns one outfit slot and the user's row for it into the state of a button: lock, emptiness,
 * caption and price. The constructor reads both rows once. A tap then either hands the open slot
 * to the screen's callback or starts a purchase, whose result comes back through `OnBought`.
 */
#include "features/dressup/OutfitSlotElementViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/OutfitSlot.h"
#include "data/user/UserOutfitSlot.h"
#include "player/CurrencyType.h"
#include "player/UserDataService.h"

namespace {

// The match is exact and case-sensitive. With any other name the price shows no sprite and a tap
// on the locked slot ends without a purchase.
std::optional<CurrencyType> CurrencyOf(const std::string& name)
{
    if (name == "Coins")
        return CurrencyType::CURRENCY_COIN;
    if (name == "Gems")
        return CurrencyType::CURRENCY_GEM;
    if (name == "Ticket")
        return CurrencyType::CURRENCY_TICKET;
    return std::nullopt;
}

}

OutfitSlotElementViewModel::OutfitSlotElementViewModel(Ptr<DB::OutfitSlot> outfitSlot, Action buttonAction)
    : OutfitSlot(std::move(outfitSlot)), _buttonAction(std::move(buttonAction))
{
    UserOutfitSlot = UserDataService()->GetUserOutfitSlotByOutfitSlotId(OutfitSlot->OutfitSlotId);
    // Owning a row is what opens a slot, so a locked one is never marked empty.
    IsLocked = !UserOutfitSlot;
    IsEmpty = UserOutfitSlot && UserOutfitSlot->MetaStr.empty();
    Caption = std::to_string(OutfitSlot->OutfitSlotId);
    const auto currency = CurrencyOf(OutfitSlot->UnlockCurrencyType);
    // An amount of 0 gives "Free" without a sprite; 300 with "Gems" gives "300" beside the gem
    // sprite.
    PriceText = OutfitSlot->UnlockAmount == 0 ? "Free" : std::to_string(OutfitSlot->UnlockAmount);
    PriceSprite = currency && OutfitSlot->UnlockAmount > 0 ? GameController::GetCurrencySpriteName(*currency) : "";
}

int OutfitSlotElementViewModel::OutfitSlotId() const
{
    return OutfitSlot->OutfitSlotId;
}

void OutfitSlotElementViewModel::RefreshEmpty()
{
    IsEmpty = UserOutfitSlot && UserOutfitSlot->MetaStr.empty();
}

void OutfitSlotElementViewModel::OnSlot()
{
    if (!IsLocked) {
        // The callback runs before the selection is set, so one that clears `IsSelected` on every
        // slot still leaves this one selected.
        if (_buttonAction)
            _buttonAction(Self(this));
        IsSelected = true;
        return;
    }
    const auto currency = CurrencyOf(OutfitSlot->UnlockCurrencyType);
    if (!currency)
        return;
    const auto game = GameController::Instance();
    const int slotId = OutfitSlot->OutfitSlotId;
    if (!game) {
        // Without the game only what is free can be had.
        if (OutfitSlot->UnlockAmount == 0)
            UserDataService()->CreateUserOutfitSlot(slotId);
        OnBought(OutfitSlot->UnlockAmount == 0);
        return;
    }
    // The slot is written in the payment's own transaction.
    game->SpendCurrency(*currency, OutfitSlot->UnlockAmount, Keep(this, &OutfitSlotElementViewModel::OnBought),
                        TransactionPlace::OUTFIT_SLOT, false, {},
                        [slotId] { UserDataService()->CreateUserOutfitSlot(slotId); });
}

void OutfitSlotElementViewModel::OnBought(bool success)
{
    if (!success)
        return;
    // The row was created during the purchase, so the pointer from the constructor is still null
    // and must be fetched again.
    UserOutfitSlot = UserDataService()->GetUserOutfitSlotByOutfitSlotId(OutfitSlot->OutfitSlotId);
    IsLocked = false;
}
