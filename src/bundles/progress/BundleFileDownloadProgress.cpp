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

BundleFileDownloadProgress::BundleFileDownloadProgress(std::string fileName, std::function<std::string()> baseUrl)
    : FileName(std::move(fileName)), _baseUrl(std::move(baseUrl)), _requestId(NextRequestId++)
{
    Name = FileName;
}

void BundleFileDownloadProgress::SetDownloadedFileSize(int64_t size)
{
    _downloadedFileSize = size;
    OnProgressChanged();
}

void BundleFileDownloadProgress::SetExtracted(int entries, int total)
{
    SetState(ProgressState::Extracting);
    BytesToExtract = total;
    ExtractedBytes = entries;
}

void BundleFileDownloadProgress::SetMoved(int files, int total)
{
    SetState(ProgressState::Moving);
    TotalFilesToMove = total;
    TotalFilesMoved = files;
    OnProgressChanged();
}

/// A file in direct mode is done when all its bytes are there, any other when its last file has been moved.
void BundleFileDownloadProgress::OnProgressChanged()
{
    if (State() == ProgressState::Complete)
        return;
    if (DirectMode ? TotalFileSize > 0 && _downloadedFileSize == TotalFileSize
                   : TotalFilesToMove > 0 && TotalFilesMoved == TotalFilesToMove)
        SetState(ProgressState::Complete);
}

namespace {

/// The share of done in all, which never falls below what it last said; nothing done is nothing when `isNoneNothing`.
float Share(int done, int all, std::atomic<float>& last, bool isNoneNothing)
{
    if (all == 0 || (isNoneNothing && done == 0))
        return 0;
    if (done == all)
        return 1;
    const float share = std::min(1.0f, static_cast<float>(done) / static_cast<float>(all));
    float kept = last.load();
    while (kept < share && !last.compare_exchange_weak(kept, share)) {
    }
    return std::max(kept, share);
}

}

float BundleFileDownloadProgress::ExtractProgress()
{
    return Share(ExtractedBytes, BytesToExtract, _extractProgress, false);
}

float BundleFileDownloadProgress::MoveProgress()
{
    return Share(TotalFilesMoved, TotalFilesToMove, _moveProgress, true);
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
    const float e = ExtractProgress();
    const float m = MoveProgress();
    float value = 0;
    if (DirectMode)
        value = d;
    else if (state == ProgressState::Moving)
        value = MainProgressRatio1 + MainProgressRatio2 + MainProgressRatio3 * m;
    else if (state == ProgressState::Extracting)
        value = MainProgressRatio1 + MainProgressRatio2 * e;
    else if (state == ProgressState::Downloading)
        value = MainProgressRatio1 * d;
    if (value == 0)
        value =
            d == 1 && e == 1 && m == 1 ? 1 : MainProgressRatio1 * d + MainProgressRatio2 * e + MainProgressRatio3 * m;
    return std::clamp(value, 0.0f, 1.0f);
}

void BundleFileDownloadProgress::Sync(const BundleFileInfo& info, const BundleHistoryInfo& history)
{
    DirectMode = info.DirectMode;
    TotalFileSize = info.Size;
    const auto held = history.GetMd5(info.Name);
    if (const std::string md5 = info.Md5; !md5.empty() && held && *held == md5) {
        _downloadedFileSize = info.Size;
        SetState(ProgressState::Complete);
    }
}

/// What was to be unpacked and moved is still to be; what was done starts again. The file passes through Idle and back
/// to its state, which is told when the reset is not itself part of a change being told.
void BundleFileDownloadProgress::ResetProgress()
{
    const ProgressState state = State();
    SetState(ProgressState::Idle);
    _downloadedFileSize = 0;
    OnProgressChanged();
    SetState(state);
    ExtractedBytes = 0;
    TotalFilesMoved = 0;
    _extractProgress = 0;
    _moveProgress = 0;
    OnProgressChanged();
}

std::string BundleFileDownloadProgress::ToString() const
{
    return FileName + " " + DownloadProgress::ToString();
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
    std::string base = _baseUrl ? _baseUrl() : std::string();
    if (base.empty())
        base = PlaceholderBaseUrl;
    const auto uri = Uri::TryParse(base + FileName);
    LogMessage().Raise(Net::RequestLogLine{uri ? uri->Host() : std::string(), uri ? uri->Port() : 0, "GET", "BUSF",
                                           _requestId, uri ? uri->PathAndQuery() : FileName, 0, std::move(phase),
                                           std::move(status), length}
                           .ToString());
}

}
