#include "features/settings/popups/SimplePopupViewModel.h"

#include "app/GameController.h"
#include "simulation/CharacterService.h"

void SimplePopupViewModel::Init()
{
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
