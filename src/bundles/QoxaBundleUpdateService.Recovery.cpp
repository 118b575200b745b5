// TODO: not built yet
#include "bundles/QoxaBundleUpdateService.h"

#include "net/NetworkThreads.h"

namespace Korrin::Services {

void QoxaBundleUpdateService::CheckAndDownloadBundles_Threaded(int /*targetLevel*/, Action callback)
{
    IsCalculatingOutdatedBundle = false;
    IsCalculatingOutdatedBundleComplate = true;
    if (callback)
        Vessa::Net::HandToMainThread(std::move(callback));
}

std::string QoxaBundleUpdateService::GetCalculatingProgress() const
{
    return "0/0";
}

std::string QoxaBundleUpdateService::GetDownloadFilesStatus() const
{
    return {};
}

float QoxaBundleUpdateService::GetDownloadProgress(bool /*showProgressLog*/)
{
    return 1;
}

}
