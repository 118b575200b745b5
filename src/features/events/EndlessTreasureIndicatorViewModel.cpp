#include "features/events/EndlessTreasureIndicatorViewModel.h"

#include "controller/GameController.h"
#include "features/events/EndlessTreasureService.h"
#include "player/GameServices.h"
#include "runtime/reflection/Describe.h"
#include "ui/mainmenu/IMainMenu.h"

namespace {

constexpr auto TimerKey = "EndlessTreasureIndicatorTimer";

Ptr<Taliko::EndlessTreasureEvent::EndlessTreasureService> Service()
{
    const auto game = GameController::Instance();
    return game ? game->EndlessTreasureService : nullptr;
}

}

EndlessTreasureIndicatorViewModel::EndlessTreasureIndicatorViewModel()
{
    const auto service = Service();
    if (!service || !service->EndlessTreasureNotifyService)
        return;
    _changed = service->EndlessTreasureNotifyService->Watch("EndlessTreasureTobeNotified",
                                                            Weak(this, &EndlessTreasureIndicatorViewModel::Refresh));
    if (const auto game = GameController::Instance())
        game->AddGameTickAction(TimerKey, Weak(this, [this](float) { Ticked.Raise(); }));
    Refresh();
}

EndlessTreasureIndicatorViewModel::~EndlessTreasureIndicatorViewModel() = default;

void EndlessTreasureIndicatorViewModel::Refresh()
{
    const auto service = Service();
    Treasures = service ? service->EndlessTreasureTobeNotified.Get() : std::vector<Treasure>{};
}

void EndlessTreasureIndicatorViewModel::Open(const Treasure& treasure)
{
    if (const auto menu = GameServices::MainMenu())
        menu->ShowEndlessTreasure(treasure);
}

DESCRIBE(EndlessTreasureIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(Treasures);
}
