// TODO: not built yet
#include "ui/mainmenu/statusbar/StatusBarViewModel.h"

// Without the status bar the VIP panel does not open.

void StatusBarViewModel::ShowVIPPanel(const Ptr<DB::VIPLevelConfig>& /*vipLevelConfig*/) {}
