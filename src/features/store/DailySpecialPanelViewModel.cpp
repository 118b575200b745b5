/*
 * Holds the day's items on two tabs and follows a purchase through. SelectTab rebuilds the list of
 * cells and then announces the tab; a cell calls back to OnBuyItem after a purchase that went
 * through, or to OnWatchVideoAdsItem for a video item. The ad hands the same cell back to
 * OnUnlockedDailyItem, which buys it. Try only marks where to go: the change of screen itself
 * waits for Dispose.
 */
#include "features/store/DailySpecialPanelViewModel.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/user/UserData.h"
#include "features/store/AdsManager.h"
#include "net/NetworkStatus.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"

namespace {

using Korrin::Services::StateService;

/// The player's own figure in the dress-up screen.
constexpr int StaffCharacterId = 1;

int PlayerLevel()
{
    return BaseViewModel::UserDataService()->UserData()->UserLevel;
}

}

DailySpecialPanelViewModel::DailySpecialPanelViewModel()
{
    IsShowing = true;
    const auto data = UserDataService();
    bool anyForToday = false;
    for (const auto& object : data->DailySpecialItems().Values())
        anyForToday = anyForToday || (object && data->IsDailyItemForToday(*object));
    EnableDailySpecialTab = anyForToday;
}

DailySpecialPanelViewModel::~DailySpecialPanelViewModel()
{
    // A panel made but never shown is not disposed.
    IsShowing = false;
}

void DailySpecialPanelViewModel::Init()
{
    AddDisposable(AdsManager::UnlockDailyItemEvent.Subscribe(this, &DailySpecialPanelViewModel::OnUnlockedDailyItem));
}

void DailySpecialPanelViewModel::SelectTab(const Value& tab)
{
    const Tab chosen = tab.Is<Tab>() ? tab.To<Tab>() : Tab::NONE;
    // List first, tab second: the view counts the cells when the tab changes. A value of another
    // type becomes NONE, which keeps no object and empties the list.
    OnTabChanged(chosen);
    DailySpecialTab = chosen;
}

void DailySpecialPanelViewModel::OnTabChanged(Tab tab)
{
    const auto data = UserDataService();
    std::vector<Ptr<IDressupObject>> kept;
    for (const auto& object : data->DailySpecialItems().Values()) {
        if (!object)
            continue;
        // The cap applies to the sale alone: once OnSaleCount objects are kept the rest are passed
        // over, while today's items are all kept.
        if (tab == Tab::ON_SALE && data->IsDailyOnSaleItem(*object) && std::ssize(kept) < OnSaleCount)
            kept.push_back(object);
        else if (tab == Tab::DAILY_SPECIAL && data->IsDailyItemForToday(*object))
            kept.push_back(object);
    }
    if (tab == Tab::ON_SALE)
        BackgroundTextureName = std::string("Images/2x/") + ON_SALE_BG;
    else if (tab == Tab::DAILY_SPECIAL)
        BackgroundTextureName = std::string("Images/2x/") + DAILY_SPECIAL_BG;

    std::vector<Ptr<DailySpecialElementViewModel>> cells;
    // No screen and no dress-up model are passed, so the cells count as outside the dress-up
    // screen and their purchases go under DAILY_POPUP.
    for (const auto& object : kept)
        cells.push_back(New<DailySpecialElementViewModel>(
            nullptr, nullptr, object, tab == Tab::DAILY_SPECIAL, Weak(this, &DailySpecialPanelViewModel::OnBuyItem),
            Weak(this, &DailySpecialPanelViewModel::OnWatchVideoAdsItem)));
    ItemList.Reset(std::move(cells));
}

void DailySpecialPanelViewModel::OnBuyItem(const Ptr<IDressupObject>& object)
{
    if (!object)
        return;
    const auto data = UserDataService();
    TargetDressupObjectThumbnail = ::UserDataService::GetDressupObjectThumbnail(object, false);
    if (const auto look = data->GetYouCustomizationByItemId(object->GetItemId()))
        TargetDressupObjectName = look->Name;
    else if (const auto product = data->GetProductByItemId(object->GetItemId()))
        TargetDressupObjectName = product->Name;
    // Written last, because the view plays the name card on this change and shows the name and
    // picture set above.
    TargetDressupObject = object;
}

void DailySpecialPanelViewModel::OnWatchVideoAdsItem(const Ptr<DailySpecialElementViewModel>& cell)
{
    // Sent before the ad is known to be ready, so it counts taps: a player of level 7 sends
    // watch_video_ads_item_lv7 even if no video follows.
    TenjinService::SendEvent(fmt::format("watch_video_ads_item_lv{}", PlayerLevel()), 1);
    if (AdsManager::IsRewardedVideoReady()) {
        AdsManager::DisplayRewardedAd(AdsManager::RewardType::UnlockDailyItem, cell);
        return;
    }
    if (Vessa::Net::NetworkStatus::HaveNetwork())
        ShowAlert(AlertFactory::CreateVideoAdsNotReadyAlert(), [] {});
    else
        ShowAlert(AlertFactory::CreateVideoAdsNotInterntAlert());
}

void DailySpecialPanelViewModel::OnUnlockedDailyItem(const std::string&, float,
                                                     const Ptr<DressupElementViewModel>& element)
{
    // The dress-up screen hears the same video: each pays only for a cell of its own.
    const auto& cells = ItemList.Items();
    if (!element || std::ranges::find(cells, element) == cells.end())
        return;
    // Calls OnBuyItem and not Buy, which would ask for a video again since the cell is still a
    // video item. The event below tells of the request, not of its success.
    element->OnBuyItem(0);
    TenjinService::SendEvent(fmt::format("claim_video_ads_item_lv{}", PlayerLevel()), 1);
}

void DailySpecialPanelViewModel::Try()
{
    // Has to be set before the close, as Dispose reads it.
    _GotoDressup = true;
    DoClose();
}

void DailySpecialPanelViewModel::OnRewardEffectFinished()
{
    if (const auto game = GameController::Instance(); game && game->MainMenu())
        game->MainMenu()->TryShowSpendGemRewardTicketViewModel();
}

void DailySpecialPanelViewModel::Dispose()
{
    IsShowing = false;
    ReportToOpener(_GotoDressup);
    BaseViewModel::Dispose();
    // A plain close ends here; only Try goes on to another screen.
    if (!_GotoDressup)
        return;
    const auto game = GameController::Instance();
    const auto states = StateService::Instance();
    if (!game || !states)
        return;
    const auto data = UserDataService();
    const auto staff =
        game->CharacterService ? game->CharacterService->GetStaffByCharacterId(StaffCharacterId) : nullptr;
    // Without the figure there is nobody to dress, so the normal state is the fallback. With it,
    // the daily state needs both items of the day and a panel still waiting for today; otherwise
    // the ordinary dress-up opens.
    if (!staff)
        states->GoToNormalState();
    else if (!data->DailySpecialItems().empty() && data->IsWaitingToShowDailyDressupPanelForToday())
        states->GoToDailySpecialDressupStaffState(staff);
    else
        states->GoToFashionDressUpStaffState(staff, 0, 0, 0);
}
