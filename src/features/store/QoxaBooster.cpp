/*
 * Works out what one booster of a given kind is worth and applies it to the order slots or the
 * furniture on sale. Use reads the booster's row afresh, picks the branch by its type, and hands
 * the seconds or the share of stock to the slot panel, the furniture service or the targeted view
 * model. The two single kinds need a target set beforehand through SetSlot or SetFurniture.
 * Boutiques that are not on show have their stock reduced in the player's data directly.
 */
#include "features/store/QoxaBooster.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/economy/Booster.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "features/orders/SlotPanelViewModel.h"
#include "foundation/sound/SoundService.h"
#include "player/UserDataService.h"
#include "runtime/Numbers.h"

#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/FurnitureViewModel.h"
#include <ranges>

namespace {

using Type = DB::BoosterType;

/// The seconds that a rush booster takes off a slot.
float RushSeconds(const DB::Booster& row, UserDataService& data, const Ptr<DB::UserSlot>& slot)
{
    // A row without a percentage counts in minutes: 15 minutes give 900 seconds. Otherwise the
    // percentage is taken of the time this slot still has, so 30% of 600 remaining seconds gives
    // 180.
    return row.Percent < 1 ? float(row.Minute) * 60 : data.GetSlotRemainingTime(slot) * float(row.Percent) / 100;
}

void SpeedUp(UserDataService& data, const Ptr<DB::UserSlot>& slot, float seconds)
{
    const auto game = GameController::Instance();
    // The panel is preferred while the main menu has one; without it the player's data is changed
    // directly, in whole seconds and never by a negative amount.
    if (game && game->MainMenu() && game->MainMenu()->SlotPanel)
        game->MainMenu()->SlotPanel->SpeedUpSlot(slot, seconds);
    else
        data.SpeedUpSlot(slot, Truncate(std::max(seconds, 0.0f)));
}

/// The share of a display's stock that a quick-sell booster sells, at most all of it.
float SellShare(const DB::Booster& row, float secondsToSellOut)
{
    // Minutes win here when a row has both values, whereas RushSeconds lets the percentage win. 15
    // minutes against a sell-out time of 3600 seconds give 900 / 3600 = 0.25; against 600 seconds
    // they give 1.5, which is cut to 1.
    return std::min(row.Minute < 1 ? float(row.Percent) / 100 : float(row.Minute) * 60 / secondsToSellOut, 1.0f);
}

/// The boutiques that are not on show sell their share too, and their takings reach the registers of this one, as
/// their other sales do.
void QuickSellOtherBoutiques(const DB::Booster& row, UserDataService& data, GameController& game)
{
    Korrin::Services::FurnitureService::BoutiqueCoins takings;
    for (const auto& boutique : std::vector(data.UserBoutiqueList())) {
        if (boutique->BoutiqueId == game.CurrentBoutiqueId)
            continue;
        for (const auto& furniture : data.GetUserFurnitureListByBoutiqueId(boutique->BoutiqueId)) {
            if (furniture->ProductId == 0 || furniture->Quantity <= 0)
                continue;
            const auto product = data.GetProduct(furniture->ProductId);
            if (!product)
                continue;
            // Seconds until the display would be empty: 40 pieces at 120 customers an hour last
            // 1200 seconds, so a booster of 5 minutes sells a share of 0.25, or 10 pieces.
            const float sellOut = float(furniture->Quantity) * 3600 / float(product->CustomersPerHour);
            // Whole pieces are sold. 10% of 3 pieces is 0.3, which comes to 0, and the display is
            // left as it was.
            const int sold = Truncate(SellShare(row, sellOut) * float(furniture->Quantity));
            if (sold <= 0)
                continue;
            furniture->Quantity = furniture->Quantity - sold;
            furniture->Save();
            takings[boutique->BoutiqueId] += sold * product->SellPricePerPiece;
        }
    }
    // The stock is already saved by now; the takings are booked once, summed by boutique.
    if (!takings.empty() && game.FurnitureService)
        game.FurnitureService->BookSales(takings);
}

}

Ptr<DB::Booster> QoxaBooster::Booster() const
{
    const auto data = UserDataService::Instance();
    // Looked up at each call and null for an unknown id, so callers check the row before they read
    // it.
    return data ? data->GetBooster(BoosterId) : nullptr;
}

std::string QoxaBooster::IconName() const
{
    switch (BoosterId) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 8: return "booster_rush_order";
    case 4:
    case 5:
    case 6:
    case 9:
    case 10: return "booster_rush_sell";
    default: return "booster_rush_";
    }
}

std::string QoxaBooster::GetBonusText() const
{
    const auto row = Booster();
    if (!row)
        return "";
    // The same test as in RushSeconds, so the caption names the value that a rush booster applies.
    return row->Percent < 1 ? fmt::format("-{}m", row->Minute) : fmt::format("-{}%", row->Percent);
}

bool QoxaBooster::IsVideo() const
{
    const auto row = Booster();
    return row && row->IsVideo;
}

Ptr<QoxaBooster> QoxaBooster::SetSlot(const Ptr<DB::UserSlot>& slot)
{
    TargetSlot = slot;
    // Returning the booster itself lets a caller chain the target onto another call.
    return Self(this);
}

Ptr<QoxaBooster> QoxaBooster::SetFurniture(const Ptr<FurnitureViewModel>& furniture)
{
    TargetFurniture = furniture;
    return Self(this);
}

void QoxaBooster::Use()
{
    const auto row = Booster();
    const auto data = UserDataService::Instance();
    const auto game = GameController::Instance();
    // A missing row or missing player data becomes Undefine and ends in the default branch, so the
    // cases below may dereference both.
    switch (row && data ? row->BoosterType() : Type::Undefine) {
    case Type::RushOrderAll:
        // The seconds are reckoned slot by slot: a percentage takes more off a long order than off
        // a short one.
        for (const auto& slot : std::vector(data->UserSlotList().Items()))
            if (slot->SlotState.Get() == DB::SlotState::IsFilled && slot->ProductId > 0)
                SpeedUp(*data, slot, RushSeconds(*row, *data, slot));
        break;
    case Type::RushOrderSingle: {
        const int level = data->UserData()->UserLevel;
        Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent("LevelSpeedupSlots", level);
        TenjinService::SendEvent("LevelSpeedupSlots_video", 1);
        if (const auto slot = TargetSlot.Lock(); slot && !slot->IsEmpty())
            SpeedUp(*data, slot, RushSeconds(*row, *data, slot));
        break;
    }
    case Type::QuickSellAll:
        if (!game || !game->FurnitureService)
            break;
        // Walks a copy from the last view to the first, so that a sale which changes the service's
        // own list cannot upset the loop.
        for (const auto& view : std::vector(game->FurnitureService->FurnitureViewList) | std::views::reverse) {
            const auto model = view ? view->ViewModel() : nullptr;
            if (!model || !model->FurnitureNew || model->FurnitureNew->OnSaleProductId <= 0)
                continue;
            game->FurnitureService->QuickSellRemoveAsset(model->FurnitureNew,
                                                         SellShare(*row, model->EstimatedSoldSeconds));
        }
        QuickSellOtherBoutiques(*row, *data, *game);
        if (game->SoundService)
            game->SoundService->PlaySoundEffect("BoostAction");
        break;
    case Type::QuickSellSingle:
        // The target is held weakly and may have gone with its screen; then nothing is sold.
        if (const auto target = TargetFurniture.Lock())
            target->SpeedupSale(SellShare(*row, target->EstimatedSoldSeconds));
        break;
    default: break;
    }
    Quantity = Quantity - 1;
}
