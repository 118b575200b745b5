/*
 * Turns the player's wish to order or design a product into a payment and what follows from it.
 * Both paths work out a price, hand `_payments` a change to make along with the payment, and do
 * the rest in a completion that stops if nothing was paid. An order first needs an empty slot,
 * furniture to sell from and enough money, while a design goes straight to the payment. Afterwards
 * come statistics, the reward ticket for gems, and then the closing steps that tell the quests and
 * tidy the screen. Too little money for an order leads to the store instead.
 */
#include "features/orders/OrderViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "features/orders/OrderStatistics.h"
#include "features/orders/ProductFacts.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/settings/CustomerService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/sound/SoundService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "services/platform/NotificationController.h"
#include "services/platform/PolljoyService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"

using namespace Korrin::Services;

namespace {

/// An order that takes this long is worth a notification.
constexpr float LongOrderSeconds = 3600;

}

void OrderViewModel::OrderAsset()
{
    const auto product = DisplayedAsset.Get();
    if (!product)
        return;
    // The checks run from slot to furniture to money, and the first that fails ends the order with
    // its own message. Nothing has been changed or spent up to the payment.
    const auto slot = SlotPanel->FirstEmptySlot();
    if (!slot) {
        ShowAlert(AlertFactory::CreateNoFreeSlotsAlert());
        return;
    }
    if (WarnOfMissingFurniture(product))
        return;
    // Worked out once and captured below, so the check, the charge and the statistics share one
    // figure even if the product's discount changes meanwhile.
    const Price price = ProductFacts::OrderPrice(*product);
    if (!(price.IsGems ? UserDataService()->CanSpendGem(price.Amount)
                       : UserDataService()->CanSpendCoin(price.Amount))) {
        if (price.IsGems)
            OnNotEnoughGem(price.Amount);
        else
            OnNotEnoughCoin(price.Amount);
        return;
    }
    // The slot is filled in the payment's own transaction: the save never holds the one without the other.
    const auto fill = [slot, product] { UserDataService()->AddAsset(slot, product); };
    _payments.Spend(price, TransactionPlace::ORDER,
                    Keep(this,
                         [this, slot, product, price](bool paid) {
                             // An unpaid order leaves the details open, so the player can try
                             // again.
                             if (!paid)
                                 return;
                             // Booked and rewarded first: the order's own closing may ask about notifications.
                             OrderStatistics::Ordered(*product, price);
                             if (const auto menu = GameServices::MainMenu(); price.IsGems && menu)
                                 menu->TryShowSpendGemRewardTicketViewModel();
                             OrderFinish(slot, product);
                         }),
                    {}, fill);
}

// Returns true when the order must stop because an alert has been shown. A product without
// behaviour, or a game with this warning turned off, passes.
bool OrderViewModel::WarnOfMissingFurniture(const Ptr<DB::Product>& product)
{
    const auto game = GameController::Instance();
    const auto behaviour = UserDataService()->GetProductBehaviour(product);
    if (!behaviour || !game->NoFurnitureToSellNotify())
        return false;
    const bool canSell =
        !game->FurnitureService->GetFurnituresByType(behaviour->SoldFurnitureTypeId1, behaviour->SoldFurnitureTypeId2)
             .empty();
    // A try type below 1 means that the product needs no furniture for trying, so that half is
    // met.
    const bool canTry = behaviour->TryFurnitureTypeId < 1 ||
                        !game->FurnitureService->GetFurnituresByType(behaviour->TryFurnitureTypeId, 0).empty();
    if (canSell && canTry)
        return false;
    // Selling comes first. Take sold types 4 and 0 and try type 9: with neither owned, the alert
    // gets 4, 0 and 9 and leads to type 4. With only type 4 owned, it gets 0, 0 and 9 and leads to
    // type 9. A zero stands for a need already met.
    const int wantedTypeId = canSell ? behaviour->TryFurnitureTypeId : behaviour->SoldFurnitureTypeId1;
    ShowAlert(AlertFactory::CreateNoFurnitureAlert(canSell ? 0 : behaviour->SoldFurnitureTypeId1,
                                                   canSell ? 0 : behaviour->SoldFurnitureTypeId2,
                                                   canTry ? 0 : behaviour->TryFurnitureTypeId),
              [wantedTypeId] { StateService::Instance()->GoToDecorateState(0, wantedTypeId); });
    return true;
}

void OrderViewModel::OrderFinish(const Ptr<DB::UserSlot>& slot, const Ptr<DB::Product>& product)
{
    const auto game = GameController::Instance();
    const auto data = UserDataService();
    game->SoundService->PlaySoundEffect(SoundService::QoxaSoundFx::Order);
    // Needs the slot already filled, which the payment's transaction has done by now. Exactly 3600
    // seconds counts as long.
    if (data->GetSlotRemainingTime(slot) >= LongOrderSeconds)
        AskAboutNotifications();
    RequestPoll();
    // Clears `DisplayedAsset`. The product stays usable below because the payment's completion
    // holds a pointer of its own.
    HideEverything();
    SlotPanel->ScrollTo(slot);
    // The recent-first sort reads this stamp.
    if (const auto unlock = data->getUserUnlockItemByUnlockId(*product))
        unlock->UpdateOrderDecorateLastUpdateGameTime();
    game->QuestService()->OrderProduct(product);
    EventController::Instance()->OrderProduct(product);
}

void OrderViewModel::AskAboutNotifications()
{
    const auto notifications = NotificationController();
    if (!notifications || notifications->IsAskedNotification() || notifications->IsAllowNotification())
        return;
    // Set before the alert opens, so the question is put once, whatever becomes of the alert. The
    // answer is kept apart, as whether notifications are allowed.
    notifications->SetIsAskedNotification(true);
    ShowAlert(
        AlertFactory::CreateAskNotificationAlert(), [notifications] { notifications->SetIsAllowNotification(true); },
        [notifications] { notifications->SetIsAllowNotification(false); });
}

void OrderViewModel::RequestPoll()
{
    using Vessa::Services::Polljoy::IPolljoyService;
    const int level = UserDataService()->UserData()->UserLevel;
    // The order of the two tests matters: below the level, `std::exchange` is not reached and the
    // one request is not used up. At the level, the first order sets the flag and later ones stop
    // here, even if no poll service was found. The flag lives as long as this view model.
    if (level < ::UserDataService::PolljoyLevel || std::exchange(_requestedPolljoy, true))
        return;
    using Vessa::Services::Polljoy::UserType;
    const auto details = Vessa::ApplicationDetails::CurrentDetails();
    if (const auto polls = ServiceContainer::TryResolve<IPolljoyService>())
        polls->GetPoll(
            {.AppVersion = details ? details->ApplicationVersion : "",
             .Level = level,
             .User = Vessa::CustomerService::CustomerService::HasUserPay() ? UserType::Pay : UserType::NonPay});
}

void OrderViewModel::DesignAsset()
{
    const auto product = DesignPopupViewModel->Product.Get();
    if (!product)
        return;
    // Worked out at the click, so a cut won by a video while the popup was open counts.
    const Price price = ProductFacts::DesignPrice(*product);
    const auto item = product->Item();
    const auto finish = Keep(this, [this, product, price](bool paid) {
        if (!paid)
            return;
        // The spend's reward ticket is offered before the unlocked popup, as the spend's reports are, for a product of
        // an item only.
        OrderStatistics::Designed(*product, price);
        if (const auto menu = GameServices::MainMenu(); price.IsGems && menu && product->Item())
            menu->TryShowSpendGemRewardTicketViewModel();
        DesignFinish(product);
    });
    // The tag carries the brand of the product's item: brand 12 gives "brand_12", and a product
    // without an item gives "brand_0". The last argument makes the design part of the payment, as
    // the slot is for an order.
    _payments.Spend(price, TransactionPlace::DESIGN, finish, fmt::format("brand_{}", item ? item->BrandId : 0),
                    [product] { UserDataService()->DesignProduct(product); });
}

void OrderViewModel::DesignFinish(const Ptr<DB::Product>& product)
{
    const auto game = GameController::Instance();
    game->QuestService()->DesignProduct(product);
    EventController::Instance()->DesignProduct(product);
    // Comes after the design has been stored, so that the cells are redrawn from the new state.
    AssetPanel->RefreshCells();
    // The card stays marked, now as designed, under the unlocked popup, and lets go when it goes.
    game->ShowUnlockDressupItemPopup(product, Weak(this, [this, game] {
                                         AssetPanel->DeselectProduct();
                                         // Finished quests wait until the unlocked popup has
                                         // closed, so the two do not compete for the screen.
                                         if (game && game->QuestService()->HaveFinishedQuest())
                                             StateService::Instance()->GoToPopupState();
                                     }));
    // Empties the design popup. The completion still holds the product, so the unlocked popup is
    // not affected.
    DesignPopupViewModel->SetProduct(nullptr);
}

// Puts the displayed product straight onto an empty piece of furniture of its selling types, with
// no payment, slot or waiting. With nothing displayed, no behaviour or no empty furniture, it does
// nothing.
void OrderViewModel::StockDirectly()
{
    const auto furniture = GameController::Instance()->FurnitureService;
    const auto product = DisplayedAsset.Get();
    const auto behaviour = product ? UserDataService()->GetProductBehaviour(product) : nullptr;
    if (!behaviour)
        return;
    // Through a take-back, as a stocking is: saved alone, a write that failed left the rack full in play, to sell and
    // save stock that the save never held.
    if (const auto empty = FirstOrDefault(
            furniture->GetEmptyFurnituresByType(behaviour->SoldFurnitureTypeId1, behaviour->SoldFurnitureTypeId2)))
        UserDataService()->Atomically([&] { furniture->AddProduct(empty, product); });
}

// Reached from a failed order and also from the asset panel's `OnNotEnoughGems`, so a displayed
// product cannot be taken for granted.
void OrderViewModel::OnNotEnoughGem(int requiredAmount)
{
    OpenStore(CurrencyType::CURRENCY_GEM, requiredAmount);
}

void OrderViewModel::OnNotEnoughCoin(int requiredAmount)
{
    OpenStore(CurrencyType::CURRENCY_COIN, requiredAmount);
}

void OrderViewModel::OpenStore(CurrencyType currency, int requiredAmount)
{
    // `DisplayedAsset` is left set, which is what lets the callback bring the model back. If the
    // details were closed in the meantime, the callback finds no product and shows nothing.
    HideCloseUpAsset();
    GameController::Instance()->ShowIapPanel(currency, requiredAmount, Weak(this, &OrderViewModel::ShowCloseUpAsset));
}
