#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

#include "services/analytics/QoxaGoogleAnalyticsService.h"

bool BaseNetworkViewModel::DoClose()
{
    Korrin::Services::QoxaGoogleAnalyticsService::LogPrevScreen();
    return BaseViewModel::DoClose();
}
