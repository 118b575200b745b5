// TODO: not built yet
#include "ui/mainmenu/MainMenuViewModel.h"

bool MainMenuViewModel::TryShowSpendGemRewardTicketViewModel()
{
    return false;
}
