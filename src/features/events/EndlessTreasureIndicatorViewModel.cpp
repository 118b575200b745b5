/*
 * Turns the service's list of switched-on treasures into a sorted property for the buttons, and
 * passes game ticks and clicks on. The constructor subscribes first and then calls Refresh once;
 * after that the service's notifier calls Refresh again at each change.
 */
#include "features/events/EndlessTreasureIndicatorViewModel.h"

#include "controller/GameController.h"
#include "features/events/EndlessTreasure.h"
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
    // The notifier exists only after the service's Init or Start; without it nothing is subscribed
    // and the list stays empty.
    if (!service || !service->EndlessTreasureNotifyService)
        return;
    _changed = service->EndlessTreasureNotifyService->Watch("EndlessTreasureTobeNotified",
                                                            Weak(this, &EndlessTreasureIndicatorViewModel::Refresh));
    if (const auto game = GameController::Instance())
        game->AddGameTickAction(TimerKey, Weak(this, [this](float) { Ticked.Raise(); }));
    // Treasures switched on before the watch began raise no new notice, so they are read here.
    Refresh();
}

EndlessTreasureIndicatorViewModel::~EndlessTreasureIndicatorViewModel() = default;

void EndlessTreasureIndicatorViewModel::Refresh()
{
    const auto service = Service();
    std::vector<Treasure> treasures = service ? service->EndlessTreasureTobeNotified.Get() : std::vector<Treasure>{};
    // Must come before the sort, whose projection dereferences each pointer.
    std::erase(treasures, nullptr);
    // The one that ends first comes first.
    std::ranges::stable_sort(treasures, {}, [](const Treasure& treasure) { return treasure->EndTime; });
    Treasures = std::move(treasures);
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
