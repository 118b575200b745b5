#include "bundles/update/BundleDownloadRequest.h"

#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "runtime/Log.h"

#include <algorithm>

namespace Vessa::WebService {

BundleDownloadRequest::BundleDownloadRequest(WeakPtr<ParallelBundleUpdateService> service, Tags bundleTags,
                                             BundleDownloadRequestManager* manager)
    : _service(std::move(service)), _tags(std::move(bundleTags))
{
    BuildProgress(manager);
}

BundleDownloadRequest::Tags BundleDownloadRequest::BundleTags() const
{
    const std::lock_guard lock(_mutex);
    return _tags;
}

void BundleDownloadRequest::SetBundleTags(Tags bundleTags)
{
    const std::lock_guard lock(_mutex);
    _tags = std::move(bundleTags);
}

BundleDownloadRequest::Files BundleDownloadRequest::GetBundleFiles()
{
    const std::lock_guard lock(_mutex);
    if (_files)
        return *_files;
    const auto service = _service.lock();
    if (!service) {
        Log::Warning("ParallelBundleUpdateService is null");
        return {};
    }
    Files files;
    for (const auto& file : service->Package()->GetAllBundles())
        if (std::ranges::any_of(_tags, [&](const auto& tag) { return file->ContainsTag(tag); }))
            files.push_back(file);
    _files = files;
    return files;
}

void BundleDownloadRequest::Download(int order)
{
    const auto service = _service.lock();
    const auto progress = GetProgress();
    if (!service || !progress)
        return;
    for (const auto& file : progress->GetBundleFileDownloadProgress())
        if (file->State() != ProgressState::Complete)
            service->Queue->EnqueueBundleFile(file->FileName, false, false, order);
    service->Queue->SaveBundleFileDownloadQueue();
}

Ptr<BundleDownloadProgress> BundleDownloadRequest::GetProgress() const
{
    const std::lock_guard lock(_mutex);
    return _progress;
}

void BundleDownloadRequest::Reset(BundleDownloadRequestManager* manager)
{
    const std::lock_guard lock(_mutex);
    _files.reset();
    BuildProgress(manager);
}

/// Files already in the history count as complete at once; a request with no file is complete with a fraction of 1.
void BundleDownloadRequest::BuildProgress(BundleDownloadRequestManager* manager)
{
    const std::lock_guard lock(_mutex);
    const auto service = _service.lock();
    _reporters.clear();
    _progress = New<BundleDownloadProgress>(service ? service->FileProgresses : nullptr, true);
    const auto history = service ? service->History() : nullptr;
    for (const auto& file : GetBundleFiles())
        _progress->Add(*file, history);
    _progress->BundleFilesAddingComplete();
    if (_tags.size() == 1 && service) {
        const auto collector = service->StatisticsCollector;
        const std::string tag = _tags.front();
        const auto report = [collector, tag](BundleUpdateServiceStatisticsCollector::ProgressState state) {
            return [collector, tag, state](IStateAndProgress& progress) {
                collector->LogBundleDownloadProgress(tag, state, progress.Progress(), BundleErrorType::None, {});
            };
        };
        using Reported = BundleUpdateServiceStatisticsCollector::ProgressState;
        _reporters.push_back(_progress->OnStart.Subscribe(report(Reported::Start)));
        _reporters.push_back(_progress->OnError.Subscribe(report(Reported::Error)));
        _reporters.push_back(_progress->OnComplete.Subscribe(report(Reported::Complete)));
    } else if (_tags.size() > 1 && manager)
        for (const auto& tag : _tags)
            manager->GetOrCreate({tag});
}

void BundleDownloadRequest::Dispose()
{
    const std::lock_guard lock(_mutex);
    _reporters.clear();
    _progress = nullptr;
    _tags.clear();
    _files.reset();
    _service.reset();
}

BundleDownloadRequestManager::BundleDownloadRequestManager(WeakPtr<ParallelBundleUpdateService> service)
    : _service(std::move(service))
{
}

void BundleDownloadRequestManager::SetService(WeakPtr<ParallelBundleUpdateService> service)
{
    const std::lock_guard lock(_mutex);
    _service = std::move(service);
}

std::string BundleDownloadRequestManager::BundleTagsToKey(const Tags& bundleTags, const std::optional<Tags>& validTags)
{
    Tags tags;
    for (const auto& tag : bundleTags)
        if (!validTags || std::ranges::find(*validTags, tag) != validTags->end())
            tags.push_back(tag);
    std::ranges::sort(tags);
    return fmt::format("{}", fmt::join(tags, ","));
}

Ptr<BundleDownloadRequest> BundleDownloadRequestManager::GetOrCreate(const Tags& bundleTags)
{
    const std::lock_guard lock(_mutex);
    auto& request = _requests[BundleTagsToKey(bundleTags)];
    if (!request)
        request = New<BundleDownloadRequest>(_service, bundleTags, this);
    return request;
}

std::vector<Ptr<BundleDownloadRequest>> BundleDownloadRequestManager::FindByBundleTags(const Tags& bundleTags) const
{
    const std::lock_guard lock(_mutex);
    std::vector<Ptr<BundleDownloadRequest>> found;
    for (const auto& [key, request] : _requests) {
        const auto tags = request->BundleTags();
        if (std::ranges::any_of(
                tags, [&](const auto& tag) { return std::ranges::find(bundleTags, tag) != bundleTags.end(); }))
            found.push_back(request);
    }
    return found;
}

bool BundleDownloadRequestManager::Remove(const Tags& bundleTags)
{
    const std::lock_guard lock(_mutex);
    return _requests.erase(BundleTagsToKey(bundleTags)) > 0;
}

void BundleDownloadRequestManager::Reset()
{
    const std::lock_guard lock(_mutex);
    const auto requests = _requests;
    for (const auto& [key, request] : requests)
        request->Reset(this);
}

void BundleDownloadRequestManager::Dispose()
{
    const std::lock_guard lock(_mutex);
    for (const auto& [key, request] : _requests)
        request->Dispose();
    _requests.clear();
    _service.reset();
}

}
