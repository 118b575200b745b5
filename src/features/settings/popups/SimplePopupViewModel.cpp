/*
 * Builds the two club announcements and keeps the characters out of sight while a popup is up.
 * Init hides them, DoClose asks for them back before the base closes the popup, and Dispose
 * reports to the opener.
 */
#include "features/settings/popups/SimplePopupViewModel.h"

#include "controller/GameController.h"
#include "kits/widgets/text/Markup.h"
#include "simulation/CharacterService.h"

SimplePopupViewModel::Parameter SimplePopupViewModel::JoinedClub(const std::string& clubName)
{
    // SubTitle is not named and so stays empty, which makes the view hide it. The club name is
    // escaped so that markup characters in it appear as plain text.
    return {.Title = "Joined Club!",
            .Message = fmt::format("Congratulations! You were accepted into {}!", Ui::StyledText::Escape(clubName)),
            .Done = "Okay"};
}

SimplePopupViewModel::Parameter SimplePopupViewModel::LeaderChanged(const std::string& clubName)
{
    return {.Title = "Leader Change!",
            .SubTitle = "Congratulations",
            .Message = fmt::format("you are now the leader of {}!", Ui::StyledText::Escape(clubName)),
            .Done = "Okay"};
}

void SimplePopupViewModel::Init()
{
    // Characters are hidden only if one can be selected at this moment; DoClose shows them without
    // that condition.
    if (const auto characters = GameController::Instance()->CharacterService; characters->CanSelectCharacter)
        characters->HideCharacters();
}

bool SimplePopupViewModel::DoClose()
{
    GameController::Instance()->CharacterService->ShowCharacters(true);
    return BaseViewModel::DoClose();
}

void SimplePopupViewModel::Dispose()
{
    ReportToOpener();
    BaseViewModel::Dispose();
}
