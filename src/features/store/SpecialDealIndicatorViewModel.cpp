/*
 * Keeps the deal button in step with the service: the front entry of ActiveDeals supplies the icon
 * and the countdown. Init watches ActiveDealCount, and each change either loads the front deal or
 * hides the button. Between changes a tick started by the constructor refreshes the remaining time
 * every second, until Dispose sets the flag that ends it.
 */
#include "features/store/SpecialDealIndicatorViewModel.h"

#include "controller/GameController.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "features/store/SpecialDealService.h"
#include "player/UserDataService.h"
#include "runtime/threading/Tasks.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/TenjinService.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

using Korrin::Services::SpecialDealService;

SpecialDealIndicatorViewModel::SpecialDealIndicatorViewModel()
{
    // Harmless this early: _currentDeal is still null, so UpdateTime changes nothing and the call
    // merely starts the chain of ticks.
    Tick();
}

Ptr<SpecialDealService> SpecialDealIndicatorViewModel::Deals() const
{
    const auto game = GameController::Instance();
    return game ? game->SpecialDealService : nullptr;
}

void SpecialDealIndicatorViewModel::Init()
{
    // The service is made with the quests, after the main menu's models.
    if (const auto deals = Deals(); deals && !_isSubscribed) {
        // Set only once the service exists, so an Init that came too early can be repeated, while
        // later calls do not subscribe twice.
        _isSubscribed = true;
        AddDisposable(
            deals->Watch("ActiveDealCount", Weak(this, &SpecialDealIndicatorViewModel::OnActiveDealsChanged)));
    }
    OnActiveDealsChanged();
}

void SpecialDealIndicatorViewModel::OnActiveDealsChanged()
{
    const auto deals = Deals();
    if (!deals || deals->ActiveDealCount() == 0) {
        IsShow = false;
        return;
    }
    LoadTopDeal();
    IsShow = true;
}

void SpecialDealIndicatorViewModel::LoadTopDeal()
{
    const auto deals = Deals();
    // Callers must have found ActiveDealCount above 0, since front() needs a non-empty list.
    _currentDeal = deals->ActiveDeals.front();
    const auto& row = *_currentDeal->SpecialDealInfo;
    SpecialDealIconTextureName = row.GetThumbnail();
    IsNuxDeal = row.SpecialDealId == NuxDealId;
    UpdateTime();
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogSpecialDealWithLevel(
        "ShowDealIcon", row.SpecialDealId, UserDataService()->UserData()->UserLevel);
    // This event goes out once per record id, as the id is then saved in the preferences. The
    // analytics call above is made at every load.
    if (std::ranges::find(deals->ShowDealIconIdList(), _currentDeal->RecordId()) == deals->ShowDealIconIdList().end()) {
        TenjinService::SendEvent("ShowDealIcon_" + row.Sku, 0);
        deals->AddShowDealIconId(_currentDeal->RecordId());
        deals->SaveShowDealIconIdList();
    }
}

void SpecialDealIndicatorViewModel::Tick()
{
    // Checked before the next delay is set, so a disposed model does not re-arm itself.
    if (_isDisposed)
        return;
    UpdateTime();
    Tasks::Delay(std::chrono::milliseconds(1000), Weak(this, &SpecialDealIndicatorViewModel::Tick));
}

void SpecialDealIndicatorViewModel::UpdateTime()
{
    // While the button is hidden the last value stays. A stop at 12:00:00 seen at 11:58:30 gives
    // 90.
    if (_currentDeal && IsShow)
        RemainingTime =
            (_currentDeal->UserSpecialDeal()->StopDateTime.Get() - SpecialDealService::GetCurrentTime()).TotalSeconds();
}

void SpecialDealIndicatorViewModel::OnCanShowChanged(bool canShow)
{
    const auto deals = Deals();
    // Changes only the visibility; the deal, icon and time loaded last stay as they are.
    IsShow = canShow && deals && deals->ActiveDealCount() > 0;
}

void SpecialDealIndicatorViewModel::ShowSpecialDeal()
{
    const auto game = GameController::Instance();
    if (!game || !game->QueuePopupService)
        return;
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::SpecialDeal);
    Korrin::Services::StateService::Instance()->GoToPopupState();
}

bool SpecialDealIndicatorViewModel::DoClose()
{
    // Drops deals bought or run out in the meantime; if any go, the watched count brings this
    // model up to date.
    if (const auto deals = Deals())
        deals->UpdateActiveDeals();
    return BaseViewModel::DoClose();
}

void SpecialDealIndicatorViewModel::Dispose()
{
    _isDisposed = true;
    ReportToOpener();
    BaseViewModel::Dispose();
}
