/*
 * Keeps the season button's state. The button shows itself once the controller reports a running
 * season, and from then on listens for finished tasks; a routine on the main thread renews the
 * countdown each second until Dispose removes it. A click queues the season popup.
 */
#include "features/seasonpass/SeasonPassIndicatorViewModel.h"

#include "controller/GameController.h"
#include "features/seasonpass/SeasonPassController.h"
#include "foundation/time/TimeManager.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

SeasonPassIndicatorViewModel::SeasonPassIndicatorViewModel()
{
    // When the season already runs, Show is called within this constructor.
    SeasonPass::SeasonPassController::Instance()->OnInitialzed(Weak(this, &SeasonPassIndicatorViewModel::Show));
    if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
        _tickTimer = dispatcher->EnqueueOnMainThread(Tick());
}

void SeasonPassIndicatorViewModel::Dispose()
{
    // Tick never ends by itself, so it must be removed here; the exchange leaves an empty node
    // behind.
    Vessa::Threading::UIThreadDispatcher::RemoveTaskFromMainThread(std::exchange(_tickTimer, {}));
    ReportToOpener();
    BaseViewModel::Dispose();
}

Routine SeasonPassIndicatorViewModel::Tick()
{
    while (true) {
        UpdateTime();
        co_yield ContinueAfterSeconds{1};
    }
}

void SeasonPassIndicatorViewModel::UpdateTime()
{
    const auto data = SeasonPass::SeasonPassController::Instance()->seasonPassData;
    // Leaves the last value alone while there is no season or the button is hidden.
    if (data && data->seasonData && IsShow)
        RemainingTime = (data->seasonData->endTime - TimeManager::Instance()->CurrentTime()).TotalSeconds();
}

void SeasonPassIndicatorViewModel::Show()
{
    const auto season = SeasonPass::SeasonPassController::Instance();
    _taskDone = season->OnTaskDone.Subscribe(this, [this] { NewProgress = true; });
    SeasonPassIconTextureName = season->SeasonIcon();
    IsShow = true;
    UpdateTime();
}

void SeasonPassIndicatorViewModel::Open()
{
    const auto game = GameController::Instance();
    if (!game || !game->QueuePopupService)
        return;
    // Queued first, so that the popup state finds it waiting.
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::SeasonPass);
    Korrin::Services::StateService::Instance()->GoToPopupState();
}

DESCRIBE(SeasonPassIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, NewProgress, SeasonPassIconTextureName, RemainingTime);
}
