#include "features/seasonpass/StylishStashIndicatorViewModel.h"

#include "data/user/UserData.h"
#include "features/seasonpass/StylishStashService.h"
#include "features/seasonpass/StylishStashView.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"

#include <fmt/format.h>

StylishStashIndicatorViewModel::StylishStashIndicatorViewModel()
{
    const auto stash = StylishStashService::Instance();
    // The stash tells of a change of its gems, its level and its current stash alike.
    _changed = stash->Changed.Subscribe(this, [this] {
        OnLevelChanged();
        OnCurrentGemChanged();
    });
    _switched = stash->Watch("EnableStylishStash", Weak(this, &StylishStashIndicatorViewModel::OnLevelChanged));
    OnLevelChanged();
    OnCurrentGemChanged();
}

void StylishStashIndicatorViewModel::OnLevelChanged()
{
    const auto stash = StylishStashService::Instance();
    const auto player = UserDataService::Instance();
    const bool unlocked = player && player->UserData()->UserLevel >= stash->GetUnlockLevel();
    IsShow = unlocked && stash->EnableStylishStash && stash->GetCurrentStylishStash();
}

void StylishStashIndicatorViewModel::OnCurrentGemChanged()
{
    const auto stash = StylishStashService::Instance();
    CurrentGem = stash->StashGem();
    GemText = fmt::format("{}/{}", stash->StashGem(), stash->GetMaxGemForPurchase());
}

void StylishStashIndicatorViewModel::ShowStylishStash()
{
    StylishStashView::Show();
}

DESCRIBE(StylishStashIndicatorViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsShow, CurrentGem, GemText);
}
