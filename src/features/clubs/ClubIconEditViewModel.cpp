/*
 * Closes the icon editor and, on the way back, queues the club's editor first. _PreviousPopup
 * carries the choice from DoBackPanel to Dispose; a plain close leaves it empty, and Dispose then
 * reports nothing.
 */
#include "features/clubs/ClubIconEditViewModel.h"

#include "controller/GameController.h"
#include "features/clubs/ClubService.h"
#include "runtime/text/Strings.h"
#include "ui/mainmenu/QueuePopupService.h"

using Korrin::Services::QueuePopupState;

void ClubIconEditViewModel::DoBackPanel()
{
    if (!Parameter.PreviousState.empty() && Strings::EqualsIgnoreCase(Parameter.PreviousState, "ClubInfoEdit")) {
        // The same word that ClubInfoEditViewModel::DoBackPanel looks for in its own
        // PreviousState.
        _PreviousPopup = "ClubInfo";
        if (const auto game = GameController::Instance(); game && game->QueuePopupService)
            game->QueuePopupService->EnqueuePopupState(QueuePopupState::ClubInfoEdit);
    }
    DoClose();
}

bool ClubIconEditViewModel::DoClose()
{
    if (const auto clubs = ClubService())
        clubs->SelectedClubId.clear();
    return BaseNetworkViewModel::DoClose();
}

void ClubIconEditViewModel::Dispose()
{
    BaseNetworkViewModel::Dispose();
    if (!_PreviousPopup.empty())
        ReportToOpener(_PreviousPopup);
}
