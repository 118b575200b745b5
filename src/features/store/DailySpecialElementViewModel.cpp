/*
 * Fills one cell of the day's dress-up objects and carries out its purchase. The constructor works
 * the state out of the object once; afterwards Update rereads whether the object is owned and
 * worn. Buy sends a video item to the video callback and any other to OnBuyItem, which the panel
 * also calls when the video's unlock event comes in. The purchase itself runs on the main menu's
 * dress-up model, so it works for a cell that belongs to no dress-up screen.
 */
#include "features/store/DailySpecialElementViewModel.h"

#include "bundles/ResourcesManager.h"
#include "controller/GameController.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/user/UserData.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupViewModel.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/text/Strings.h"
#include "ui/mainmenu/IMainMenu.h"

#include <cmath>

namespace {

/// The daily date shown on the cards of the brand of the special design.
constexpr auto SpecialTitleFormat = "d MMM";

}

DailySpecialElementViewModel::DailySpecialElementViewModel(WeakPtr<Object> screen, IDressupViewModel* dressup,
                                                           Ptr<IDressupObject> object, bool todayOnly,
                                                           BuyCallback onBought, VideoCallback onWatchVideo)
    : DressupElementViewModel(std::move(screen), dressup), OnBuyItemCb(std::move(onBought)),
      OnWatchVideoAdsItemCb(std::move(onWatchVideo))
{
    const auto data = UserDataService();
    SetObject(object);
    ItemThumbnail = object ? ::UserDataService::GetDressupObjectThumbnail(object, false) : "";

    const auto game = GameController::Instance();
    const bool specialDesign = game && game->DailyItemUIEnable;
    if (const auto item = object ? data->GetItem(object->GetItemId()) : nullptr)
        if (const auto brand = data->GetBrand(item->BrandId)) {
            // The lower-cased path is searched, so "Main" and "main" both count, anywhere in it;
            // such a brand leaves the picture unset.
            if (Strings::ToLower(brand->BrandImagePath()).find("main") == std::string::npos)
                ItemCollectionThumbnail = brand->BrandSmallImagePath();
            // game is read only after specialDesign, which is false without a controller. The
            // special branch below relies on this too and uses game unchecked.
            IsSpecialBrand = specialDesign && brand->BrandId == game->DailyItemUIBrandId;
        }

    // Comes before the lines that read Cost: the cut price, and the free flag further down.
    ReadPrice(object);
    DiscountCost = todayOnly || !object ? Cost.Get() : data->GetDailySpecialCost(*object, Cost);
    // The service gives a fraction: 0.25 becomes 25. Rounding keeps a product that lands just
    // under a whole number, such as 28.9999, at 29 instead of 28.
    Discount = object ? static_cast<int>(std::lround(data->GetDiscountPercent(*object) * 100)) : 0;
    IsSold = object && data->HasUserUnlockItem(*object);
    IsTodayOnly = todayOnly;
    // The screen that lists the cell may still be filling its list.
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(Weak(this, [this] {
        const auto dressup = getDressupViewModel();
        if (const auto object = DressupObject.Get(); dressup && object)
            IsWearing = dressup->IsWearing(*object);
    }));
    IsDownloading = object && !object->IsObjectDownloaded();
    // Judged by the whole price, so an item cut to 0 from a price above 0 does not count as free.
    IsFree = Cost == 0;

    if (IsSpecialBrand) {
        if (!game->DailyItemImageFilesList.empty()) {
            const std::string frame = "daily_item_ui/" + game->DailyItemImageFilesList.front();
            // The frame is named whether or not it could be had: the cell shows what there is.
            ResourcesManager::Instance()->Load(frame,
                                               Weak(this, [this, frame](bool) { SpecialBoarderThumbnail = frame; }));
        }
        if (!object) {
            IsVideoAdsItem = false;
            return;
        }
        if (object.As<DB::Product>() || object.As<DB::YouCustomization>())
            SpecialTitle = data->DailyDateOf(*object).ToString(SpecialTitleFormat);
    }
    if (const auto product = object.As<DB::Product>())
        IsVideoAdsItem = product->IsVideoAdsItem;
    else if (const auto look = object.As<DB::YouCustomization>())
        IsVideoAdsItem = look->IsVideoAdsItem;
    else
        IsVideoAdsItem = false;
}

void DailySpecialElementViewModel::ReadPrice(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    const int vip = data->CurrentVipLevel();
    const auto designPrice = [&](const DB::Product& product) {
        // A gem price wins over a coin price: 5 gems and 300 coins give a base of 5 in gems, 0
        // gems and 300 coins a base of 300 in coins.
        const int basePrice = product.GemDesignCost >= 1 ? product.GemDesignCost : product.DesignCost;
        Cost = data->getDesignCost(vip, basePrice, 0);
        Currency = product.GemDesignCost > 0 ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN;
    };
    if (const auto product = object.As<DB::Product>()) {
        designPrice(*product);
    } else if (const auto worn = object.As<CurrentlyWornItem>()) {
        if (const auto wornProduct = worn->Product())
            designPrice(*wornProduct);
    } else {
        const auto price = data->GetUnlockItemCost(object);
        Cost = price.Amount;
        Currency = price.IsGemItem ? CurrencyType::CURRENCY_GEM : CurrencyType::CURRENCY_COIN;
    }
}

void DailySpecialElementViewModel::Buy()
{
    // A video item ends here even with no callback set; it is bought when the panel calls
    // OnBuyItem directly.
    if (IsVideoAdsItem) {
        if (OnWatchVideoAdsItemCb)
            OnWatchVideoAdsItemCb(Self(this));
        return;
    }
    OnBuyItem(0);
}

void DailySpecialElementViewModel::OnBuyItem(int fixedGem)
{
    const auto object = DressupObject.Get();
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenu() : nullptr;
    const auto dressup = menu ? menu->DressupViewModel.Get() : nullptr;
    if (!object || !dressup)
        return;
    const auto data = UserDataService();
    const TransactionPlace place = IsInDressupView() ? TransactionPlace::DAILY_DRESSUP : TransactionPlace::DAILY_POPUP;
    // Holds the object that was asked for, so the callback names that one even if the cell's
    // object has changed meanwhile. Update comes before the callback, which thus finds IsSold up
    // to date.
    auto done = Weak(this, [this, object](bool success) {
        if (!success)
            return;
        Update();
        if (OnBuyItemCb)
            OnBuyItemCb(object);
    });
    const auto product = object.As<DB::Product>();
    // Design is for a product the player has not designed yet and whose unlock level is reached:
    // with unlock level 10, a player at 12 designs it and one at 8 goes to UnlockOrBuy, as do
    // designed products and objects of other kinds.
    if (product && !data->HasUserDesignedProduct(product->ProductId) &&
        data->UserData()->UserLevel >= object->GetUnlockLevel())
        dressup->Design(product, std::move(done), place, fixedGem);
    else
        dressup->UnlockOrBuy(object, std::move(done), place, fixedGem);
}

void DailySpecialElementViewModel::Update()
{
    const auto object = DressupObject.Get();
    IsSold = object && UserDataService()->HasUserUnlockItem(*object);
    if (const auto dressup = getDressupViewModel(); dressup && object)
        IsWearing = dressup->IsWearing(*object);
}

void DailySpecialElementViewModel::UpdateStatus()
{
    if (const auto game = GameController::Instance())
        game->DelayFrame(5, Weak(this, [this] { IsWearing = IsWearing.Get(); }));
}

void DailySpecialElementViewModel::TapItem()
{
    if (IsInDressupView()) {
        SelectProductCommand.Execute();
        return;
    }
    // Outside the dress-up screen IsWearing stands in for an open box: it takes the opposite of
    // IsShowingInfo, and the view's handler for it works the box and keeps IsShowingInfo.
    if (const auto object = DressupObject.Get())
        IsWearing = !object->IsShowingInfo;
}
