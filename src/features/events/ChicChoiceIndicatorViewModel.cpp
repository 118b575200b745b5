#include "features/events/ChicChoiceIndicatorViewModel.h"

#include "controller/GameController.h"
#include "data/economy/ChicChoice.h"
#include "features/events/ChicChoiceService.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

namespace {

constexpr auto TimerKey = "ChicChoiceIndicatorTimer";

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
    // A bought indicated bundle gives way to the next one.
    _purchased = service->OnPurchased.Subscribe(this, [this](const Ptr<DB::ChicChoice>& bought) {
        const auto service = Service();
        if (const auto shown = service ? service->IndicatedChoice() : nullptr;
            shown && shown->ChicChoiceId == bought->ChicChoiceId)
            service->SetIndicatedChoice(nullptr);
        Refresh();
    });
    _listChanged = service->Watch("ActiveChicChoiceList", Weak(this, &ChicChoiceIndicatorViewModel::Refresh));
    service->SetOnInit(Weak(this, &ChicChoiceIndicatorViewModel::Refresh));
    if (const auto game = GameController::Instance())
        game->AddGameTickAction(TimerKey, Weak(this, [this](float) { OnTick(); }));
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
    OnTick();
}

void ChicChoiceIndicatorViewModel::OnTick()
{
    // The time shows while the bundle's own row has some left, and goes once it has run out.
    const bool running = _target && _target->TimeLeft().TotalSeconds() > 0;
    if (running && IsShow.Get())
        RemainingTime = _target->TimeLeftText();
    CanShowTimer = running;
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
