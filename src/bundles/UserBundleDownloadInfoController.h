#pragma once

// TODO: not built yet

#include "runtime/Ptr.h"

struct UserBundleDownloadInfo {
    std::string Status;
};

class UserBundleDownloadInfoController {
public:
    static Ptr<UserBundleDownloadInfoController> Instance() { return New<UserBundleDownloadInfoController>(); }

    UserBundleDownloadInfo GetUserBundleDownloadInfoByBundleInfoName(const std::string&) const { return {}; }
};
