#include "features/dressup/DressupViewModel.h"

#include "app/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "features/dressup/DressupManager.h"
#include "player/UserDataService.h"

namespace {

constexpr int ProhibitivePrice = 99999;

}

void DressupViewModel::ShowTryOn()
{
    const auto& object = _currentPreviewItem;
    if (!object) {
        ShowTryOnBar = false;
        return;
    }
    const auto data = UserDataService();
    auto price = data->GetUnlockItemCost(object);
    if (data->IsDailyOnSaleItem(*object))
        price.Amount = data->GetDailySpecialCost(*object, price.Amount);
    const bool byLevel = object->GetUnlockQuestId() < 1 && object->GetQuestEventId() < 1;
    TryOnName = object->GetName();
    TryOnCurrency = price.IsGemItem ? "gem" : "coin";
    TryOnPrice = std::to_string(price.Amount);
    TryOnAction = !byLevel || price.Amount >= ProhibitivePrice             ? ""
                  : data->UserData()->UserLevel < object->GetUnlockLevel() ? "Unlock"
                                                                           : "Buy";
    ShowTryOnBar = true;
}

void DressupViewModel::CancelTryOn()
{
    CancelPreview(true);
    RefreshCells();
}

void DressupViewModel::UnlockOrBuyPreview()
{
    if (_currentPreviewItem && !TryOnAction.Get().empty())
        UnlockOrBuy(_currentPreviewItem, {}, TransactionPlace::DRESSUP, 0);
}

void DressupViewModel::UnlockOrBuy(const Ptr<IDressupObject>& dressupObject, std::function<void(bool)> callback,
                                   TransactionPlace place, int fixedGemPrice)
{
    const auto game = GameController::Instance();
    if (!dressupObject || !game)
        return;
    const auto data = UserDataService();
    auto price = data->GetUnlockItemCost(dressupObject);
    const auto item = data->GetItem(dressupObject->GetItemId());
    TransactionPlace dailyPlace = place;
    if (data->IsDailyOnSaleItem(*dressupObject)) {
        price.Amount = data->GetDailySpecialCost(*dressupObject, price.Amount);
        dailyPlace = TransactionPlace::DAILY_DISCOUNT;
    } else if (data->IsDailyItemForToday(*dressupObject)) {
        dailyPlace = TransactionPlace::DAILY_NEW_ITEM;
    }
    if (fixedGemPrice >= 1)
        price = {fixedGemPrice, true};

    const bool canPay = price.IsGemItem ? data->CanSpendGem(price.Amount) : data->CanSpendCoin(price.Amount);
    if (!canPay) {
        if (_dressupManager && _dressupManager->PendingQuestComplete)
            return;
        game->ShowIapPanel(price.IsGemItem ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN, price.Amount);
        return;
    }

    const bool isEarly = price.IsGemItem && data->UserData()->UserLevel < dressupObject->GetUnlockLevel();
    TransactionPlace spendPlace = dailyPlace;
    if (isEarly)
        spendPlace = item ? (dressupObject->IsProduct() ? TransactionPlace::EARLY_UNLOCK_PRODUCT
                                                        : TransactionPlace::EARLY_UNLOCK_LOOK)
                          : (DressupMode == DressupModeEnum::Contest && dressupObject.Is<DB::Pose>()
                                 ? TransactionPlace::CHALLENGE_POSE
                                 : TransactionPlace::DRESSUP);
    else if (item)
        spendPlace = TransactionPlace::LOOK_ITEM;
    const std::string meta = item ? fmt::format("brand_{}", item->BrandId) : "";
    game->SpendCurrency(price.IsGemItem ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN, price.Amount,
                        Keep(this,
                             [this, dressupObject, callback, isEarly](bool success) {
                                 const auto data = UserDataService();
                                 if (success)
                                     data->AddUserUnlockItem(*dressupObject);
                                 if (isEarly)
                                     OnUnlockOrBuyFinish(dressupObject, success);
                                 if (callback)
                                     callback(success);
                                 if (!isEarly)
                                     OnUnlockOrBuyFinish(dressupObject, success);
                             }),
                        spendPlace, false, meta);
}

void DressupViewModel::OnUnlockOrBuyFinish(const Ptr<IDressupObject>& dressupObject, bool success)
{
    if (!success || !_dressupManager || _dressupManager->PendingQuestComplete)
        return;
    // What was tried on is now the player's: it is put on for real.
    if (IsPreviewing(*dressupObject))
        CancelPreview(false);
    if (!_dressupManager->IsWearing(*dressupObject))
        OnSelected(dressupObject);
    RefreshCells();
}
