// TODO: not built yet
#include "ui/mainmenu/MainMenuViewModel.h"

// Without the main menu its buttons do nothing.

void MainMenuViewModel::SelectTab(int /*tabIndex*/) {}

void MainMenuViewModel::ShowDressupView() {}

void MainMenuViewModel::ShowQuests() {}

void MainMenuViewModel::ShowSettings() {}

void MainMenuViewModel::ShowProfile() {}

void MainMenuViewModel::ShowHireStaff() {}

void MainMenuViewModel::ShowDealCollectorPanel() {}

void MainMenuViewModel::ShowGoogle() {}

void MainMenuViewModel::GainXp() {}

void MainMenuViewModel::GainCoins() {}

void MainMenuViewModel::GainGems() {}
