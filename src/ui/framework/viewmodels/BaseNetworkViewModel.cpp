/*
 * Logs the previous screen before the base closes, and returns the base's answer.
 */
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"

#include "services/analytics/QoxaGoogleAnalyticsService.h"

bool BaseNetworkViewModel::DoClose()
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogPrevScreen();
    return BaseViewModel::DoClose();
}
