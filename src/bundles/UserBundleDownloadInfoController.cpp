// TODO: not built yet
#include "bundles/UserBundleDownloadInfoController.h"

Ptr<UserBundleDownloadInfoController> UserBundleDownloadInfoController::Instance()
{
    static const Ptr<UserBundleDownloadInfoController> instance = New<UserBundleDownloadInfoController>();
    return instance;
}

void UserBundleDownloadInfoController::CloseConnection() {}

UserBundleDownloadInfo
UserBundleDownloadInfoController::GetUserBundleDownloadInfoByBundleInfoName(const std::string& /*bundleInfoName*/) const
{
    return {};
}

void UserBundleDownloadInfoController::UpdateAllOutdatedRecord() {}
