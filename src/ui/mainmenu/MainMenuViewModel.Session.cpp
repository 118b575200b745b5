// TODO: not built yet
#include "ui/mainmenu/MainMenuViewModel.h"

// Without the main menu the session is not started, and no boutique is loaded.

void MainMenuViewModel::Init() {}
