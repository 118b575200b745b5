// TODO: not built yet
#include "ui/mainmenu/MainMenuViewModel.h"

MainMenuViewModel::MainMenuViewModel(const Ptr<::UserDataService>& /*userDataService*/) {}

MainMenuViewModel::~MainMenuViewModel() = default;

void MainMenuViewModel::HasAdsOffer() {}
