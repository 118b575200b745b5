/*
 * Runs one slot of the order bar. The constructor reads the product and the time left and then
 * watches the slot's row, so a new product or receive time updates both. A tap branches on the
 * slot's state: it selects a waiting order, buys the slot, opens the order screen, or looks for
 * free furniture and switches the world to stocking.
 */
#include "features/orders/slots/SlotElementViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Slot.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/user/UserSlot.h"
#include "features/dressup/cameras/PanToTargetCameraController.h"
#include "features/orders/OrderStatistics.h"
#include "features/orders/SlotPanelViewModel.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/time/GameTime.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/time/Clock.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureMessages.h"
#include "world/FurnitureService.h"

using DB::SlotState;
using Korrin::Services::StateService;

// UnlockCost reads the member UserSlot, since the parameter has been moved from; UserSlot must
// therefore stay declared before UnlockCost. A negative coin cost counts as 0.
SlotElementViewModel::SlotElementViewModel(const Ptr<SlotPanelViewModel>& bar, Ptr<DB::UserSlot> slot)
    : UserSlot(std::move(slot)),
      UnlockCost(Price::Of(UserSlot->Slot->UnlockGemCost, std::max(UserSlot->Slot->UnlockCoinCost, 0))), _bar(bar)
{
    UpdateProduct();
    UpdateRemainingTime();
    LogTimes();
    // The two values are filled once above because the watches serve later changes. The handlers
    // are bound weakly and the subscriptions handed to this object to dispose of.
    AddDisposable(UserSlot->ProductId.Watch(Weak(this, &SlotElementViewModel::UpdateProduct)));
    AddDisposable(UserSlot->ReceiveTime.Watch(Weak(this, &SlotElementViewModel::UpdateRemainingTime)));
}

void SlotElementViewModel::UpdateProduct()
{
    Product = UserDataService()->GetProduct(UserSlot->ProductId);
}

void SlotElementViewModel::UpdateRemainingTime()
{
    RemainingTime = UserDataService()->GetSlotRemainingTime(UserSlot);
    // Only a filled slot is passed on, so one that is empty, ready or stocking isn't worked out
    // again when its time reads 0 or less.
    if (RemainingTime <= 0 && UserSlot->SlotState.Get() == SlotState::IsFilled)
        UserDataService()->UpdateSlotState(UserSlot);
}

/// For support, when a player doubts the timers.
void SlotElementViewModel::LogTimes() const
{
    TransactionLogs::WriteTimeCheck(fmt::format("slot {}", UserSlot->SlotId));
}

// A slot that is being stocked matches no branch, so a tap on it does nothing; neither does one on
// a waiting order once the bar is gone.
void SlotElementViewModel::Tap()
{
    const SlotState state = UserSlot->SlotState;
    const auto bar = _bar.Lock();
    if (state == SlotState::IsFilled && bar)
        bar->Select(Self(this));
    else if (state == SlotState::RequiresPurchasing)
        Buy();
    else if (state == SlotState::Empty)
        StateService::Instance()->GoToOrderState();
    else if (state == SlotState::IsReady)
        StartStocking();
}

void SlotElementViewModel::Buy()
{
    // The callbacks hold their own copies of the price and the slot and don't touch this object.
    // The purchase is counted in the statistics only if it was paid.
    _payments.Spend(
        UnlockCost, TransactionPlace::SLOT,
        [price = UnlockCost](bool paid) {
            if (paid)
                OrderStatistics::BoughtSlot(price);
        },
        {}, [slot = UserSlot] { UserDataService()->UnlockSlot(slot); });
}

void SlotElementViewModel::StartStocking()
{
    // An order whose product the game data no longer knows has nowhere to go; it waits in its slot.
    const auto product = Product.Get();
    const auto behaviour = product ? UserDataService()->GetProductBehaviour(product) : nullptr;
    if (!behaviour) {
        Log::Error("Slot {} holds product {}, which has no behaviour to stock it by", UserSlot->SlotId,
                   UserSlot->ProductId.Get());
        return;
    }
    const int typeId = behaviour->SoldFurnitureTypeId1;
    const auto& service = GameController::Instance()->FurnitureService;
    // A product can be sold from either of two furniture types, and the search takes both. If none
    // is free, the alert's action opens decorating for the first type only.
    const auto furniture = service->GetEmptyFurnituresByType(typeId, behaviour->SoldFurnitureTypeId2);
    if (furniture.empty()) {
        ShowAlert(AlertFactory::CreateNoFreeFurnitureAlert(typeId, behaviour->SoldFurnitureTypeId2),
                  [typeId] { StateService::Instance()->GoToDecorateState(0, typeId); });
        return;
    }
    StateService::Instance()->GoToNormalState();
    Publish(FurnitureCollectionViewChangeModeMessage::ChangeToStockMode(UserSlot, furniture));
    // The player should see where the order can go.
    if (const auto pan = PanToTargetCameraController::Instance())
        pan->PanToNearestFurniture(furniture);
}

std::string SlotElementViewModel::SpeedUpCountDownText(float seconds)
{
    // Rounded up before the unit is chosen, so 59.2 seconds becomes 60 and reads "1m0s", and
    // 3599.5 becomes 3600 and reads "1h0m". Above an hour the seconds are dropped: 7384 gives 2
    // hours and 123 - 120 = 3 minutes, "2h3m".
    const int64_t whole = static_cast<int64_t>(std::ceil(static_cast<double>(seconds)));
    if (whole > 3599)
        return fmt::format("{}h{}m", whole / 3600, whole / 60 - whole / 3600 * 60);
    const int64_t minutes = whole / 60;
    return minutes < 1 ? fmt::format("{}s", whole % 60) : fmt::format("{}m{}s", minutes, whole % 60);
}
