/*
 * Keeps two displayed values in step with StylishStashService and the player's record. The
 * constructor subscribes to the stash, its switch, the player's level and the gem count; each of
 * these leads to OnLevelChanged, OnCurrentGemChanged or both, which work their value out afresh. A
 * click enqueues the stash's popup and then asks for the popup state.
 */
#include "features/seasonpass/StylishStashIndicatorViewModel.h"

#include "controller/GameController.h"
#include "data/user/UserData.h"
#include "features/seasonpass/StylishStashService.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

StylishStashIndicatorViewModel::StylishStashIndicatorViewModel()
{
    const auto stash = StylishStashService::Instance();
    // The stash tells of a change of its gems, its level and its current stash alike.
    _changed = stash->Changed.Subscribe(this, [this] {
        OnLevelChanged();
        OnCurrentGemChanged();
    });
    _switched = stash->Watch("EnableStylishStash", Weak(this, &StylishStashIndicatorViewModel::OnLevelChanged));
    // The button comes with the unlock level at once, and the gems' count with every drop.
    if (const auto player = UserDataService::Instance()) {
        _levelled = player->UserData()->UserLevel.Watch(Weak(this, &StylishStashIndicatorViewModel::OnLevelChanged));
        _gems = player->UserData()->StashGem.Watch(Weak(this, &StylishStashIndicatorViewModel::OnCurrentGemChanged));
    }
    // Subscriptions report only later changes, so both values are worked out once here for the
    // state already reached.
    OnLevelChanged();
    OnCurrentGemChanged();
}

void StylishStashIndicatorViewModel::OnLevelChanged()
{
    const auto stash = StylishStashService::Instance();
    const auto player = UserDataService::Instance();
    // The unlock level itself is enough: with a level of 4 the button is hidden at 3 and shown at
    // 4. Without a player it stays hidden.
    const bool unlocked = player && player->UserData()->UserLevel >= stash->GetUnlockLevel();
    IsShow = unlocked && stash->EnableStylishStash;
    if (IsShow)
        Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogFirstStats("stylish_stash_unlock");
}

void StylishStashIndicatorViewModel::OnCurrentGemChanged()
{
    const auto stash = StylishStashService::Instance();
    CurrentGem = stash->StashGem();
}

void StylishStashIndicatorViewModel::ShowStylishStash()
{
    const auto game = GameController::Instance();
    if (!game || !game->QueuePopupService)
        return;
    // The popup has to be in the queue before the popup state is entered.
    game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::StylishStash);
    Korrin::Services::StateService::Instance()->GoToPopupState();
}

DESCRIBE(StylishStashIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, CurrentGem);
}
