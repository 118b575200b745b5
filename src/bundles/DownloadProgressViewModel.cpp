/*
 * Tracks the download of one character's content for a view to show. StartLoadAvatarItems stores
 * the character and the callback, raises IsDownloading and listens for errors; CurrentProgress is
 * then polled, and DoFinishDownload ends the run.
 */
#include "bundles/DownloadProgressViewModel.h"

#include "bundles/progress/BundleDownloadProgress.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "simulation/DialogCharacter.h"

void DownloadProgressViewModel::StartLoadAvatarItems(const Ptr<Korrin::Services::DialogCharacter>& character,
                                                     std::function<void()> onDownLoadFinish)
{
    Character = character;
    OnDownLoadFinish = std::move(onDownLoadFinish);
    // Raised after the character and callback are stored, so whoever reacts to the flag finds them
    // in place.
    IsDownloading = true;
    // Drops the hook on the previous character's progress, even when the new one has none to
    // listen to.
    _errorHook = {};
    if (const auto progress = character ? character->BundleDownloadProgress : nullptr)
        _errorHook = progress->OnError.Subscribe(this, &DownloadProgressViewModel::OnBundleError);
}

float DownloadProgressViewModel::CurrentProgress() const
{
    if (!Character)
        return 0;
    // The progress object wins when there is one; otherwise the character's own number is used.
    if (const auto progress = Character->BundleDownloadProgress)
        return progress->Progress();
    return Character->DownloadProgress;
}

void DownloadProgressViewModel::DoFinishDownload()
{
    // The callback runs while IsDownloading is still set, so the display goes only after it
    // returns.
    if (OnDownLoadFinish)
        OnDownLoadFinish();
    IsDownloading = false;
}

std::string DownloadProgressViewModel::ErrorText(Vessa::WebService::IStateAndProgress& progress)
{
    std::string text;
    text += fmt::format("Error Type: {0}\n", EnumName(progress.ErrorType()));
    text += fmt::format("Error Msge: {0}]n", progress.GetErrorMessage());
    text += fmt::format("Progress : {0}]n", progress.Progress());
    text += fmt::format("State : {0}]n", EnumName(progress.State()));
    return text;
}

/// The popup stays, with the last progress it showed; the error log gets the four lines alone.
void DownloadProgressViewModel::OnBundleError(Vessa::WebService::IStateAndProgress& progress)
{
    Log::Error("{}", ErrorText(progress));
}
