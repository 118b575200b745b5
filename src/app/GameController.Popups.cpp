/*
 * Tells the player where a locked or hidden catalogue entry can be had, and raises the popups for
 * unlocks, capacity and currency. The different kinds of entry are reduced to one HiddenEntry and
 * given to PointToSource, which tries reward deals, then collections, then special deal content,
 * and stops at the first that answers. A true result means that an alert was shown or scheduled,
 * while false leaves the entry to the caller. Screens that follow an alert are opened by the
 * action passed along with it. The unlock popups go through OpenOrGoOn instead, which keeps a
 * waiting caller from being stranded.
 */
#include "controller/GameController.h"

#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/MysterySet.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "features/events/MysteryService.h"
#include "features/store/SpecialDealService.h"
#include "menu/MainMenuViewModel.h"
#include "menu/statusbar/StatusBarViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/IDecorationElement.h"

using Korrin::Services::StateService;
using Action = GameController::Action;
using enum UnlockTypeEnum;

namespace {

/// Between an alert and the screen that it leads to.
constexpr float Pause = 0.5f;

/// A catalogue entry that no ordinary list sells.
struct HiddenEntry {
    UnlockTypeEnum Type;
    int Id;
    std::string Name;
    // Read only by PointToVipLevel: true opens the panel in the same call, false waits for Pause
    // first.
    bool OpensVipPanelAtOnce = false;

    // Decorations skip the reward deal lookup, and they are the only kind checked for ownership
    // before a source is sought.
    bool IsDecoration() const { return Type == Furniture || Type == Wallpaper || Type == FloorTile; }
    bool IsManner() const { return Type == Pose || Type == Expression; }
};

GameController& Game()
{
    return *GameController::Instance();
}

void GoToNormalState()
{
    StateService::Instance()->GoToNormalState();
}

// Leaves the current state only once a set is found, so a false result has changed nothing and the
// next source can be tried.
bool PointToRewardDeal(const HiddenEntry& entry)
{
    const auto set = entry.IsDecoration() ? nullptr : Game().UserDataService->GetRewardDealSet(entry.Type, entry.Id);
    if (!set)
        return false;
    GoToNormalState();
    Game().MainMenuViewModel->ShowAlert(
        AlertFactory::CreateRewardDealItemLockedAlert(entry.Name, set->DisplayName),
        [] { Game().Delay(Pause, [] { Game().MainMenuViewModel->ShowDealCollectorPanelCommand.Execute(); }); });
    return true;
}

// The offer is looked up now, but the panel opens after Pause with that earlier answer. A set
// outside the gacha pool opens the panel with 0 instead of its id: set 12 gives 12 while on offer
// and 0 otherwise.
void OpenCollection(int setId, bool leavesStateFirst)
{
    const bool isOnOffer = Game().MysteryService->IsInGachaPool(setId);
    Game().Delay(Pause, [=] {
        // This must run inside the delayed action, just before the panel, because the state may
        // have changed during the pause.
        if (leavesStateFirst)
            GoToNormalState();
        Game().MainMenuViewModel->ShowMysteryPanel(isOnOffer ? setId : 0);
    });
}

bool PointToCollection(const HiddenEntry& entry)
{
    const auto set = Game().MysteryService->GetMysterySet(entry.Type, entry.Id);
    if (!set)
        return false;
    GoToNormalState();
    const auto menu = Game().MainMenuViewModel;
    // Captures copies of the set and the entry, since the alert may be answered after this
    // function and its caller's temporary entry are gone.
    const Action open = [=] { OpenCollection(set->MysterySetId, entry.IsManner()); };
    // The reward test comes first, so a pose that is a reward gets the alert with an action, while
    // a pose that is an ordinary member gets a popup without one. The leave-state flag therefore
    // matters only for poses and expressions that are rewards.
    if (Game().MysteryService->IsRewardItem(entry.Type, entry.Id))
        menu->ShowAlert(AlertFactory::CreateCollectionRewardLockedAlert(entry.Name, set->DisplayName), open);
    else if (entry.IsManner())
        menu->ShowAlert(AlertFactory::CreateCollectionItemLockedPopup(entry.Name, set->DisplayName));
    else
        menu->ShowAlert(AlertFactory::CreateCollectionItemLockedAlert(entry.Name, set->DisplayName), open);
    return true;
}

bool PointToVipLevel(const HiddenEntry& entry, const Ptr<DB::VIPLevelConfig>& level)
{
    if (!level)
        return false;
    GoToNormalState();
    // Copies the entry and the level, because the delayed run happens after the caller's entry has
    // been destroyed. The panel is shown before the alert that names the level.
    const Action show = [=] {
        Game().StatusBarViewModel->ShowVIPPanel(level);
        Game().MainMenuViewModel->ShowAlert(
            AlertFactory::CreateVIPItemLockedAlert(entry.Name, level->BundleName, level->VipLevel));
    };
    if (entry.OpensVipPanelAtOnce)
        show();
    else
        Game().Delay(Pause, show);
    return true;
}

// Runs when the alert is answered, so whether the deal is still active is asked at that moment. An
// inactive deal ends in the normal state with no popup.
void OpenSpecialDeal(const Ptr<DB::SpecialDeal>& deal)
{
    const bool isActive = Game().SpecialDealService->MoveActiveDealToTop(deal);
    GoToNormalState();
    if (!isActive)
        return;
    // The popup has to be in the queue before the popup state is entered on the next line.
    Game().QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::SpecialDeal);
    StateService::Instance()->GoToPopupState();
}

// Unlike the other sources, this one shows its alert without leaving the current state;
// OpenSpecialDeal does that later. With showSpecialDeal false the alert gets an empty action, and
// the result is still true.
bool PointToSpecialDeal(const HiddenEntry& entry, const Ptr<DB::SpecialDeal>& deal, bool showSpecialDeal)
{
    if (!deal)
        return false;
    const auto alert = entry.Type == Expression
                           ? AlertFactory::CreateBundleDealItemLockedPopup(entry.Name, deal->DealName)
                           : AlertFactory::CreateBundleItemLockedAlert(entry.Name, deal->DealName);
    Game().MainMenuViewModel->ShowAlert(alert, showSpecialDeal ? [deal] { OpenSpecialDeal(deal); } : Action());
    return true;
}

bool PointToSource(const HiddenEntry& entry, bool showSpecialDeal)
{
    const auto player = Game().UserDataService;
    // A decoration the player already owns needs no source, so the answer is false before any
    // lookup.
    if (entry.IsDecoration() && player->HasUserUnlockItem(entry.Type, entry.Id))
        return false;
    if (PointToRewardDeal(entry) || PointToCollection(entry))
        return true;
    const auto content = player->GetSpecialDealContent(entry.Type, entry.Id);
    if (!content)
        return false;
    // The content row decides how ContentDealId is read: as a VIP level for VIP content, otherwise
    // as a special deal. If that id finds nothing, the chosen helper returns false and no alert
    // appears.
    return content->DealContentType() == DB::SpecialDealContent::ContentType::VIP
               ? PointToVipLevel(entry, player->GetVIPLevelConfig(content->ContentDealId))
               : PointToSpecialDeal(entry, player->GetSpecialDeal(content->ContentDealId), showSpecialDeal);
}

/// Whoever waits for a popup to close goes on even when it cannot open.
void OpenOrGoOn(const Action& open, const Action& callBack)
{
    // On success the popup itself holds callBack, so it is run here only when opening failed. An
    // empty callBack is skipped.
    if (!Boundary("opening a popup", open) && callBack)
        callBack();
}

}

bool GameController::ShowPopupWhenLockItemLocked(const Ptr<DB::YouCustomization>& item, bool showSpecialDeal)
{
    // The lookup uses the id of the underlying item under the type Item, not an id of the
    // customization. The pointer is read at once, so it must not be null.
    return PointToSource({.Type = Item, .Id = item->ItemId, .Name = item->GetName(), .OpensVipPanelAtOnce = true},
                         showSpecialDeal);
}

bool GameController::ShowPopupWhenItemIsHidden(const Ptr<DB::Product>& product, bool showSpecialDeal)
{
    return PointToSource({Item, product->ItemId, product->GetName()}, showSpecialDeal);
}

bool GameController::ShowPopupWhenPoseIsHidden(const Ptr<DB::Pose>& pose, bool showSpecialDeal)
{
    return PointToSource({Pose, pose->PoseId, pose->GetName()}, showSpecialDeal);
}

bool GameController::ShowPopupWhenExpressionIsHidden(const Ptr<DB::Expression>& expression, bool showSpecialDeal)
{
    return PointToSource({Expression, expression->ExpressionId, expression->GetName()}, showSpecialDeal);
}

bool GameController::ShowPopupWhenFurnitureIsHidden(const Ptr<DB::Furniture>& furniture, bool showSpecialDeal)
{
    // A null pointer answers false here, and likewise for wallpapers and floor tiles, whereas the
    // item, pose and expression variants read their pointer unchecked.
    return furniture && PointToSource({Furniture, furniture->FurnitureId, furniture->DisplayName}, showSpecialDeal);
}

bool GameController::ShowPopupWhenWallpaperIsHidden(const Ptr<DB::Wallpaper>& wallpaper, bool showSpecialDeal)
{
    return wallpaper && PointToSource({Wallpaper, wallpaper->WallpaperId, wallpaper->DisplayName}, showSpecialDeal);
}

bool GameController::ShowPopupWhenFloorTileIsHidden(const Ptr<DB::FloorTile>& floorTile, bool showSpecialDeal)
{
    return floorTile && PointToSource({FloorTile, floorTile->FloorTileId, floorTile->DisplayName}, showSpecialDeal);
}

// Returns to the normal state first, then opens the VIP panel without a particular level and puts
// the alert over it.
void GameController::ShowPopupWhenNoItemInVIP()
{
    GoToNormalState();
    StatusBarViewModel->ShowVIPPanel();
    MainMenuViewModel->ShowAlert(AlertFactory::CreateVIP0Alert());
}

void GameController::ShowUnlockDressupItemPopup(const Ptr<IDressupObject>& dressupObject, Action callBack)
{
    const auto open = [&] {
        const bool isWorn = dressupObject.Is<DB::Pose>() || dressupObject.Is<DB::YouCustomization>();
        // Ids below 1 stand for no item, so they skip the lookup and leave canWear false.
        const auto item =
            dressupObject->GetItemId() >= 1 ? UserDataService->GetItem(dressupObject->GetItemId()) : nullptr;
        // The leading :: names the class, because inside this method the plain name finds the
        // controller's member.
        const bool canWear = item && ::UserDataService::CanDressup(item->CategoryId);
        MainMenuViewModel->ShowUnlockPopup(dressupObject->GetName(),
                                           ::UserDataService::GetDressupObjectThumbnail(dressupObject),
                                           isWorn ? std::optional<std::string>("Can now be worn.") : std::nullopt,
                                           dressupObject->IsProduct(), canWear, callBack);
    };
    OpenOrGoOn(open, callBack);
}

void GameController::ShowUnlockDecorPopup(const Ptr<IDecorationElement>& decorationElement, Action callBack)
{
    // callBack is passed on as a copy rather than moved, so that OpenOrGoOn still has it if
    // opening throws. The two false arguments are the product and wearable flags, which do not
    // apply to decorations.
    const auto open = [&] {
        const UnlockTypeEnum type = decorationElement->GetUnlockType();
        const int id = decorationElement->GetUnlockId();
        MainMenuViewModel->ShowUnlockPopup(UserDataService->DisplayName(type, id),
                                           UserDataService->GetThumbnail(type, id), "Can now put in the store.", false,
                                           false, callBack);
    };
    OpenOrGoOn(open, callBack);
}

void GameController::ShowUnlockOccasionPopup(const Ptr<DB::Occasions>& occasion, Action callBack)
{
    const auto open = [&] {
        MainMenuViewModel->ShowUnlockPopup(occasion->GetName(),
                                           UserDataService->GetOccasionThumbnail(occasion->OccasionId),
                                           "Can now be requested.", false, false, callBack);
    };
    OpenOrGoOn(open, callBack);
}

void GameController::ShowBuyCapacityPopup(int furnitureTypeId, Action callBack)
{
    if (furnitureTypeId >= 1)
        OpenOrGoOn([&] { MainMenuViewModel->ShowBuyCapacityPopup(furnitureTypeId, callBack); }, callBack);
}

void GameController::ShowIapPanel(CurrencyType type, int requiredAmount, Action callback)
{
    MainMenuViewModel->ShowIapPanel(type, requiredAmount, std::move(callback));
}

void GameController::ShowRequirementNotMetPanel()
{
    MainMenuViewModel->ShowRequirementNotMetPopup();
}

void GameController::ShowContestIndicatorPanel()
{
    MainMenuViewModel->ShowContestIndicatorPopup();
}
