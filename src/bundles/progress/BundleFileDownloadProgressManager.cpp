/*
 * Hands out one shared progress object per bundle file name and brings it up to date with the
 * package list and the history when both are given. The map and the service pointer have separate
 * locks, so asking for the service does not need the map's. The comparers at the end rank files
 * for download through these objects and the service's current package.
 */
#include "bundles/progress/BundleFileDownloadProgressManager.h"

#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateService.h"

namespace Vessa::WebService {

BundleFileDownloadProgressManager::BundleFileDownloadProgressManager(WeakPtr<BundleUpdateService> service)
    : _service(std::move(service))
{
}

Ptr<BundleFileDownloadProgress> BundleFileDownloadProgressManager::GetOrCreate(const BundleFileInfo& info,
                                                                               Ptr<BundleHistoryInfo> history)
{
    return GetOrCreate(info.Name, &info, std::move(history));
}

Ptr<BundleFileDownloadProgress> BundleFileDownloadProgressManager::Find(const std::string& bundleFileName)
{
    const std::lock_guard lock(_mutex);
    // Uses find, because indexing the map would insert an empty entry for an unknown name.
    const auto found = _progresses.find(bundleFileName);
    return found == _progresses.end() ? nullptr : found->second;
}

Ptr<BundleFileDownloadProgress> BundleFileDownloadProgressManager::GetOrCreate(const std::string& bundleFileName,
                                                                               const BundleFileInfo* info,
                                                                               Ptr<BundleHistoryInfo> history)
{
    // A history passed in wins over the service's. With neither, the entry is returned without
    // being synchronised.
    if (!history)
        if (const auto service = Service())
            history = service->History();
    const std::lock_guard lock(_mutex);
    // Indexing inserts a null pointer for a new name, which is filled below under the same lock.
    // The reference stays valid if a re-entrant call adds other names, since std::map does not
    // move its nodes.
    auto& progress = _progresses[bundleFileName];
    if (!progress) {
        // The registry owns the entry and the entry owns this callback, so a strong pointer back
        // would keep both alive for good. The address is looked up at each call, and is empty once
        // the registry or service is gone.
        progress = New<BundleFileDownloadProgress>(bundleFileName,
                                                   [registry = WeakPtr<BundleFileDownloadProgressManager>(Self(this))] {
                                                       const auto owner = registry.lock();
                                                       const auto service = owner ? owner->Service() : nullptr;
                                                       return service ? service->Package()->BaseUrl() : std::string();
                                                   });
        if (info)
            progress->TotalFileSize = info->Size;
    }
    // Runs for existing entries too: one first made by name alone has size 0, and gets its size
    // and mode on a later call with an info and a history.
    if (info && history)
        progress->Sync(*info, *history);
    return progress;
}

BundleFileDownloadProgressManager::Progresses
BundleFileDownloadProgressManager::GetOrCreateAll(const Ptr<BundleHistoryInfo>& history,
                                                  const std::vector<std::string>& names)
{
    Progresses progresses;
    // Without an info no entry is synchronised. The result follows the order of the names, and a
    // repeated name yields the same object twice.
    for (const auto& name : names)
        progresses.push_back(GetOrCreate(name, nullptr, history));
    return progresses;
}

BundleFileDownloadProgressManager::Progresses
BundleFileDownloadProgressManager::GetOrCreateAll(const Ptr<BundleHistoryInfo>& history,
                                                  const std::vector<Ptr<BundleFileInfo>>& infos)
{
    Progresses progresses;
    // Null infos are skipped, so the result can be shorter than the input and positions need not
    // match.
    for (const auto& info : infos)
        if (info)
            progresses.push_back(GetOrCreate(*info, history));
    return progresses;
}

void BundleFileDownloadProgressManager::Dispose()
{
    {
        const std::lock_guard lock(_mutex);
        // Objects held elsewhere live on, but a later request for the same name makes a new one.
        _progresses.clear();
    }
    SetService({});
}

Ptr<BundleUpdateService> BundleFileDownloadProgressManager::Service() const
{
    const std::lock_guard lock(_serviceMutex);
    // The caller gets a strong pointer that keeps the service alive during use, or null if it is
    // gone.
    return _service.lock();
}

void BundleFileDownloadProgressManager::SetService(WeakPtr<BundleUpdateService> service)
{
    const std::lock_guard lock(_serviceMutex);
    _service = std::move(service);
}

int CompareBundleFileDownloadProgress(const BundleFileDownloadProgress& p1, const BundleFileDownloadProgress& p2,
                                      const BundleUpdateInfo* package)
{
    if (package) {
        const auto first = package->GetBundleInfo(p1.FileName);
        const auto second = package->GetBundleInfo(p2.FileName);
        // Priorities 5 and 3 put the first file ahead whatever the order numbers. With equal
        // priorities, order numbers 2 and 7 decide, again for the first.
        if (first && second && first->Priority != second->Priority)
            return first->Priority > second->Priority ? -1 : 1;
    }
    return p1.OrderId < p2.OrderId ? -1 : (p1.OrderId > p2.OrderId ? 1 : 0);
}

int BundleDownloadProgressComparer::Compare(const Ptr<BundleFileDownloadProgress>& a,
                                            const Ptr<BundleFileDownloadProgress>& b) const
{
    // Once the service is gone, the order numbers alone decide.
    const auto service = Service.lock();
    return CompareBundleFileDownloadProgress(*a, *b, service ? service->Package().get() : nullptr);
}

int BundleFilenameDownloadProgressComparer::Compare(const std::string& a, const std::string& b) const
{
    const auto service = Registry->Service();
    // A name not yet in the registry gets an entry here, with order number 0, so comparing names
    // can add to the registry.
    return CompareBundleFileDownloadProgress(*Registry->GetOrCreate(a, nullptr), *Registry->GetOrCreate(b, nullptr),
                                             service ? service->Package().get() : nullptr);
}

}
