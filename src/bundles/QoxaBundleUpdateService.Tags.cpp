#include "bundles/QoxaBundleUpdateService.State.h"

#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "device/Device.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"

namespace Korrin::Services {

/// The background download of tags belongs to the older updater; the newer one fetches what each feature asks for.
void QoxaBundleUpdateService::StartBackgroundDownload()
{
    if (!_state->Library || UseNewBundleUpdateService() || _state->Library->IsBackgroundDownloading())
        return;
    // Unpacking pauses after each step, so that the game keeps its frames while the rest of the content arrives.
    Vessa::WebService::BundleUpdateService::ExtractTimeout = Device::ProcessorCount() > 2 ? 30 : 50;
    _state->Library->ActivateBackgroundDownload();
}

}

namespace Korrin::Services {

bool QoxaBundleUpdateService::IsTagExist(const std::string& tag)
{
    return _state->Library && _state->Library->CheckTag(tag);
}

/// A yes is remembered.
bool QoxaBundleUpdateService::IsBundleExist(const std::string& tag)
{
    {
        const std::lock_guard lock(_state->DictLock);
        if (_state->BundleExistDict.contains(tag))
            return true;
    }
    ++count;
    if (!_state->Library || !_state->Library->IsBundleReady({tag}))
        return false;
    const std::lock_guard lock(_state->DictLock);
    _state->BundleExistDict.insert(tag);
    return true;
}

bool QoxaBundleUpdateService::IsBundleExist(const Names& tags)
{
    return _state->Library && _state->Library->IsBundleReady(tags);
}

Ptr<Vessa::WebService::ParallelBundleUpdateService> QoxaBundleUpdateService::BundleUpdaterService() const
{
    return _state->Library;
}

const QoxaBundleUpdateService::Names& QoxaBundleUpdateService::AllBundleTags()
{
    static const Names none;
    return _state->Library ? _state->Library->AllBundleTags() : none;
}

int QoxaBundleUpdateService::GetDownloadProcess(const std::string& tag)
{
    if (IsBundleExist(tag))
        return 100;
    return Truncate(GetDownloadProcessInfoByTag(tag).Progress * 100);
}

QoxaBundleUpdateService::DownloadProcessInfo
QoxaBundleUpdateService::GetDownloadProcessInfoByTag(const std::string& tag)
{
    Log::Info("GetDownloadProcessInfoByTag {}", tag);
    DownloadProcessInfo info;
    if (!_state->Library)
        return info;
    for (const auto& request : _state->Library->FindRequestsByBundleTags({tag}))
        if (request->BundleTags() == Names{tag}) {
            const auto progress = request->GetProgress();
            info.State = progress->State();
            info.Progress = progress->Progress();
        }
    return info;
}

void QoxaBundleUpdateService::StartDownloadBundle(const std::string& tag)
{
    if (UseNewBundleUpdateService())
        return;
    StartDownloadBundle(Names{tag});
}

/// Later, so that whoever starts the tags has their handlers in place before the download can end.
void QoxaBundleUpdateService::StartDownloadBundle(const Names& tags)
{
    OnLowPool(Weak(this, [this, tags] {
        const auto library = _state->Library;
        if (!library)
            return;
        // The streams take only the types that are activated; the background download activates them all.
        StartBackgroundDownload();
        try {
            library->DownloadBundle(tags);
        } catch (const std::exception& error) {
            Log::Warning("The tags are not downloaded: {}", error.what());
        }
    }));
}

}
