/*
 * Turns one product into what its catalogue card shows: state, prices, badges, lock text and
 * unlock offers. UpdateAsset fills the cell; CheckLock first settles State, a missing download may
 * override it, and badges, price, thumbnail and discount are then derived from the result. Refresh
 * runs the same path again for the product already held. Unlock buttons are separate: a refill
 * closes them, and ShowUnlockButtons opens them with the video offer. A finished video refills the
 * cell, so its callback has to restore an open offer.
 */
#include "features/orders/catalogue/ProductElementViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "data/user/UserQuest.h"
#include "features/orders/ProductFacts.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/store/VIPPanelViewModel.h"
#include "player/UserDataService.h"
#include "ui/framework/interaction/AlertFactory.h"

namespace {

constexpr int NewTagId = 116;
constexpr int TimeLimitedTagId = 118;
constexpr int HouseBrandId = 1;

// Id 0 and ids outside the table give an empty text, on which the view hides the boutique badge;
// id 2 gives "LV".
std::string BoutiqueCode(int boutiqueId)
{
    static constexpr std::array Codes{"", "SF", "LV", "MI", "LA", "NY"};
    return boutiqueId >= 0 && boutiqueId < std::ssize(Codes) ? Codes.at(boutiqueId) : "";
}

// An id below 1 means no quest is required. A quest that the service cannot find counts as not
// completed, so the product stays locked.
bool IsQuestLocked(const DB::Product& product)
{
    if (product.UnlockQuestId < 1)
        return false;
    const auto quest = GameController::Instance()->QuestService()->GetQuest(product.UnlockQuestId);
    return !quest || !quest->IsCompleted();
}

}

ProductElementViewModel::ProductElementViewModel(Callback onSelected, Callback onUnlockWithGems)
    : _onSelected(std::move(onSelected)), _onUnlockWithGems(std::move(onUnlockWithGems))
{
}

// The product must not be null: it is dereferenced from CheckLock onwards.
void ProductElementViewModel::UpdateAsset(Ptr<DB::Product> product, bool isSelected)
{
    const auto data = UserDataService();
    IsDownloading = false;
    ShowDiscountVideoButton = false;
    CheckLock(*product);
    if (!product->IsObjectDownloaded()) {
        // Marks a download as under way only if the player owns the unlock or has reached the
        // level; otherwise the hidden card shows its lock. Either way Hidden replaces the state
        // CheckLock chose, even Designed.
        IsDownloading = data->HasUserUnlockItem(*product) || data->UserData()->UserLevel >= product->UnlockLevel;
        State = ProductState::Hidden;
    }
    ReadBadges(product);

    // Read after State is final: only NotDesigned takes the design price, while hidden and locked
    // products carry the order price too.
    const Price price =
        State == ProductState::NotDesigned ? ProductFacts::DesignPrice(*product) : ProductFacts::OrderPrice(*product);
    OrderCost = price.Amount;
    CostCurrency = price.SpriteName();
    OrderTime = ProductFacts::OrderTime(*product);
    UnlockWithGemsCost = data->GetUnlockItemCost(product).Amount;
    Thumbnail = State == ProductState::Hidden ? "" : product->GetThumbnail();
    UniqueboutiqueName = BoutiqueCode(product->BoutiqueId);
    const auto brand = product->BrandId > HouseBrandId ? data->GetBrand(product->BrandId) : nullptr;
    CollectionSpriteName = brand ? brand->BrandSmallImagePath() : "";
    CheatInfo = data->UserData()->IsCheating ? fmt::format("Lv: {} {}", product->UnlockLevel, product->Name) : "";

    // A reused cell must not keep the cut of the product it showed before.
    const bool isDiscounted = product->DiscountVideo > 0;
    const bool isLocked = State == ProductState::Locked;
    // The costs are taken as they stand, with no further cut here: a locked product with a
    // discount and an unlock cost of 30 gives 30, and one without a discount gives 0.
    DiscountVideoNewCost = isDiscounted ? (isLocked ? UnlockWithGemsCost : OrderCost) : 0;
    UpdateByDesignDiscountVideo = isDiscounted && State == ProductState::NotDesigned;
    UpdateByOrderDiscountVideo = isDiscounted && isLocked;

    // A video still playing for this product pays it on any refill; one for the product shown before does not.
    if (product != Product.Get())
        _video.Withdraw();
    // Assigned after the values above because the view redraws the card on a change of Product and
    // reads them then.
    Product = std::move(product);
    IsSelected = isSelected;
    ShowUnlockButtons(false);
}

void ProductElementViewModel::Refresh()
{
    if (!Product.Get()) {
        Locked = true;
        return;
    }
    UpdateAsset(Product, IsSelected);
}

void ProductElementViewModel::CheckLock(DB::Product& product)
{
    const auto data = UserDataService();
    const auto player = data->UserData();
    const bool isBelowLevel = player->UserLevel < product.UnlockLevel;
    LockMessage = fmt::format("Lv.{}", product.UnlockLevel);
    // A mystery product not yet unlocked skips the checks below. Its message is the level while
    // the player is short of it, and "Collection" afterwards.
    if (ProductFacts::IsMystery(product) && !data->HasUserUnlockItem(product)) {
        LockMessage = isBelowLevel ? LockMessage : "Collection";
        State = player->IsCheating ? ProductState::Locked : ProductState::Hidden;
        return;
    }

    const bool isQuestLocked = !player->IsCheating && IsQuestLocked(product);
    const bool isBelowVipLevel = player->UserVIP_Level < product.MinVipLevel;
    if (isBelowVipLevel)
        LockMessage = fmt::format("VIP{}", product.MinVipLevel);
    else if (isQuestLocked)
        LockMessage = "Quest";
    Locked = !data->HasUserUnlockItem(product) && (isQuestLocked || isBelowLevel || isBelowVipLevel);

    if (data->HasUserDesignedProduct(product.ProductId)) {
        // Written to the product object itself, not to the cell, so UpdateAsset then finds no
        // discount, and neither does other code holding the same object.
        product.DiscountVideo = 0;
        State = ProductState::Designed;
    } else if (isQuestLocked || (isBelowLevel && product.UnlockLevel > data->GetFashionHideLevel())) {
        // With a hide level of 10, a player at level 5 sees a level 8 product as Locked and a
        // level 12 one as Hidden. A pending quest hides it at any level.
        State = ProductState::Hidden;
    } else {
        State = isBelowLevel || isBelowVipLevel ? ProductState::Locked : ProductState::NotDesigned;
    }
}

void ProductElementViewModel::ReadBadges(const Ptr<DB::Product>& product)
{
    IsQuestEventLimited = product->QuestEventId != 0 && State != ProductState::Designed;
    const auto quest =
        IsQuestEventLimited
            ? GameController::Instance()->QuestService()->GetOutdatedOrActiveQuestEventQuest(product->QuestEventId)
            : nullptr;
    QuestEventEndTime = quest && quest->UserQuest ? quest->UserQuest->EndTime.Get() : DateTime();

    // A product still to be designed wears its badges on the design offer; the quest event's countdown stands in for
    // the time-limited badge of any other.
    const int tag = State == ProductState::Hidden ? 0 : UserDataService()->GetItemUiDisplayTag(product, true);
    const bool toDesign = State == ProductState::NotDesigned;
    IsNewItem = tag == NewTagId && !toDesign;
    IsDesignNewItem = tag == NewTagId && toDesign;
    IsTimeLimited = tag == TimeLimitedTagId && !toDesign && !IsQuestEventLimited;
    IsDesignTimeLimited = tag == TimeLimitedTagId && toDesign;
}

void ProductElementViewModel::ShowUnlockButtons(bool show)
{
    // The VIP button wins: a player below the product's VIP level is not offered gems, and so no
    // video either.
    ShowVipUnlockButton = show && UserDataService()->UserData()->UserVIP_Level < Product->MinVipLevel;
    ShowUnlockWithGemsButton = show && !ShowVipUnlockButton;
    if (ShowUnlockWithGemsButton)
        ShowDiscountVideoButtonAndHideOther();
    else
        ShowDiscountVideoButton = false;
}

void ProductElementViewModel::ShowDiscountVideoButtonAndHideOther()
{
    if (UnlockWithGemsCost == 0 || !Product.Get())
        return;
    std::string caption = DiscountVideoOffer::Caption(*Product.Get());
    if (caption.empty())
        return;
    DiscountVideoParameter = DiscountVideoOffer::PriceFactor();
    // Set before the button is shown, so that it appears with this product's caption.
    DiscountVideoText = std::move(caption);
    ShowDiscountVideoButton = true;
}

void ProductElementViewModel::PlayDiscountVideo()
{
    const auto type = IsDesignNewItem ? AdsManager::RewardType::DesignItemDiscountVideo
                                      : AdsManager::RewardType::UnlockItemDiscountVideo;
    _video.Play(Product, type, Weak(this, [this] {
                    // Another cell's video may pay this one after the catalogue moved its unlock offer elsewhere.
                    const bool offersUnlock = ShowUnlockWithGemsButton || ShowVipUnlockButton;
                    ShowDiscountVideoButton = false;
                    // Refresh closes the unlock buttons, hence the flag taken before it; the call
                    // after it reopens the offer at the new cost.
                    Refresh();
                    ShowUnlockButtons(offersUnlock);
                }));
}

void ProductElementViewModel::OfferVipPanel()
{
    // Copied by value, so the answer to the alert keeps this level even if the cell has been
    // refilled with another product meanwhile.
    const int level = Product->MinVipLevel;
    ShowAlert(AlertFactory::CreateUnlockInVipAlert(level), [level] {
        VIPPanelViewModel::Open({.Level = UserDataService()->GetVIPLevelConfig(level), .Jump = true});
    });
}
