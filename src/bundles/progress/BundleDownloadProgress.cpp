#include "bundles/progress/BundleDownloadProgress.h"

#include "bundles/progress/BundleFileDownloadProgress.h"

#include <algorithm>

namespace Vessa::WebService {

void BundleDownloadProgress::Add(const Ptr<BundleFileDownloadProgress>& file)
{
    if (std::ranges::find(_files, file) == _files.end())
        _files.push_back(file);
}

void BundleDownloadProgress::BundleFilesAddingComplete()
{
    _isAddingComplete = true;
    ForceUpdateProgress();
}

void BundleDownloadProgress::Reset()
{
    _files.clear();
    _totals = {};
    _isAddingComplete = false;
    SetState(ProgressState::Idle);
}

void BundleDownloadProgress::Totals::Count(BundleFileDownloadProgress& file)
{
    ++Files;
    Size += file.TotalFileSize;
    DownloadedSize += file.DownloadedFileSize();
    WeightedSize += static_cast<int64_t>(static_cast<double>(file.TotalFileSize) * file.Progress());
    if (file.State() == ProgressState::Complete)
        ++CompletedFiles;
}

float BundleDownloadProgress::Progress()
{
    if (State() == ProgressState::Complete)
        return 1;
    if (_totals.Size > 0)
        return std::clamp(static_cast<float>(_totals.WeightedSize) / static_cast<float>(_totals.Size), 0.0f, 1.0f);
    return _totals.Files > 0 ? static_cast<float>(_totals.CompletedFiles) / static_cast<float>(_totals.Files) : 0;
}

int64_t BundleDownloadProgress::GetDiskSpaceRequired() const
{
    return std::max<int64_t>(0, _totals.Size - _totals.DownloadedSize);
}

void BundleDownloadProgress::UpdateProgress()
{
    if (_sinceUpdate.ElapsedMilliseconds() < UpdateTimeoutInMilliseconds)
        return;
    ForceUpdateProgress();
}

ProgressState BundleDownloadProgress::Judge()
{
    if (_files.empty())
        return _isAddingComplete && _allowsEmpty ? ProgressState::Complete : State();
    if (_totals.CompletedFiles == _totals.Files)
        return _isAddingComplete ? ProgressState::Complete : ProgressState::Downloading;
    for (const auto& file : _files)
        if (file->State() == ProgressState::Error)
            return ProgressState::Error;
    for (const auto& file : _files)
        if (file->State() != ProgressState::Idle && file->State() != ProgressState::Queued)
            return ProgressState::Downloading;
    return ProgressState::Queued;
}

void BundleDownloadProgress::ForceUpdateProgress()
{
    if (std::exchange(_isUpdating, true))
        return;
    Totals totals;
    for (const auto& file : _files)
        totals.Count(*file);
    _totals = totals;
    _sinceUpdate.Restart();
    _isUpdating = false;
    SetState(Judge());
}

void BundleDownloadProgress::StartTrackStateChange()
{
    if (std::exchange(_isTracked, true))
        return;
    ForceUpdateProgress();
}

Routine BundleDownloadProgress::Track()
{
    while (State() != ProgressState::Complete) {
        UpdateProgress();
        co_yield ContinueAfterSeconds{0.01f};
    }
    _isTracked = false;
}

}
