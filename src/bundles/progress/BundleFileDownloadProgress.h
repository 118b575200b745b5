#pragma once

#include "bundles/progress/DownloadProgress.h"

#include <functional>

namespace Vessa::WebService {

class BundleHistoryInfo;
struct BundleFileInfo;

/// One bundle file on its way through download, extraction and moving. It completes by itself when its last counter
/// is full.
class BundleFileDownloadProgress : public DownloadProgress {
public:
    /// One line of the request log for every change of state.
    static Signal<const std::string&>& LogMessage();
    static constexpr auto PlaceholderBaseUrl = "http://bundles.invalid/";
    /// The shares of the download, the extraction and the moving in the whole.
    static constexpr float MainProgressRatio1 = 0.5f;
    static constexpr float MainProgressRatio2 = 0.4f;
    static constexpr float MainProgressRatio3 = 0.1f;

    /// The base address, the owning service's package list's as it is when a line is written, is only for the log.
    explicit BundleFileDownloadProgress(std::string fileName, std::function<std::string()> baseUrl = {});

    const std::string FileName;
    // Written by the queue, the streams and the package list, read by whoever orders or refreshes.
    /// 0 while it is unknown.
    std::atomic<int64_t> TotalFileSize = 0;
    /// Its place in the download order; 0 until it is first queued.
    std::atomic<int> OrderId = 0;
    std::atomic<bool> DirectMode = false;
    std::atomic<float> TimeElasped = 0;
    std::atomic<float> BytesPerSecond = 0;
    /// Counted in entries of the archive, and in files moved; written with the counters below.
    std::atomic<int> ExtractedBytes = 0;
    std::atomic<int> BytesToExtract = 0;
    std::atomic<int> TotalFilesMoved = 0;
    std::atomic<int> TotalFilesToMove = 0;

    int64_t DownloadedFileSize() const { return _downloadedFileSize; }
    void SetDownloadedFileSize(int64_t size);
    void SetExtracted(int entries, int total);
    void SetMoved(int files, int total);
    /// Takes size and mode from the package list, and completes when the history has that very file.
    void Sync(const BundleFileInfo& info, const BundleHistoryInfo& history);

    /// Of the entries to unpack, and of the files to move; neither falls back while the file goes on.
    float ExtractProgress();
    float MoveProgress();
    float Progress() override;
    int64_t GetDiskSpaceRequired() const override { return TotalFileSize; }
    void ResetProgress() override;
    std::string ToString() const override;

private:
    void TriggerOnStateChanged(ProgressState lastState) override;
    void OnProgressChanged();
    void LogLine(std::string phase, std::string status = {}, int64_t length = 0) const;

    const std::function<std::string()> _baseUrl;
    const int _requestId;
    // Written by the transfer and extraction workers, read by whoever refreshes an aggregate.
    std::atomic<int64_t> _downloadedFileSize = 0;
    std::atomic<float> _extractProgress = 0;
    std::atomic<float> _moveProgress = 0;
};

}
