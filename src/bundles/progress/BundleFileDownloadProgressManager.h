#pragma once

#include "runtime/Ptr.h"

#include <map>
#include <mutex>
#include <vector>

namespace Vessa::WebService {

class BundleFileDownloadProgress;
class BundleHistoryInfo;
class BundleUpdateInfo;
class BundleUpdateService;
struct BundleFileInfo;

/// The one progress object of each bundle file, by name. An entry stays until the registry is disposed, so two
/// threads that ask for the same name get the same object. Any thread.
class BundleFileDownloadProgressManager : public Object {
public:
    using Progresses = std::vector<Ptr<BundleFileDownloadProgress>>;

    /// Without a history, the service's is taken; the service also orders the files.
    explicit BundleFileDownloadProgressManager(WeakPtr<BundleUpdateService> service = {});

    Ptr<BundleFileDownloadProgress> GetOrCreate(const BundleFileInfo& info, Ptr<BundleHistoryInfo> history = {});
    /// A new entry takes its size from the info; with an info, a file whose digest the history holds is complete.
    Ptr<BundleFileDownloadProgress> GetOrCreate(const std::string& bundleFileName, const BundleFileInfo* info,
                                                Ptr<BundleHistoryInfo> history = {});
    /// The file's entry as it stands, or none: nothing is made or synchronised.
    Ptr<BundleFileDownloadProgress> Find(const std::string& bundleFileName);
    Progresses GetOrCreateAll(const Ptr<BundleHistoryInfo>& history, const std::vector<std::string>& names);
    Progresses GetOrCreateAll(const Ptr<BundleHistoryInfo>& history, const std::vector<Ptr<BundleFileInfo>>& infos);
    void Dispose();
    Ptr<BundleUpdateService> Service() const;
    void SetService(WeakPtr<BundleUpdateService> service);

private:
    mutable std::mutex _serviceMutex;
    WeakPtr<BundleUpdateService> _service;
    /// Re-entrant: a state change made while an entry is synchronised may come back here.
    std::recursive_mutex _mutex;
    std::map<std::string, Ptr<BundleFileDownloadProgress>> _progresses;
};

/// The download order: the higher catalogue priority first when both files are in the package list and their
/// priorities differ, else the lower order number. Negative when the first comes first.
int CompareBundleFileDownloadProgress(const BundleFileDownloadProgress& p1, const BundleFileDownloadProgress& p2,
                                      const BundleUpdateInfo* package);

/// For sorting bundle-file progress objects in the download order.
struct BundleDownloadProgressComparer {
    WeakPtr<BundleUpdateService> Service;
    int Compare(const Ptr<BundleFileDownloadProgress>& a, const Ptr<BundleFileDownloadProgress>& b) const;
    bool operator()(const Ptr<BundleFileDownloadProgress>& a, const Ptr<BundleFileDownloadProgress>& b) const
    {
        return Compare(a, b) < 0;
    }
};

/// The same for file names, through their progress objects in the registry.
struct BundleFilenameDownloadProgressComparer {
    Ptr<BundleFileDownloadProgressManager> Registry;
    int Compare(const std::string& a, const std::string& b) const;
    bool operator()(const std::string& a, const std::string& b) const { return Compare(a, b) < 0; }
};

}
