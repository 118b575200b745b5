/*
 * Fills a popup with one row for each requirement of the active contest. Init takes the contest
 * and its requirements from the shared requirement service, works out the icons and replaces the
 * whole list. RefreshStatusMessage only asks the existing rows to redraw, so a change of contest
 * needs another Init.
 */
#include "features/contests/ContestRequirementPreviewPanelViewModel.h"

#include "controller/GameController.h"
#include "features/contests/ContestRequirementService.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"

ContestRequirementPreviewPanelViewModel::ContestRequirementPreviewPanelViewModel(Ptr<::UserDataService> userDataService)
    : _userDataService(std::move(userDataService))
{
}

void ContestRequirementPreviewPanelViewModel::Init(Parameters parameters)
{
    PositionType = parameters.Type;
    const auto data = _userDataService ? _userDataService : UserDataService();
    const auto game = GameController::Instance();
    const auto judge = game ? game->ContestRequirementService : nullptr;
    // Without the service only PositionType has changed; Contest and the rows stay as they were.
    if (!judge)
        return;
    // Opened without an active contest, the popup makes its fall-back contest the active one, and it stays so.
    if (judge->ActiveContestID() == 0)
        judge->SetActiveContest(FallbackContestId, 1);
    // The id is read again here, because the fall-back above may just have changed it.
    Contest = data->GetContest(judge->ActiveContestID());
    std::vector<Ptr<ContestRequirementPreviewElementViewModel>> rows;
    for (const auto& requirement : judge->CurrentContestRequirements())
        if (requirement)
            rows.push_back(New<ContestRequirementPreviewElementViewModel>(
                requirement, true,
                ContestRequirementIcon::For(*requirement, GameServices::CurrentBoutiqueId(), *data,
                                            ContestRequirementIcon::Place::Preview)));
    Collection.Reset(std::move(rows));
}

void ContestRequirementPreviewPanelViewModel::RefreshStatusMessage()
{
    for (const auto& row : Collection)
        row->Update();
}

void ContestRequirementPreviewPanelViewModel::Dispose()
{
    // The flag is set before any work, so a repeated call returns at once and the opener gets one
    // report.
    if (std::exchange(_released, true))
        return;
    ReportToOpener();
    BaseViewModel::Dispose();
}
