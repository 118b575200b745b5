/*
 * Turns requirement update messages into what the indicator shows: the contest's picture, a
 * progress text, a tick and whether it is visible at all. A message first settles which contest is
 * followed, then the text, the visibility and the sound are worked out from that id, so the order
 * matters. The requirements are counted afresh from the contest requirement service; only the last
 * met count is kept here, to notice a rise. A tap opens the requirement panel, and what the panel
 * reports on closing goes on to `Callback`.
 */
#include "features/contests/ContestIndicatorViewModel.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "features/contests/ContestRequirementPanelViewModel.h"
#include "features/contests/ContestRequirementService.h"
#include "features/orders/OrderViewModel.h"
#include "foundation/sound/SoundService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"

#include <fmt/format.h>

using Update = ContestRequirementUpdateMessage::UpdateTypeEnum;

namespace {

// Null while there is no game controller, so callers test the result before they count.
Ptr<Korrin::Services::ContestRequirementService> Judge()
{
    const auto game = GameController::Instance();
    return game ? game->ContestRequirementService : nullptr;
}

/// How many of the active contest's requirements the player meets, of how many it has.
struct Fulfilment {
    int Met = 0;
    int Total = 0;
};

// With three requirements of which two are met this gives {2, 3}; with none it gives {0, 0}, which
// the callers treat apart from "all met".
Fulfilment Count(const Korrin::Services::ContestRequirementService& judge)
{
    const auto& requirements = judge.CurrentContestRequirements();
    return {.Met = static_cast<int>(std::ranges::count_if(
                requirements, [](const auto& requirement) { return requirement->IsMetRequirement; })),
            .Total = static_cast<int>(requirements.size())};
}

}

ContestIndicatorViewModel::ContestIndicatorViewModel(Position type, Ptr<::UserDataService> userDataService)
    : ContestIndicatorType(type), _userDataService(std::move(userDataService))
{
    Subscribe<ContestRequirementUpdateMessage>(this, &ContestIndicatorViewModel::OnContestRequirementUpdated);
}

Ptr<::UserDataService> ContestIndicatorViewModel::Data() const
{
    return _userDataService ? _userDataService : UserDataService();
}

void ContestIndicatorViewModel::OnContestRequirementUpdated(const ContestRequirementUpdateMessage& message)
{
    // Update types other than these two keep the followed contest and only recount.
    if (message.UpdateType == Update::RemoveActiveContest)
        ActiveContestId = 0;
    else if (message.UpdateType == Update::SetActiveContest)
        SetActiveContest(message.ContestId);
    RefreshStatusMessage();
    Refresh();
    CheckFullfillment();
}

void ContestIndicatorViewModel::SetActiveContest(int contestId)
{
    const auto contest = Data()->GetContest(contestId);
    // An id that the user data does not know changes nothing: the contest followed before stays,
    // with its picture.
    if (!contest)
        return;
    ActiveContestId = contestId;
    Texture = contest->MoodboardIconPath();
    RefreshStatusMessage();
    // Stores the met count, so the check that the message handler makes right afterwards finds no
    // further rise and the sound is not played twice.
    CheckFullfillment();
}

void ContestIndicatorViewModel::RefreshStatusMessage()
{
    if (ActiveContestId == 0)
        return;
    // Cleared before the service is looked up, so no old tick stays when the count cannot be made.
    ShowTick = false;
    const auto judge = Judge();
    if (!judge)
        return;
    const auto [met, total] = Count(*judge);
    // Without this test a contest with no requirements would earn a tick, since 0 >= 0. With 2 of
    // 3 met the text is "2 of 3" without a tick; 3 of 3 sets it.
    if (total > 0) {
        StatusMessage = fmt::format("{} of {}", met, total);
        ShowTick = met >= total;
    } else {
        StatusMessage = "view";
    }
}

bool ContestIndicatorViewModel::IsCorrectTab() const
{
    const auto judge = Judge();
    // Without the service the contest counts as an outfit contest, so only the dress-up indicator
    // is on the correct tab.
    const bool boutique = judge && judge->IsBoutiqueContest();
    return boutique ? ContestIndicatorType == Position::Boutique : ContestIndicatorType == Position::Dressup;
}

void ContestIndicatorViewModel::Refresh()
{
    IsShow = ActiveContestId >= 1 && IsCorrectTab();
}

void ContestIndicatorViewModel::OnCanShowChanged(bool canShow)
{
    IsShow = canShow && ActiveContestId > 0 && IsCorrectTab();
}

void ContestIndicatorViewModel::UpdateCanShow(bool canShow)
{
    if (IsShow)
        IsTextureShow = canShow;
}

void ContestIndicatorViewModel::CheckFullfillment()
{
    const auto judge = Judge();
    if (!judge)
        return;
    const auto [met, total] = Count(*judge);
    // Leaves the last count as it was, so an empty list does not reset what a rise is measured
    // from.
    if (total == 0)
        return;
    // From 1 to 2 of 3 plays "QuestProgress", from 2 to 3 of 3 "QuestComplete". A fall is silent
    // but is stored below, so meeting the same requirement again sounds again.
    if (_lastFullfill < met)
        if (const auto game = GameController::Instance(); game && game->SoundService)
            game->SoundService->PlaySoundEffect(met < total ? "QuestProgress" : "QuestComplete");
    _lastFullfill = met;
}

void ContestIndicatorViewModel::ShowContestDetails()
{
    ShowingRequirementPanel = true;
    if (const auto game = GameController::Instance()) {
        if (const auto menu = game->MainMenu())
            if (const auto orders = menu->OrderViewModel.Get())
                orders->HideCloseUpAsset();
        // Flipped rather than set, so the value differs from the previous one at every tap.
        if (const auto bar = game->StatusBar())
            bar->UpdateIndicatorPosition = !bar->UpdateIndicatorPosition.Get();
    }
    ShowViewModel<ContestRequirementPanelViewModel>(
        {.Type = ContestIndicatorType}, Weak(this, [this](const Value& result) {
            // Lowered before the callback runs, so the flag is right even if the callback is
            // absent or throws.
            ShowingRequirementPanel = false;
            if (!Callback)
                return;
            try {
                // A result of another type is passed on as null, so the callback must accept a
                // close without a shortcut.
                Callback(result.Is<Ptr<ContestRequirementGoParameter>>()
                             ? result.As<Ptr<ContestRequirementGoParameter>>()
                             : nullptr);
            } catch (const std::exception& error) {
                // The screen's shortcut failed; the panel has closed and the indicator stays as it was.
                Log::Exception(error);
            }
        }));
}

void ContestIndicatorViewModel::Dispose()
{
    // Makes a second call do nothing, so the opener is not reported to twice.
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
}
