#pragma once

#include "runtime/Ptr.h"
#include "runtime/Signal.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace Vessa::WebService {

class BundleDownloadProgress;
class BundleDownloadRequestManager;
class ParallelBundleUpdateService;
struct BundleFileInfo;

/// Everything that a set of tags stands for in the package list, under one progress. A request for one tag reports
/// its start, failure and completion to the statistics; one for several tags makes the single-tag requests, which
/// report for it. Any thread.
class BundleDownloadRequest : public Object {
public:
    using Tags = std::vector<std::string>;
    using Files = std::vector<Ptr<BundleFileInfo>>;

    BundleDownloadRequest(WeakPtr<ParallelBundleUpdateService> service, Tags bundleTags,
                          BundleDownloadRequestManager* manager = nullptr);

    Tags BundleTags() const;
    /// Only the tags: the files and the progress stay those of the old ones until a Reset.
    void SetBundleTags(Tags bundleTags);
    /// The files of the package list that carry any of the tags, in list order; worked out once.
    Files GetBundleFiles();
    /// Queues each file that is not complete, then saves the queue once.
    void Download(int order);
    Ptr<BundleDownloadProgress> GetProgress() const;
    /// Works the files out again, under a new progress; holders of the old one keep a frozen object.
    void Reset(BundleDownloadRequestManager* manager = nullptr);
    void Dispose();

private:
    void BuildProgress(BundleDownloadRequestManager* manager);

    mutable std::recursive_mutex _mutex;
    WeakPtr<ParallelBundleUpdateService> _service;
    Tags _tags;
    std::optional<Files> _files;
    Ptr<BundleDownloadProgress> _progress;
    std::vector<Subscription> _reporters;
};

/// One request for each distinct set of tags, whatever their order.
class BundleDownloadRequestManager : public Object {
public:
    using Tags = BundleDownloadRequest::Tags;

    explicit BundleDownloadRequestManager(WeakPtr<ParallelBundleUpdateService> service = {});
    void SetService(WeakPtr<ParallelBundleUpdateService> service);

    Ptr<BundleDownloadRequest> GetOrCreate(const Tags& bundleTags);
    /// The requests that share a tag with these.
    std::vector<Ptr<BundleDownloadRequest>> FindByBundleTags(const Tags& bundleTags) const;
    bool Remove(const Tags& bundleTags);
    /// Sorted and joined with ","; only the valid tags count when a list of them is given.
    static std::string BundleTagsToKey(const Tags& bundleTags, const std::optional<Tags>& validTags = {});
    /// For a changed package list.
    void Reset();
    void Dispose();

private:
    /// Re-entrant: a request for several tags makes the single-tag ones inside `GetOrCreate`.
    mutable std::recursive_mutex _mutex;
    WeakPtr<ParallelBundleUpdateService> _service;
    std::map<std::string, Ptr<BundleDownloadRequest>> _requests;
};

}
