#pragma once

#include <atomic>
#include <functional>
#include <string>

/// What a caller hears of the files that it asked for. Each action may be empty, runs on the main thread, and runs
/// for every file that the record serves.
struct NewBundleProgress {
    std::string BundleFileInfoName;
    std::string BundleTag;
    bool ShowErrorAlert = false;
    /// Set once a completion that is told only once has been told.
    std::atomic<bool> ExcutedCallback = false;
    std::function<void()> OnComplete;
    /// At every failed attempt.
    std::function<void()> OnError;
    /// After the OnError of a failure that is not retried.
    std::function<void()> OnGiveUp;
    std::function<void(float fraction)> OnProgressChanged;
    /// The fetches of failed bundles made again for this record, over all the bundles it waits for.
    int RetryCount = 0;
};

/// How far the download of one name has come.
struct NewBundleDownloadProgress {
    enum class BundleDownloadState { Queued, Downloading, Complete, DownloadError, Extracting, Outdated };

    float Progress = 0;
    BundleDownloadState DownloadState = BundleDownloadState::Queued;
};
