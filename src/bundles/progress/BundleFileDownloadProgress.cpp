#include "bundles/progress/BundleFileDownloadProgress.h"

#include "bundles/update/BundleUpdateInfo.h"

#include "net/RequestLogLine.h"
#include "runtime/formats/Uri.h"
#include "runtime/text/Format.h"
#include "runtime/text/Strings.h"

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
    ExtractedBytes = entries;
    BytesToExtract = total;
    _extractProgress = total > 0 ? static_cast<float>(entries) / static_cast<float>(total) : 1;
    SetState(ProgressState::Extracting);
}

void BundleFileDownloadProgress::SetMoved(int files, int total)
{
    TotalFilesMoved = files;
    TotalFilesToMove = total;
    _moveProgress = total > 0 ? static_cast<float>(files) / static_cast<float>(total) : 1;
    SetState(_moveProgress >= 1 ? ProgressState::Complete : ProgressState::Moving);
}

/// Downloading is the first half, extracting the next four tenths and moving the last tenth; a file in direct mode is
/// only downloaded.
float BundleFileDownloadProgress::Progress()
{
    const ProgressState state = State();
    if (state == ProgressState::Complete)
        return 1;
    const float d = TotalFileSize > 0
                        ? std::min(1.0f, static_cast<float>(_downloadedFileSize) / static_cast<float>(TotalFileSize))
                        : 0;
    const float e = _extractProgress;
    const float m = _moveProgress;
    float value = 0;
    if (DirectMode)
        value = d;
    else if (state == ProgressState::Moving)
        value = 0.9f + 0.1f * m;
    else if (state == ProgressState::Extracting)
        value = 0.5f + 0.4f * e;
    else if (state == ProgressState::Downloading)
        value = 0.5f * d;
    if (value == 0)
        value = d == 1 && e == 1 && m == 1 ? 1 : 0.5f * d + 0.4f * e + 0.1f * m;
    return std::clamp(value, 0.0f, 1.0f);
}

void BundleFileDownloadProgress::Sync(const BundleFileInfo& info, const BundleHistoryInfo& history)
{
    DirectMode = info.DirectMode;
    TotalFileSize = info.Size;
    const auto held = history.GetMd5(info.Name);
    if (!info.Md5.empty() && held && *held == info.Md5) {
        _downloadedFileSize = info.Size;
        SetState(ProgressState::Complete);
    }
}

void BundleFileDownloadProgress::ResetProgress()
{
    _downloadedFileSize = 0;
    _extractProgress = 0;
    _moveProgress = 0;
}

void BundleFileDownloadProgress::TriggerOnStateChanged(ProgressState lastState)
{
    DownloadProgress::TriggerOnStateChanged(lastState);
    if (LogMessage().IsEmpty())
        return;
    if (lastState == ProgressState::Idle)
        LogLine("START");
    switch (const ProgressState state = State()) {
    case ProgressState::Extracting: return LogLine("EXTRACTING", {}, _downloadedFileSize);
    case ProgressState::Complete: return LogLine("END", {}, _downloadedFileSize);
    case ProgressState::Error:
        return LogLine("ERROR",
                       ToText(ErrorType()) + ": " + (HasFailureCause() ? GetErrorMessage() : std::string("?")));
    default: return LogLine(Strings::ToUpper(ToText(state)));
    }
}

/// The request log's line of a bundle file: where it comes from, and the phase it has reached.
void BundleFileDownloadProgress::LogLine(std::string phase, std::string status, int64_t length) const
{
    // Only the log needs an address; without a known base it names no real host.
    const std::string base = _baseUrl.empty() ? std::string(PlaceholderBaseUrl) : _baseUrl;
    const auto uri = Uri::TryParse(base + FileName);
    LogMessage().Raise(Net::RequestLogLine{uri ? uri->Host() : std::string(), uri ? uri->Port() : 0, "GET", "BUSF",
                                           _requestId, uri ? uri->PathAndQuery() : FileName, 0, std::move(phase),
                                           std::move(status), length}
                           .ToString());
}

}
