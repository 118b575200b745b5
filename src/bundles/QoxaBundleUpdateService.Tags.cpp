#include "bundles/QoxaBundleUpdateService.State.h"

#include "device/Device.h"
#include "runtime/Log.h"

namespace Korrin::Services {

/// The background download of tags belongs to the older updater; the newer one fetches what each feature asks for.
void QoxaBundleUpdateService::StartBackgroundDownload()
{
    if (UseNewBundleUpdateService())
        return;
    Vessa::WebService::BundleUpdateService::ExtractTimeout = Device::ProcessorCount() > 2 ? 30 : 50;
    Log::Warning("The older updater's background download is not available");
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
        const std::lock_guard lock(_state->PresenceMutex);
        if (_state->ReadyTags.contains(tag))
            return true;
    }
    ++count;
    if (!_state->Library || !_state->Library->IsBundleReady({tag}))
        return false;
    const std::lock_guard lock(_state->PresenceMutex);
    _state->ReadyTags.insert(tag);
    return true;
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
    return IsBundleExist(tag) ? 100 : 0;
}

void QoxaBundleUpdateService::StartDownloadBundle(const Names& tags)
{
    if (!_state->Library)
        return;
    try {
        _state->Library->DownloadBundle(tags);
    } catch (const std::exception& error) {
        Log::Warning("The tags are not downloaded: {}", error.what());
    }
}

}
