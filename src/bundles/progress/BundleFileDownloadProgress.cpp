#include "bundles/progress/BundleFileDownloadProgress.h"

#include "runtime/text/Format.h"

#include <algorithm>

namespace Vessa::WebService {
namespace {

std::atomic<int> NextRequestId = 1;

}

Signal<const std::string&>& BundleFileDownloadProgress::LogMessage()
{
    static Signal<const std::string&> signal;
    return signal;
}

BundleFileDownloadProgress::BundleFileDownloadProgress(std::string fileName, std::string baseUrl)
    : FileName(std::move(fileName)), _baseUrl(std::move(baseUrl)), _requestId(NextRequestId++)
{
    Name = FileName;
}

void BundleFileDownloadProgress::SetDownloadedFileSize(int64_t size)
{
    _downloadedFileSize = size;
    if (State() == ProgressState::Idle || State() == ProgressState::Queued)
        SetState(ProgressState::Downloading);
}

void BundleFileDownloadProgress::SetExtracted(int entries, int total)
{
    _extractProgress = total > 0 ? static_cast<float>(entries) / static_cast<float>(total) : 1;
    SetState(ProgressState::Extracting);
}

void BundleFileDownloadProgress::SetMoved(int files, int total)
{
    _moveProgress = total > 0 ? static_cast<float>(files) / static_cast<float>(total) : 1;
    SetState(_moveProgress >= 1 ? ProgressState::Complete : ProgressState::Moving);
}

float BundleFileDownloadProgress::Progress()
{
    if (State() == ProgressState::Complete)
        return 1;
    const float downloaded =
        TotalFileSize > 0 ? std::min(1.0f, static_cast<float>(_downloadedFileSize) / static_cast<float>(TotalFileSize))
                          : 0;
    return 0.8f * downloaded + 0.1f * _extractProgress + 0.1f * _moveProgress;
}

void BundleFileDownloadProgress::ResetProgress()
{
    _downloadedFileSize = 0;
    _extractProgress = 0;
    _moveProgress = 0;
}

void BundleFileDownloadProgress::TriggerOnStateChanged(ProgressState lastState)
{
    LogLine("STATE", ToText(State()));
    DownloadProgress::TriggerOnStateChanged(lastState);
}

void BundleFileDownloadProgress::LogLine(std::string_view type, const std::string& status, int64_t length) const
{
    LogMessage().Raise(
        fmt::format("{}\t\t\tBUSF\t{}\t{}\t0\t{}\t{}\t{}", _baseUrl, _requestId, FileName, type, status, length));
}

}
