// TODO: not built yet
#include "ui/mainmenu/MainMenuViewModel.h"

// Without the main menu there is no snapshot to take.

void MainMenuViewModel::OnBoutiqueSnapshotConfirmed() {}

void MainMenuViewModel::OnLeaveSnapshotBoutique() {}

void MainMenuViewModel::OpenTakePanel() {}

void MainMenuViewModel::TakeSnapshot() {}

void MainMenuViewModel::SaveToGallery() {}

void MainMenuViewModel::ShareSnapshot() {}
