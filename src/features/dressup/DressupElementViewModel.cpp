#include "features/dressup/DressupElementViewModel.h"

#include <charconv>

#include "controller/GameController.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/ContestRewardItem.h"
#include "data/user/UserData.h"
#include "data/user/UserQuest.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/store/AdsManager.h"
#include "features/store/VIPPanelViewModel.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/text/Strings.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "ui/framework/interaction/AlertFactory.h"

std::string DressupLockMessage(const IDressupObject& object, bool isCollection, int playerLevel, int playerVipLevel)
{
    // Each reason overrides the one before it: the VIP level is told before the level, and the level before a
    // quest or a collection.
    std::string message;
    if (isCollection)
        message = "Collection";
    else if (object.GetUnlockQuestId() >= 1)
        message = "Quest";
    if (playerLevel < object.GetUnlockLevel())
        message = fmt::format("Lv.{}", object.GetUnlockLevel());
    if (const int vipLevel = object.GetMinVipLevel(); vipLevel > 0 && playerVipLevel < vipLevel)
        message = fmt::format("VIP{}", vipLevel);
    return message;
}

void DressupElementViewModel::SetObject(Ptr<IDressupObject> dressupObject)
{
    const auto data = UserDataService();
    Name = dressupObject ? dressupObject->GetName() : "";
    IsProduct = dressupObject && dressupObject->IsProduct();
    Thumbnail = dressupObject ? ::UserDataService::GetDressupObjectThumbnail(dressupObject, false) : "";
    KindSprite = "hanger";
    if (dressupObject && dressupObject->GetUnlockType() == UnlockTypeEnum::Pose)
        KindSprite = "category_pose";
    else if (dressupObject && dressupObject->GetUnlockType() == UnlockTypeEnum::Expression)
        KindSprite = "category_expression";
    else if (const auto item = dressupObject ? data->GetItem(dressupObject->GetItemId()) : nullptr)
        if (const auto category = data->GetCategory(item->CategoryId); category && !category->SpriteName.empty())
            KindSprite = category->SpriteName;
    CollectionSpriteName.clear();
    CollectionName.clear();
    if (const auto item = dressupObject && !dressupObject.As<DB::YouCustomization>()
                              ? data->GetItem(dressupObject->GetItemId())
                              : nullptr)
        if (const auto brand = data->GetBrand(item->BrandId);
            brand && Strings::ToLower(brand->BrandImagePath()).find("main") == std::string::npos) {
            CollectionSpriteName = brand->BrandSmallImagePath();
            CollectionName = brand->DisplayName;
        }
    const int level = dressupObject ? dressupObject->GetUnlockLevel() : 0;
    const bool isCollection = dressupObject && IsCollectionObject(*dressupObject);
    Locked = dressupObject && IsLockedHere(dressupObject, isCollection);
    LockMessage = dressupObject ? DressupLockMessage(*dressupObject, isCollection, data->UserData()->UserLevel,
                                                     data->CurrentVipLevel())
                                : "";
    // A quest's or a collection's prize, or one far above her level, is not shown before it can be had.
    ShowHidden =
        dressupObject &&
        ((Locked && (dressupObject->GetUnlockQuestId() > 0 || isCollection || level > data->GetFashionHideLevel())) ||
         !dressupObject->IsObjectDownloaded());
    isDownloading = dressupObject && !dressupObject->IsObjectDownloaded() &&
                    (data->HasUserUnlockItem(*dressupObject) || data->UserData()->UserLevel >= level);
    // A contest's prize whose contest is not on the device yet waits for it, whatever its item's files say.
    if (const auto prize = dressupObject.As<DB::ContestRewardItem>()) {
        isDownloading = !prize->IsDownloaded;
        if (isDownloading)
            ShowHidden = true;
    }
    if (ShowHidden)
        Thumbnail.clear();
    const int itemId = dressupObject ? dressupObject->GetItemId() : 0;
    DressupObject = std::move(dressupObject);
    // The countdown is read again only for another item: every pose and expression has item 0.
    if (itemId != LastItemId) {
        LastItemId = itemId;
        CheckForResetCountdownTime();
    }
    Refresh();
}

void DressupElementViewModel::Refresh()
{
    const auto object = DressupObject.Get();
    if (object)
        UnlockLevel = object->GetUnlockLevel();
    // What was bought or unlocked since is shown as such.
    if (object && Locked && !IsLockedHere(object, IsCollectionObject(*object))) {
        Locked = false;
        LockMessage.clear();
        const auto prize = object.As<DB::ContestRewardItem>();
        isDownloading = prize ? !prize->IsDownloaded : !object->IsObjectDownloaded();
        if (ShowHidden && !isDownloading) {
            ShowHidden = false;
            Thumbnail = ::UserDataService::GetDressupObjectThumbnail(object, false);
        }
        DressupObject = object;
    }
    const auto screen = _screen.Lock();
    const bool alive = screen != nullptr;
    ShowDiscountVideoButton = false;
    IsWearing = alive && object && _dressup->IsWearing(*object);
    IsPreviewing = alive && object && _dressup->IsPreviewing(*object);
    ShowName = !IsProduct && IsPreviewing;
    // The piece's own wait, whatever shows it: a worn record or a contest's prize of a piece entered lately waits
    // as the piece does. Set on every path: a recycled cell, a countdown paid off or a visit ended leaves no badge of
    // the last one.
    const auto submitted = object ? DressupItem() : nullptr;
    IsSubmittedItem = alive && submitted && submitted->IsUsedItem();
    UpdateMarks(object);
    UpdateUnlockButtons(object);
    UpdateDesignOffer(object);
    UpdateDiscountItem(object);
    UpdateTagAndCheatInfo(object);
    UpdateQuestEventUI(object && UserDataService()->HasUserUnlockItem(*object));
    UpdateByDiscountVideo = object && object->DiscountVideo > 0;

    const auto data = UserDataService();
    const auto dressup = getDressupViewModel();
    const bool isVipShop = dressup && dressup->SelectedTab == DressupViewModel::Tab::VipShop;
    HasStockedBefore =
        object &&
        (object.As<CurrentlyWornItem>() ||
         (!Locked && (data->UserData()->IsCheating || !object->IsProduct() || data->HasUserUnlockItem(*object))));
    DisplayNeverOrdered = object && !isVipShop && (!object->IsProduct() || HasStockedBefore ? Locked : true);
    // What must be had before it is worn offers its way once tapped, not before: above her VIP level the VIP panel
    // alone, else its video or its button, which designs a product still to design. Until then a product to design
    // shows its design header only. The offer is the selected cell's alone, until the screen closes it.
    const bool offered =
        IsPreviewing && object && !IsWearable(object) && dressup && dressup->IsSelectedGemUnlock(*this);
    if (offered) {
        if (object->GetMinVipLevel() > 0 && data->CurrentVipLevel() < object->GetMinVipLevel())
            ShowVipUnlockButtonHideOthers();
        else
            ShowVideoUnlockOrUnlockButton();
    }
    // On the VIP shop's tab a product shows its information button while it is offered so.
    ShowInfoBtnInVipShop = offered && IsProduct;
    // Notified last: the view reads the fields above.
    RefreshNow = true;
}

bool DressupElementViewModel::IsCollectionObject(const IDressupObject& object)
{
    const auto game = GameController::Instance();
    return game && game->MysteryService &&
           (game->MysteryService->IsMysteryContentItem(object.GetItemId()) ||
            game->MysteryService->IsRewardItem(UnlockTypeEnum::Item, object.GetItemId()));
}

bool DressupElementViewModel::IsLockedHere(const Ptr<IDressupObject>& object, bool isCollection) const
{
    // What she wears is hers as it stands, whatever the lock of its item: a prize of a collection among them. A
    // collection's piece is had from its set alone, whatever its quest or level.
    if (object.As<CurrentlyWornItem>())
        return false;
    const auto data = UserDataService();
    if (data->HasUserUnlockItem(*object))
        return false;
    return isCollection || data->IsLocked(*object);
}

Ptr<DB::Item> DressupElementViewModel::DressupItem() const
{
    const auto object = DressupObject.Get();
    return object ? UserDataService()->GetItem(object->GetItemId()) : nullptr;
}

Ptr<DressupViewModel> DressupElementViewModel::getDressupViewModel() const
{
    const auto screen = _screen.Lock();
    return screen ? screen.As<DressupViewModel>() : nullptr;
}

void DressupElementViewModel::UpdateDiscountItem(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    IsDailyOnSaleItem = object && data->IsDailyOnSaleItem(*object);
    if (!IsDailyOnSaleItem)
        return;
    DiscountPercent = fmt::format("{:.7g}", data->GetDiscountPercent(*object) * 100);
    int cost = 0;
    std::from_chars(UnlockCost.data(), UnlockCost.data() + UnlockCost.size(), cost);
    UnlockCost = std::to_string(data->GetDailySpecialCost(*object, cost));
}

void DressupElementViewModel::ShowDiscountVideoButtonAndHideOther()
{
    const auto game = GameController::Instance();
    const auto object = DressupObject.Get();
    if (!object || object->DiscountVideo > 0 || UnlockCost == "0" || !AdsManager::IsRewardedVideoReady() || !game ||
        !game->FirebaseRemoteConfigService || !game->IsDiscountVideoEnabled())
        return;
    DiscountVideoParameter = game->FirebaseRemoteConfigService
                                 ->GetConfigValueByTag(FirebaseRemoteConfigService::Tag::DISCOUNT_VIDEO_PARAMETER)
                                 .AsDouble();
    if (DiscountVideoParameter <= 0)
        return;
    DiscountVideoText = fmt::format("Get {:.15g}% off", (1 - DiscountVideoParameter) * 100);
    ShowDiscountVideoButton = true;
}

void DressupElementViewModel::PlayDiscountVideo()
{
    // Asked again, the card still waits once: a second cut of the price it shows would show less than is charged. A
    // card that shows something else by then is not paid for what it showed before.
    _discountReward =
        AdsManager::ListenForDiscountVideo(Weak(this, [this, asked = WeakPtr<IDressupObject>(DressupObject.Get())] {
            if (const auto shown = DressupObject.Get(); shown && shown == asked.Lock())
                UpdateDressupElementUnlockPriceEvent();
        }));
    AdsManager::DisplayRewardedAd(ShowDesignHeader ? AdsManager::RewardType::DesignItemDiscountVideo
                                                   : AdsManager::RewardType::UnlockItemDiscountVideo,
                                  Self(this));
}

void DressupElementViewModel::UpdateDressupElementUnlockPriceEvent()
{
    const auto object = DressupObject.Get();
    ShowDiscountVideoButton = false;
    if (!object)
        return;
    object->DiscountVideo = static_cast<float>(DiscountVideoParameter);
    float cost = 0;
    std::from_chars(UnlockCost.data(), UnlockCost.data() + UnlockCost.size(), cost);
    const float cut = cost * static_cast<float>(DiscountVideoParameter);
    int price = RoundUp(cut);
    Log::Info("update dress");
    // Always visibly lower.
    if (std::to_string(price) == UnlockCost)
        price = RoundDown(cut);
    UnlockCost = std::to_string(price);
    UpdateByDiscountVideo = true;
}

void DressupElementViewModel::UpdateMarks(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    const auto product = object.As<DB::Product>();
    // Worked out before the design offer notifies, which shows them.
    const bool offersDesign = OffersDesign(object);
    const bool isPicture = object && object->GetUnlockType() != UnlockTypeEnum::Pose &&
                           object->GetUnlockType() != UnlockTypeEnum::Expression;
    // A hidden card shows no mark of what it hides.
    const int tag = isPicture && !ShowHidden ? data->GetItemUiDisplayTag(object, true) : 0;
    IsNewItem = tag == NewTagId && !offersDesign;
    IsDesignNewItem = tag == NewTagId && offersDesign;
    IsTimeLimited = tag == TimeLimitedTagId && !offersDesign;
    IsDesignTimeLimited = tag == TimeLimitedTagId && offersDesign;
}

void DressupElementViewModel::UpdateUnlockButtons(const Ptr<IDressupObject>& object)
{
    if (!object)
        return;
    const auto data = UserDataService();
    const auto type = object->GetUnlockType();
    const auto dressup = getDressupViewModel();
    const auto product = object.As<DB::Product>();
    // What is worn as it stands, or hers, has nothing to unlock.
    if (object.As<CurrentlyWornItem>()) {
        HideAllUnlockButtons();
    } else if (type != UnlockTypeEnum::Item && type != UnlockTypeEnum::Pose && type != UnlockTypeEnum::Expression) {
        UnlockButtonText = "Unlock";
        HideAllUnlockButtons();
    } else if (data->HasUserUnlockItem(*object)) {
        HideAllUnlockButtons();
    } else {
        // The VIP shop sells any product that is within her reach; elsewhere what must be bought to be worn is
        // offered. A product, video or not, offers its way once it is tapped.
        if (product && dressup && dressup->SelectedTab == DressupViewModel::Tab::VipShop) {
            if (Locked)
                HideAllUnlockButtons();
            else
                ShowUnlockButtonHideOthers();
        } else if (object->RequiresPurchaseInDressup() && !Locked) {
            ShowVideoUnlockOrUnlockButton();
        } else {
            HideAllUnlockButtons();
        }
        UnlockButtonText = ShowUnlockButton ? "Buy" : "Unlock";
    }
}

void DressupElementViewModel::UpdateTagAndCheatInfo(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    TagText.clear();
    const auto item = object ? data->GetItem(object->GetItemId()) : nullptr;
    if (const auto look = object.As<DB::YouCustomization>(); look && item && item->CategoryId == TattooCategoryId)
        TagText = look->TattooUILabel;
    if (!object || !data->UserData()->IsCheating)
        return;
    const std::string head = fmt::format("Lv: {} {}", UnlockLevel, object->GetName());
    if (const auto pose = object.As<DB::Pose>())
        CheatInfo = fmt::format("{} Ani:{}", head, pose->BodyAnimationAssetId);
    else if (const auto expression = object.As<DB::Expression>())
        CheatInfo = fmt::format("{} Ani:{}", head, expression->FaceAnimationAssetId);
    else if (object->GetItemId() > 0 && item)
        CheatInfo = item->IsVornAsset()
                        ? fmt::format("{} Item ID:{} Vorn: {}", head, item->ItemId, item->AppLibrary3DAssetId)
                        : fmt::format("{} Item ID:{} Json: {}", head, item->ItemId, item->AppLibraryJsonAssetId);
    else
        CheatInfo = fmt::format("{} Item ID:{}", head, object->GetItemId());
}

void DressupElementViewModel::UpdateQuestEventUI(bool unlocked)
{
    const auto object = DressupObject.Get();
    const auto game = GameController::Instance();
    const int eventId = object ? object->GetQuestEventId() : 0;
    const auto quest = eventId != 0 && !unlocked && game && game->QuestService()
                           ? game->QuestService()->GetOutdatedOrActiveQuestEventQuest(eventId)
                           : nullptr;
    // Without a current quest no mark stays either: a recycled card must not count down another object's event.
    QuestEventEndTime = quest && quest->UserQuest ? quest->UserQuest->EndTime.Get() : DateTime();
    IsQuestEventLimited = quest && quest->UserQuest;
}

void DressupElementViewModel::ShowUnlockButtonHideOthers()
{
    ShowUnlockButton = true;
    ShowVideoUnlockButton = false;
    ShowVipUnlockButton = false;
    ShowDiscountVideoButton = false;
}

void DressupElementViewModel::ShowVideoUnlockButtonHideOthers()
{
    ShowVideoUnlockButton = true;
    ShowUnlockButton = false;
    ShowVipUnlockButton = false;
    ShowDiscountVideoButton = false;
}

void DressupElementViewModel::ShowVipUnlockButtonHideOthers()
{
    ShowVipUnlockButton = true;
    ShowUnlockButton = false;
    ShowVideoUnlockButton = false;
    ShowDiscountVideoButton = false;
}

void DressupElementViewModel::HideAllUnlockButtons()
{
    ShowUnlockButton = false;
    ShowVideoUnlockButton = false;
    ShowVipUnlockButton = false;
    ShowDiscountVideoButton = false;
}

void DressupElementViewModel::ShowVideoUnlockOrUnlockButton()
{
    const auto object = DressupObject.Get();
    const auto data = UserDataService();
    if (object.As<DB::Product>()) {
        const auto product = data->GetProductByItemId(object->GetUnlockId());
        if (!product)
            HideAllUnlockButtons();
        else if (product->IsVideoAdsItem)
            ShowVideoUnlockButtonHideOthers();
        else {
            ShowUnlockButtonHideOthers();
            ShowDiscountVideoButtonAndHideOther();
        }
    } else if (object.As<DB::YouCustomization>()) {
        // A look is never offered a cut price.
        const auto look = data->GetYouCustomizationByItemId(object->GetUnlockId());
        if (!look)
            HideAllUnlockButtons();
        else if (look->IsVideoAdsItem)
            ShowVideoUnlockButtonHideOthers();
        else
            ShowUnlockButtonHideOthers();
    } else {
        ShowUnlockButtonHideOthers();
    }
}

void DressupElementViewModel::CheckForResetCountdownTime()
{
    const auto object = DressupObject.Get();
    const auto type = object && (object->GetUnlockType() == UnlockTypeEnum::Pose ||
                                 object->GetUnlockType() == UnlockTypeEnum::Expression)
                          ? object->GetUnlockType()
                          : UnlockTypeEnum::Item;
    const auto record = object ? UserDataService()->getUserUnlockItemByUnlockId(type, object->GetItemId()) : nullptr;
    const auto contests = GameServices::Contests();
    TimeForResetCountdownTimer = record && contests ? contests->DressupObjectTimeRemaining(record) : TimeSpan{};
}

void DressupElementViewModel::ShowVipAlert()
{
    if (const auto object = DressupObject.Get())
        ShowUnlockInVipAlert(*this, object->GetMinVipLevel());
}

void DressupElementViewModel::ShowUnlockInVipAlert(BaseViewModel& owner, int vipLevel)
{
    owner.ShowAlert(AlertFactory::CreateUnlockInVipAlert(vipLevel), [vipLevel] {
        VIPPanelViewModel::Open({.Level = ::UserDataService::Instance()->GetVIPLevelConfig(vipLevel), .Jump = true});
    });
}

void DressupElementViewModel::UpdateDesignOffer(const Ptr<IDressupObject>& object)
{
    const auto data = UserDataService();
    const auto product = object.As<DB::Product>();
    const auto worn = object.As<CurrentlyWornItem>();
    const auto priced = product ? product : worn ? worn->Product() : nullptr;
    // A product at her level that she has neither designed nor had is priced by its design, even where a lock holds
    // back the offer itself.
    const bool isDesign = IsToDesign(object);
    if (isDesign) {
        UnlockButtonText = "Design";
        if (priced) {
            const bool isGem = priced->GemDesignCost > 0;
            UnlockCost = std::to_string(data->getDesignCost(
                data->CurrentVipLevel(), isGem ? priced->GemDesignCost : priced->DesignCost, object->DiscountVideo));
            UnlockCostCurrency = isGem ? "gem" : "coin";
        }
    } else if (object) {
        const auto price = data->GetUnlockItemCost(object);
        UnlockCost = std::to_string(price.Amount);
        UnlockCostCurrency = price.IsGemItem ? "gem" : "coin";
    }
    ShowDesignHeader = OffersDesign(object);
}

bool DressupElementViewModel::IsWearable(const Ptr<IDressupObject>& object)
{
    if (!object)
        return false;
    if (object.As<CurrentlyWornItem>() || object->GetUnlockQuestId() != 0)
        return true;
    const auto data = ::UserDataService::Instance();
    if (data->IsLocked(*object))
        return false;
    return data->UserData()->IsCheating || data->HasUserUnlockItem(*object) || !object->IsProduct();
}

bool DressupElementViewModel::IsToDesign(const Ptr<IDressupObject>& object) const
{
    const auto data = UserDataService();
    return object && object->IsProduct() && data->UserData()->UserLevel >= object->GetUnlockLevel() &&
           !data->HasUserUnlockItem(*object) && !data->HasStockedBefore(object->GetProductId());
}

bool DressupElementViewModel::OffersDesign(const Ptr<IDressupObject>& object) const
{
    // Not on the VIP shop's tab, which sells; nor for what is not on the device yet.
    const auto dressup = getDressupViewModel();
    return object.As<DB::Product>() && !Locked && IsToDesign(object) && object->IsObjectDownloaded() &&
           !(dressup && dressup->SelectedTab == DressupViewModel::Tab::VipShop);
}

void DressupElementViewModel::Select()
{
    const auto object = DressupObject.Get();
    if (!object)
        return;
    // Outside the screen a tap only turns the card between its picture and its information.
    if (const auto keep = _screen.Lock(); !keep || !_dressup) {
        IsWearing = !object->IsShowingInfo;
        return;
    }
    _dressup->OnSelected(object);
    IsWearing = _dressup->IsWearing(*object);
}

void DressupElementViewModel::OpenCountdownPanel()
{
    if (OpenCountTimePanel && IsSubmittedItem)
        OpenCountTimePanel(Self(this), DressupElementViewLocalPosition, ForRightArrowGlobalPosition,
                           ForLeftArrowGlobalPosition);
}

void DressupElementViewModel::ShowVideoPopup()
{
    if (OpenWatchVideoPopup && DressupObject.Get())
        OpenWatchVideoPopup(Self(this));
}

void DressupElementViewModel::OnBuyItem(int fixedGem)
{
    const auto keep = _screen.Lock();
    const auto object = DressupObject.Get();
    if (!keep || !object)
        return;
    const auto data = UserDataService();
    const auto refresh = Weak(this, [this](bool success) {
        if (success)
            Refresh();
    });
    const auto product = object.As<DB::Product>();
    if (product && !data->HasUserDesignedProduct(product->ProductId) &&
        data->UserData()->UserLevel >= object->GetUnlockLevel())
        _dressup->Design(product, refresh, TransactionPlace::DRESSUP, fixedGem);
    else
        _dressup->UnlockOrBuy(object, refresh, TransactionPlace::DRESSUP, fixedGem);
}
