#include "features/events/ChicChoiceIndicatorViewModel.h"

#include "controller/GameController.h"
#include "data/economy/ChicChoice.h"
#include "features/events/ChicChoiceService.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

namespace {

/// The countdown's period, in seconds.
constexpr float TimerPeriod = 1;

Ptr<ChicChoiceService> Service()
{
    const auto game = GameController::Instance();
    return game ? game->ChicChoiceService : nullptr;
}

}

ChicChoiceIndicatorViewModel::ChicChoiceIndicatorViewModel()
{
    const auto service = Service();
    if (!service)
        return;
    // A bought indicated bundle gives way to the next one; another bundle bought leaves the button as it is.
    _purchased = service->OnPurchased.Subscribe(this, [this](const Ptr<DB::ChicChoice>& bought) {
        const auto service = Service();
        const auto shown = service && service->Inited ? service->IndicatedChoice() : nullptr;
        if (!shown || shown->ChicChoiceId != bought->ChicChoiceId)
            return;
        service->SetIndicatedChoice(nullptr);
        Refresh();
    });
    service->SetOnInit(Weak(this, &ChicChoiceIndicatorViewModel::Refresh));
    Countdown();
}

void ChicChoiceIndicatorViewModel::Countdown()
{
    if (_isDisposed)
        return;
    OnTick();
    if (const auto game = GameController::Instance())
        game->Delay(TimerPeriod, Weak(this, &ChicChoiceIndicatorViewModel::Countdown));
}

void ChicChoiceIndicatorViewModel::Dispose()
{
    if (_isDisposed)
        return;
    _isDisposed = true;
    ReportToOpener();
    BaseViewModel::Dispose();
}

ChicChoiceIndicatorViewModel::~ChicChoiceIndicatorViewModel() = default;

void ChicChoiceIndicatorViewModel::Refresh()
{
    const auto service = Service();
    if (!service || !service->Inited)
        return;
    // With the feature on, the button shows even when no bundle is pointed at: it still opens the shop.
    Set(service->IndicatedChoice(), service->IsEnabled());
}

void ChicChoiceIndicatorViewModel::Set(const Ptr<DB::ChicChoice>& choice, bool isShow)
{
    _target = choice;
    IsShow = isShow;
    if (choice)
        TextureName = choice->ActualThumbnailImagePath();
    // Whether the time shows is told here alone: run out while shown, it keeps its last text until the next bundle.
    CanShowTimer = HasTimeLeft();
    OnTick();
}

bool ChicChoiceIndicatorViewModel::HasTimeLeft() const
{
    return _target && _target->TimeLeft().TotalSeconds() > 0;
}

void ChicChoiceIndicatorViewModel::OnTick()
{
    if (IsShow.Get() && HasTimeLeft())
        RemainingTime = _target->TimeLeftText();
}

void ChicChoiceIndicatorViewModel::Open()
{
    const auto game = GameController::Instance();
    if (!game || !game->QueuePopupService)
        return;
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::ChicChoice);
    Korrin::Services::StateService::Instance()->GoToPopupState();
}

DESCRIBE(ChicChoiceIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, TextureName, RemainingTime, CanShowTimer, ShowChicChoiceCommand);
}
