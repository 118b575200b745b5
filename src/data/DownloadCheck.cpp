#include "data/DownloadCheck.h"

#include "bundles/UserBundleDownloadInfoController.h"
#include "foundation/io/StoragePath.h"
#include "runtime/io/File.h"

#include <algorithm>

bool IsRecordedAsDownloaded(const std::string& name)
{
    return UserBundleDownloadInfoController::Instance()->GetUserBundleDownloadInfoByBundleInfoName(name).Status ==
           "Downloaded";
}

bool IsInStreamingAssets(const std::string& name)
{
    return File::Exists(Vessa::IO::StoragePath::Instance()->GetStreamingAssetsPath(name));
}

bool AreFilesDownloaded(const std::vector<std::string>& names)
{
    return std::ranges::all_of(names, IsRecordedAsDownloaded) || std::ranges::all_of(names, IsInStreamingAssets);
}
