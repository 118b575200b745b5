// TODO: not built yet
#include "bundles/QoxaBundleUpdateService.h"

#include "bundles/progress/BundleDownloadProgress.h"

namespace Korrin::Services {

void QoxaBundleUpdateService::ForceDownloadBoutiqueBundle(int /*level*/, Action callback)
{
    if (callback)
        callback();
}

void QoxaBundleUpdateService::DownloadBundlePriority(int /*level*/) {}

void QoxaBundleUpdateService::DownloadVipItem(int /*vipLevel*/) {}

void QoxaBundleUpdateService::DownloadSpecialDeal(int /*specialDealId*/, Action callback)
{
    if (callback)
        callback();
}

void QoxaBundleUpdateService::DownloadMissingFile(const std::string& /*fileName*/) {}

bool QoxaBundleUpdateService::ItemsDownloaded(const Items& items, Items& equipable)
{
    equipable = items;
    return true;
}

Ptr<Vessa::WebService::BundleDownloadProgress>
QoxaBundleUpdateService::DownloadItems(const Items& items, std::function<void(const Items&)> callback)
{
    if (callback)
        callback(items);
    return nullptr;
}

}
