// TODO: not built yet

#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

void StatusBarViewModel::OnRequestingClubJoined(const Ptr<ChatInfo>&) {}
