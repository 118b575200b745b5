/*
 * Runs two coroutines that the controller starts and stops together: one does the game's regular
 * work every 0.1 seconds, the other counts delayed calls down by frames. Both work on lists in the
 * shared State, which the add, remove and delay methods change between and during their passes.
 * The remaining methods turn play time and the sign-out time into text of one common pattern.
 */
#include "app/GameController.State.h"

#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "features/store/SpecialDealService.h"
#include "foundation/time/GameTime.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "simulation/CharacterService.h"
#include "world/FurnitureService.h"

using Vessa::GameTime;

namespace {

constexpr WaitSeconds TickInterval{0.1f};
constexpr auto DisplayPattern = "yyyy-MM-dd HH:mm:ss";

void Step(GameController& game, GameController::State& state)
{
    game.UserDataService->GameTick(GameTime::CurrentGameTime());
    // View models are brought up to date only once the game has been entered, while deals are
    // checked as soon as their service exists.
    if (game.FurnitureService && game.IsEnteredGame)
        game.FurnitureService->UpdateFurnitureViewModelState();
    if (game.CharacterService && game.IsEnteredGame)
        game.CharacterService->UpdateCharacterViewModelState();
    if (game.SpecialDealService)
        game.SpecialDealService->CheckDealStatus();
    // An action may add and remove others, and itself.
    for (const std::string& key : state.TickActions.Keys()) {
        // Looked up again by key, so an action that an earlier one removed in this pass is
        // skipped. The local copy stays alive even if the action erases itself while running.
        if (const auto action = state.TickActions.ValueOr(key))
            action(GameTime::Time());
    }
    game.GamePlayTime = game.UserDataService->GameTime();
}

Routine Tick(Handle<GameController> game, GameController::State* state)
{
    // EnableGameTick may come long before the start-up is over, so the loop polls here instead of
    // requiring an order of calls.
    while (!game->Inited() || !GameTime::Calculated())
        co_yield TickInterval;
    const auto database = ServiceContainer::Resolve<DatabaseManager>();
    while (!database->IsConnected())
        co_yield TickInterval;
    for (;;) {
        Boundary("the game tick", [&] { Step(*game, *state); });
        co_yield TickInterval;
    }
}

Routine CountDownDelays(GameController::State* state)
{
    for (;;) {
        std::vector<GameController::Action> due;
        for (auto& call : state->DelayedCalls) {
            // A call given 2 frames drops to 1 on the first pass and to 0 on the second, where it
            // runs. One given 0 or less runs on the next pass, like one given 1.
            if (--call.Frame <= 0)
                due.push_back(std::move(call.CallBack));
        }
        // The list is cleared of due calls before they run, because a callback may call DelayFrame
        // and grow the list. What it adds is first counted down on the next pass.
        std::erase_if(state->DelayedCalls, [](const auto& call) { return call.Frame <= 0; });
        for (const auto& callBack : due)
            Boundary("a call delayed by frames", callBack);
        co_yield Nothing{};
    }
}

}

void GameController::EnableGameTick(bool enable)
{
    // Stopping first means that enabling twice does not leave two ticks running. The tick actions
    // and delayed calls stay in the State, so they carry on when the tick is enabled again.
    StopRoutine(std::exchange(_state->GameTick, {}));
    StopRoutine(std::exchange(_state->FrameDelays, {}));
    if (!enable)
        return;
    _state->GameTick = StartRoutine(Tick(this, _state.get()));
    _state->FrameDelays = StartRoutine(CountDownDelays(_state.get()));
}

void GameController::AddGameTickAction(const std::string& key, std::function<void(float)> action)
{
    // A key holds one action: adding under a key already in use replaces the earlier action.
    _state->TickActions.insert_or_assign(key, std::move(action));
}

void GameController::RemoveGameTickAction(const std::string& key)
{
    _state->TickActions.erase(key);
}

void GameController::DelayFrame(int frame, Action callBack)
{
    _state->DelayedCalls.push_back({frame, std::move(callBack)});
}

void GameController::Delay(float sec, Action callBack)
{
    CallLater(sec, std::move(callBack));
}

std::string GameController::GamePlayTimeString() const
{
    // The seconds are added to a default DateTime, so the text is a full date and time and not a
    // count of hours.
    return DateTime().AddSeconds(GamePlayTime).ToString(DisplayPattern);
}

std::string GameController::UserDBGameTime() const
{
    return DateTime().AddSeconds(UserDataService->UserData()->GameTime.Get()).ToString(DisplayPattern);
}

std::string GameController::SignOutTime() const
{
    return UserDataService->UserData()->SignOutTime.Get().ToString(DisplayPattern);
}
