/*
 * Builds a list of what a contest winner wore and lets the player inspect and buy each piece. The
 * panel's Init parses the ids, and OnTabChanged turns them into rows. A row works out its lock,
 * label and price once, in its constructor; after that, taps and purchase answers change only a
 * few flags. Each tap goes through Select to the panel, which keeps one selected row and takes
 * back an early-unlock offer left open on the previous one. Buying runs from OnBuyItem through
 * ExplainLocks to Purchase, with `IsCost` as the last gate.
 */
#include "features/contests/WinnerItemsPanelViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/IDressupObject.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRewardItem.h"
#include "data/economy/ChicChoice.h"
#include "data/economy/MysterySet.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/user/UserData.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupViewModel.h"
#include "features/events/MysteryService.h"
#include "features/quests/QuestService.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/text/Strings.h"
#include "services/analytics/TenjinService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace {

/// Further above the player's level than this, a thing cannot even be unlocked early.
constexpr int HighLevelMargin = 15;

bool IsCheating()
{
    return BaseViewModel::UserDataService()->UserData()->IsCheating.Get();
}

/// "buy_contest_winner_items_rank3_lv25" for "Rank 3" at level 25.
std::string PurchaseEventName(const std::string& rank, int level)
{
    std::string tail;
    for (const char c : rank)
        if (c != ' ')
            tail += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return fmt::format("buy_contest_winner_items_{}_lv{}", tail, level);
}

}

// The order of the steps counts. `isHiddenItem` is read before ReadLockKinds, which uses it for
// limited brands; the lock kinds come before ReadPrice, which needs to know today's specials;
// `Locked` comes after all of them, and `IsFree` and `IsCost` are derived from it last.
WinnerItemsElementViewModel::WinnerItemsElementViewModel(int index, Ptr<IDressupObject> object, std::string rank,
                                                         SelectElement onSelectElement, bool isTodayOnly)
    : Index(index), dressupObject(std::move(object)), Rank(std::move(rank)), IsTodayOnly(isTodayOnly),
      _onSelectElement(std::move(onSelectElement))
{
    const auto data = UserDataService();
    const auto bundles = GameServices::Bundles();
    const std::string thumbnail = dressupObject->GetThumbnail();
    // The thumbnail is set only when its file is already on the device. Otherwise the file is
    // requested and the row counts as downloading; `isDownloading` is not changed again here, so a
    // row built later picks up the finished file.
    if (dressupObject->IsObjectDownloaded() || (bundles && bundles->IsFileDownloaded(thumbnail))) {
        ItemThumbnail = thumbnail;
    } else if (bundles) {
        bundles->DownloadMissingFile(thumbnail);
    }
    isDownloading = ItemThumbnail.empty();
    Name = dressupObject->GetName();
    IsSold = data->HasUserUnlockItem(*dressupObject);

    const int level = data->UserData()->UserLevel;
    isHiddenItem = dressupObject->GetIsHidden();
    UnlockLevel = dressupObject->GetUnlockLevel();
    // The margin itself still counts as reachable: for a player at level 10, a piece of level 25
    // can be offered early and one of level 26 cannot.
    IsHighLevelItem = UnlockLevel > level + HighLevelMargin;
    ReadLockKinds();
    ReadPrice();

    if (IsCheating()) {
        const auto item = data->GetItem(dressupObject->GetItemId());
        CheatItemInfo = fmt::format("Lv: {} {}", UnlockLevel, Name);
        if (const auto pose = dressupObject.As<DB::Pose>())
            CheatItemInfo += fmt::format(" Ani:{}", pose->BodyAnimationAssetId);
        else if (const auto expression = dressupObject.As<DB::Expression>())
            CheatItemInfo += fmt::format(" Ani:{}", expression->FaceAnimationAssetId);
        else
            CheatItemInfo += fmt::format(" Item ID:{}", dressupObject->GetItemId());
        if (item)
            CheatItemInfo += item->AppLibrary3DAssetId > 0 ? fmt::format(" Vorn:{}", item->AppLibrary3DAssetId)
                                                           : fmt::format(" Json:{}", item->AppLibraryJsonAssetId);
    }

    ReadLockMessage();
    // The first match decides. Something worn or owned is open whatever its kind, then come the
    // kinds that level and money cannot open, then the VIP level, and only the rest is judged by
    // being hidden or by the service's own rule.
    if (dressupObject.Is<CurrentlyWornItem>() || IsSold.Get())
        Locked = false;
    else if (isMysteryItem || isMysteryRewardItem || isDailySpecialItemBefore || isSpecialDealItem || IsHighLevelItem ||
             isPreviousLimitedBrandItem || isRewardDealItem)
        Locked = true;
    else if (isVipItem)
        // A VIP deal's own level is its only lock.
        Locked = data->CurrentVipLevel() < vipLevel;
    else
        Locked = isHiddenItem || data->IsLocked(*dressupObject);
    // A cost of zero means free only for one of today's specials; any other piece with no cost is
    // not marked as free.
    IsFree = Cost == 0 && isDailySpecialItemToday;
    IsCost = !IsFree.Get() && !Locked.Get();
}

void WinnerItemsElementViewModel::ReadLockKinds()
{
    const auto data = UserDataService();
    const int itemId = dressupObject->GetItemId();
    const auto item = data->GetItem(itemId);
    // Without the mystery service both flags keep their defaults.
    if (const auto mystery = GameServices::Mystery()) {
        isMysteryItem = mystery->IsMysteryContentItem(itemId);
        isMysteryRewardItem = mystery->IsRewardItem(UnlockTypeEnum::Item, itemId);
    }
    isQuestRewardItem = dressupObject->GetUnlockQuestId() > 0;
    isQuestEventItem = (dressupObject.Is<DB::Product>() || dressupObject.Is<DB::Pose>() ||
                        dressupObject.Is<DB::YouCustomization>() || dressupObject.Is<DB::Expression>()) &&
                       dressupObject->GetQuestEventId() > 0;
    // A default date means that the piece was never a daily special.
    isDailySpecialItem = dressupObject->GetDailyLimitedDate() != DateTime();
    const auto& today = data->DailySpecialItems();
    // Type and id are compared together, because an id is only meaningful within its unlock type.
    isDailySpecialItemToday = std::ranges::any_of(today.Values(), [&](const Ptr<IDressupObject>& special) {
        return special->GetUnlockType() == dressupObject->GetUnlockType() &&
               special->GetUnlockId() == dressupObject->GetUnlockId();
    });
    // A piece that has a special date but is not on today's list, whether its day has passed or is
    // still to come.
    isDailySpecialItemBefore = isDailySpecialItem && !isDailySpecialItemToday;
    // The first deal content that names the object decides whether a deal or a VIP level holds it.
    for (const auto& content : data->SpecialDealContentList()) {
        if (content->GetUnlockType() != dressupObject->GetUnlockType() ||
            content->GetUnlockId() != dressupObject->GetUnlockId())
            continue;
        // Content of some other type leaves both flags false, and it still ends the search.
        isSpecialDealItem = content->DealContentType() == DB::SpecialDealContent::ContentType::SPECIAL_DEAL;
        isVipItem = content->DealContentType() == DB::SpecialDealContent::ContentType::VIP;
        // For VIP content the deal id is the VIP level required: with an id of 3, a player at VIP
        // level 2 finds the row locked and one at level 3 does not.
        if (isVipItem)
            vipLevel = content->ContentDealId;
        break;
    }
    isVipShopItem = dressupObject->GetMinVipLevel() > 0;
    isRewardDealItem = data->GetRewardDealSet(UnlockTypeEnum::Item, itemId) != nullptr;
    isChicChoiceItem = item && item->IsChicChoiceItem();
    // A limited brand piece counts as a previous one only once it is hidden; while visible it is
    // treated like other pieces.
    isPreviousLimitedBrandItem = item && item->IsLimitedBrandItem && isHiddenItem;
}

// Chooses between two prices. A product whose level the player has reached costs its design price,
// in gems if it has a gem price and otherwise in coins; anything else costs what the service asks
// for unlocking it. A worn item is priced through the product behind it.
void WinnerItemsElementViewModel::ReadPrice()
{
    const auto data = UserDataService();
    const int level = data->UserData()->UserLevel;
    auto product = dressupObject.As<DB::Product>();
    if (const auto worn = dressupObject.As<CurrentlyWornItem>())
        product = worn->Product();
    if (product && level >= product->UnlockLevel) {
        const bool gems = product->GemDesignCost > 0;
        Cost = data->getDesignCost(data->CurrentVipLevel(), gems ? product->GemDesignCost : product->DesignCost);
        CurrencyType = gems ? ::CurrencyType::CURRENCY_GEM : ::CurrencyType::CURRENCY_COIN;
    } else {
        const auto price = data->GetUnlockItemCost(dressupObject);
        Cost = price.Amount;
        CurrencyType = price.IsGemItem ? ::CurrencyType::CURRENCY_GEM : ::CurrencyType::CURRENCY_COIN;
    }
    // Both costs are equal unless the piece is on sale today, so a view can compare them to see
    // whether there is a reduction.
    DiscountCost = Cost;
    if (isDailySpecialItemToday && data->IsDailyOnSaleItem(*dressupObject))
        DiscountCost = data->GetDailySpecialCost(*dressupObject, Cost);
    // The service gives a fraction. It is rounded and not cut off, because 0.29 times 100 can come
    // out just below 29 in floating point and would then show as 28.
    Discount = static_cast<int>(std::lround(data->GetDiscountPercent(*dressupObject) * 100));
}

// Picks one label, the first that fits, so the particular reasons stand before the general ones. A
// previous limited brand piece is always hidden too and would read "Locked" if the hidden test
// came earlier. The label is set for open rows as well; `Locked` tells whether the row is held.
void WinnerItemsElementViewModel::ReadLockMessage()
{
    const auto data = UserDataService();
    std::string label;
    if (isQuestEventItem)
        label = "Locked";
    else if (isMysteryItem || isMysteryRewardItem)
        label = "Collection";
    else if (dressupObject->GetUnlockQuestId() >= 1)
        label = "Quest";
    else if (isDailySpecialItemBefore)
        label = "Daily Specials";
    else if (isChicChoiceItem)
        label = "Fashionista Emporium";
    else if (isSpecialDealItem)
        label = "Deals";
    else if (isPreviousLimitedBrandItem)
        label = "Limited Brand";
    else if (isRewardDealItem)
        label = "Reward Deal";
    else if (isHiddenItem)
        label = "Locked";
    else if (data->UserData()->UserLevel < UnlockLevel)
        label = fmt::format("Lv.{}", UnlockLevel);
    // Tested apart from the chain, so that VIP replaces whatever label was chosen above.
    if ((isVipShopItem && data->CurrentVipLevel() < dressupObject->GetMinVipLevel()) || isVipItem)
        label = "VIP";
    lockMessage = label;
}

// Tells whether something other than the player's level holds the piece, in which case paying
// early must not be offered. The level is therefore left out on purpose, and the minimum VIP level
// of shop pieces is checked by ExplainLocks itself.
bool WinnerItemsElementViewModel::IsLockedByItsKind() const
{
    const int vip = UserDataService()->CurrentVipLevel();
    return isMysteryItem || isMysteryRewardItem || isDailySpecialItemBefore || isSpecialDealItem || IsHighLevelItem ||
           isPreviousLimitedBrandItem || isRewardDealItem || (isVipItem && vip < vipLevel) || isHiddenItem;
}

void WinnerItemsElementViewModel::Update()
{
    // Only ownership is read again; the lock, the label and the prices stay as they were.
    IsSold = UserDataService()->HasUserUnlockItem(*dressupObject);
}

// Undoes the two flags that ExplainLocks sets for an early-unlock offer, so the next tap on the
// row makes the offer anew instead of buying.
void WinnerItemsElementViewModel::LeaveEarlyUnlockState()
{
    IsCost = false;
    Locked = true;
}

std::string WinnerItemsElementViewModel::InfoText() const
{
    const auto data = UserDataService();
    const auto item = data->GetItem(dressupObject->GetItemId());
    if (!item)
        return "";
    const auto features = data->GetFeatureTagNames({item->FeatureTagId1, item->FeatureTagId2, item->FeatureTagId3,
                                                    item->FeatureTagId4, item->FeatureTagId5, item->FeatureTagId6});
    const auto colours = data->GetColorTagNames({item->ColorTagId1, item->ColorTagId2, item->ColorTagId3});
    // Trimming removes the joining space when either list of names is empty.
    return Strings::Trim(features + " " + colours);
}

void WinnerItemsElementViewModel::Select()
{
    if (_onSelectElement)
        _onSelectElement(Self(this));
}

void WinnerItemsElementViewModel::ShowInfo()
{
    if (IsHighLevelItem)
        return;
    // Selecting must come before `IsShowInfo` is set: the panel clears that flag on the previously
    // selected row, which may be this same one.
    Select();
    if (isDownloading) {
        if (const auto game = GameController::Instance())
            game->ShowBundleDownloadingAlert();
        return;
    }
    IsShowInfo = true;
}

void WinnerItemsElementViewModel::SelectAsset()
{
    if (IsHighLevelItem)
        return;
    Select();
    // The alert does not stop the tap here: the row stays selected and its info is closed.
    if (isDownloading) {
        if (const auto game = GameController::Instance())
            game->ShowBundleDownloadingAlert();
    }
    IsShowInfo = false;
}

// Buying below the level takes two taps. With the player at level 10 and a piece of level 18
// without other locks, the first tap makes ExplainLocks show the price and return false; on the
// second, `Locked` is already false, so it returns true and Purchase runs. Cheating skips the
// explanations, but Purchase still asks for `IsCost`.
void WinnerItemsElementViewModel::OnBuyItem()
{
    Select();
    if (!IsCheating() && !ExplainLocks())
        return;
    Purchase();
}

// Returns false when the tap is to end here. Some kinds only show their alert and let the later
// checks run, so true does not mean that the piece can be bought; `IsCost` settles that in
// Purchase. The order of the checks decides which alert comes first.
bool WinnerItemsElementViewModel::ExplainLocks()
{
    const auto data = UserDataService();
    const auto item = data->GetItem(dressupObject->GetItemId());
    const auto mystery = GameServices::Mystery();
    if (isQuestEventItem) {
        ShowAlert(AlertFactory::CreateQuestEventItemLockedPopup());
        return false;
    }
    if ((isMysteryItem || isMysteryRewardItem) && item && mystery) {
        Ptr<DB::MysterySet> set;
        if (isMysteryItem) {
            // A piece of a collection names its set itself, whereas a reward is known only to the
            // set that gives it, so the sets are searched. The type name is compared as well,
            // since the same number could belong to a reward of another type.
            set = mystery->GetMysterySetById(item->CollectionId);
        } else {
            for (const auto& entry : mystery->FullMysterySetDict())
                if (entry.Set->RewardContentId == item->ItemId && entry.Set->RewardContentTypeName == "item") {
                    set = entry.Set;
                    break;
                }
        }
        if (set)
            ShowAlert(AlertFactory::CreateCollectionItemLockedPopup(Name, set->DisplayName));
    }
    if (isQuestRewardItem) {
        const auto quests = GameServices::Quests();
        const int quest = dressupObject->GetUnlockQuestId();
        // Without the quest service the alert is still shown, with an empty title and level 0.
        ShowAlert(AlertFactory::CreateQuestItemLockedPopup(Name, quests ? quests->GetQuestTitle(quest) : "",
                                                           quests ? quests->GetQuestRequiredLevel(quest) : 0));
        return false;
    }
    if (isDailySpecialItemBefore) {
        ShowAlert(AlertFactory::CreateDailyLimitedItemLockedAlert(Name));
        return false;
    }
    if (isChicChoiceItem && item) {
        if (const auto bundle = data->GetChicChoice(item->ChicChoiceId))
            ShowAlert(AlertFactory::CreateBundleDealItemLockedPopup(Name, bundle->Title));
    }
    if (isSpecialDealItem && item) {
        if (const auto deal = data->GetSpecialDeal(item->DealId))
            ShowAlert(AlertFactory::CreateBundleDealItemLockedPopup(Name, deal->DealName));
    }
    if (isPreviousLimitedBrandItem) {
        const auto brand = item ? data->GetBrand(item->BrandId) : nullptr;
        ShowAlert(dressupObject.Is<DB::Product>()
                      ? AlertFactory::CreateLimitedEditionItemLockedPopup(Name, brand ? brand->DisplayName : "")
                      : AlertFactory::CreateLimitedEditionLookItemLockedPopup(Name));
        return false;
    }
    if (isRewardDealItem) {
        const auto set = data->GetRewardDealSet(UnlockTypeEnum::Item, dressupObject->GetItemId());
        ShowAlert(AlertFactory::CreateRewardDealItemLockedAlert(Name, set ? set->DisplayName : ""));
    }
    if (isVipShopItem)
        ShowAlert(AlertFactory::CreateLockedVipItem(Name, dressupObject->GetMinVipLevel()));
    if (isVipItem)
        ShowAlert(AlertFactory::CreateVIPItemLockedAlert("", "", 0));
    if (isHiddenItem)
        ShowAlert(AlertFactory::CreateSpecialItemLockedAlert(Name));
    // This must stand before the level check below, which could otherwise be reached by a piece
    // too far above the player to be unlocked early.
    if (IsHighLevelItem) {
        ShowAlert(AlertFactory::CreateHighLevelItemLocked(Name));
        return false;
    }
    // Below its level, a first tap offers the early-unlock price; a lock of its own kind still holds.
    if (data->UserData()->UserLevel < UnlockLevel && Locked.Get()) {
        const bool vipShopHolds = isVipShopItem && data->CurrentVipLevel() < dressupObject->GetMinVipLevel();
        if (!IsLockedByItsKind() && !vipShopHolds) {
            IsCost = true;
            Locked = false;
        }
        // This tap ends here whether or not an offer was made, so the player sees the price before
        // a second tap spends anything.
        return false;
    }
    return true;
}

void WinnerItemsElementViewModel::Purchase()
{
    // A purchase short of its currency opens the store and never answers: nothing here waits for its answer.
    if (!IsCost)
        return;
    // The purchase is carried out by the dress-up view model under the main menu; if any link to
    // it is missing, the tap does nothing.
    const auto game = GameController::Instance();
    const auto menu = game ? game->MainMenu() : nullptr;
    const auto dressup = menu ? menu->DressupViewModel.Get() : nullptr;
    if (!dressup)
        return;
    const auto data = UserDataService();
    // The answer may come after the row is gone, so the callback holds it weakly.
    const auto done = Weak(this, [this](bool success) {
        if (!success)
            return;
        // The level is read when the answer arrives, so a purchase that raises the level is
        // reported under the new one.
        TenjinService::SendEvent(PurchaseEventName(Rank, UserDataService()->UserData()->UserLevel), 1);
        Update();
    });
    const auto product = dressupObject.As<DB::Product>();
    // A product is designed only when the player has reached its level and has not designed it
    // yet, the same level test by which ReadPrice picks the design cost. Everything else goes
    // through unlocking or buying.
    if (product && !data->HasUserDesignedProduct(product->ProductId) &&
        data->UserData()->UserLevel >= product->UnlockLevel)
        dressup->Design(product, done, TransactionPlace::CONTEST_WINNER_ITEM, 0);
    else
        dressup->UnlockOrBuy(dressupObject, done, TransactionPlace::CONTEST_WINNER_ITEM, 0);
}

// The service may be null; the methods that use it then fall back on the shared one.
WinnerItemsPanelViewModel::WinnerItemsPanelViewModel(Ptr<::UserDataService> userDataService)
    : _userDataService(std::move(userDataService))
{
}

void WinnerItemsPanelViewModel::Init(Params params)
{
    // Cleared first, so that a second Init replaces the ids instead of adding to them.
    WinnerItemIdList.clear();
    for (const auto& piece : Strings::Split(params.WinnerItemIdList, ',')) {
        int id = 0;
        const auto* end = piece.data() + piece.size();
        // A piece counts only if it is a number to its very end: "12,7x,,30" gives 12 and 30,
        // because parsing "7x" stops before the end and the empty piece is passed over.
        if (!piece.empty() && std::from_chars(piece.data(), end, id).ptr == end)
            WinnerItemIdList.push_back(id);
    }
    PoseId = params.PoseId;
    ExpressionId = params.ExpressionId;
    Rank = params.Rank;
    IsShowUnlockButton = IsCheating();
}

// Builds all rows afresh in the order of the ids, followed by the pose and the expression. An id
// is tried as a product, then as a look, then as a contest award; one that matches none of these
// gets no row.
void WinnerItemsPanelViewModel::OnTabChanged()
{
    const auto data = _userDataService ? _userDataService : UserDataService();
    std::vector<Ptr<WinnerItemsElementViewModel>> rows;
    const auto select = Weak(this, &WinnerItemsPanelViewModel::OnSelectElement);
    const auto add = [&](Ptr<IDressupObject> object) {
        // The index is the number of rows so far, so skipped ids leave no gaps in the numbering.
        rows.push_back(
            New<WinnerItemsElementViewModel>(static_cast<int>(rows.size()), std::move(object), Rank, select, true));
    };
    const auto contests = GameServices::Contests();
    const auto bundles = GameServices::Bundles();
    for (const int id : WinnerItemIdList) {
        if (const auto product = data->GetProductByItemId(id)) {
            add(product);
        } else if (const auto look = data->GetYouCustomizationByItemId(id)) {
            add(look);
        } else if (contests) {
            // An award item of a finished contest, once its files are here or the player has it; another contest
            // with the same award may have it when the first does not.
            for (const auto& contest : contests->AllFinishContestList()) {
                // The award must be of the type "item" as well as carry this id, because the value
                // alone could mean something else for another type of reward.
                if (contest->RewardGreatType != "item" || contest->RewardGreatValue != id ||
                    !contest->GetRewardItem(*data))
                    continue;
                const auto award = New<DB::ContestRewardItem>(contest->ContestId, id, contest->RewardItemName, true);
                if ((bundles && bundles->IsItemExist(data->GetItem(id))) ||
                    data->HasUserUnlockItem(UnlockTypeEnum::Item, id)) {
                    add(award);
                    // One row for each id is enough, even if several contests gave the same award.
                    break;
                }
            }
        }
    }
    if (const auto pose = PoseId > 0 ? data->GetPose(PoseId) : nullptr)
        add(pose);
    if (const auto expression = ExpressionId > 0 ? data->GetExpression(ExpressionId) : nullptr)
        add(expression);
    // The list is replaced in one step after all rows are ready, so it never shows a half-built
    // state.
    ItemList.Reset(std::move(rows));
}

void WinnerItemsPanelViewModel::OnSelectElement(const Ptr<WinnerItemsElementViewModel>& element)
{
    const auto data = _userDataService ? _userDataService : UserDataService();
    if (const auto previous = SelectedElement.Get()) {
        // The offer is withdrawn only when another row is chosen. Withdrawing it on the same row
        // would lock it again before its second tap could buy.
        if (previous != element && previous->UnlockLevel > data->UserData()->UserLevel &&
            previous->IsInEarlyUnlockState())
            previous->LeaveEarlyUnlockState();
        previous->IsShowInfo = false;
    }
    SelectedElement = element;
}

// Gives the player every listed piece without asking a price or looking at locks. Rows still
// downloading or already owned are passed over. Products have to go through DesignProduct, while
// the rest are recorded as unlocked directly.
void WinnerItemsPanelViewModel::UnlockAllItems()
{
    const auto data = _userDataService ? _userDataService : UserDataService();
    for (const auto& row : ItemList) {
        if (row->isDownloading || data->HasUserUnlockItem(*row->dressupObject))
            continue;
        if (const auto product = row->dressupObject.As<DB::Product>())
            data->DesignProduct(product);
        else
            data->AddUserUnlockItem(*row->dressupObject);
        // The row does not watch the user's data, so its sold mark has to be refreshed by hand.
        row->Update();
    }
}

void WinnerItemsPanelViewModel::OnRewardEffectFinish()
{
    if (const auto menu = GameServices::MainMenu())
        menu->TryShowSpendGemRewardTicketViewModel();
}

void WinnerItemsPanelViewModel::Dispose()
{
    // A second call does nothing, so the opener gets one report, sent before the base class is
    // taken down.
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
}
