// TODO: not built yet
#include "bundles/QoxaBundleUpdateService.h"

namespace Korrin::Services {

// Without the updater, what ships with the game is all the content there is.

bool QoxaBundleUpdateService::IsLevelBundleDownloaded(int /*level*/)
{
    return true;
}

bool QoxaBundleUpdateService::IsContestBgDownloaded(const Ptr<DB::Contest>& /*contest*/)
{
    return true;
}

float QoxaBundleUpdateService::GetDownloadedBoutiqueProgress(const Names& /*tags*/)
{
    return 1;
}

void QoxaBundleUpdateService::PreCheckBundleDownloaded() {}

}
