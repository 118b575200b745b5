#pragma once

#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "runtime/threading/ThreadPool.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace Korrin::Services {

/// One name on its way, and every record that waits to hear how it ends.
struct QoxaBundleUpdateService::Fetch {
    NewBundleDownloadProgress Progress;
    std::vector<Ptr<NewBundleProgress>> Waiting;
};

struct QoxaBundleUpdateService::State {
    /// How often a packed bundle that failed is fetched again for one record, over every bundle that the record waits
    /// for, before it hears that the bundle has failed for good. A single file is not fetched again: whoever finds it
    /// missing asks again.
    static constexpr int MaxBundleRetries = 100;

    Ptr<Vessa::WebService::ParallelBundleUpdateService> Library;
    WeakPtr<IQoxaBundleUpdateServiceCallback> Callback;
    WeakPtr<Vessa::Diagnostics::StatisticsCollector> Statistics;
    /// Hands the library's statistics events to the statistics service.
    Subscription StatisticsHook;
    std::atomic<bool> IsOutdatedBundlesDownloaded = true;
    std::atomic<bool> IsInitialBundleDownloaded = true;
    std::atomic<int> InitialBundleLevel = -1;

    /// The names on their way, each with its progress and those who wait for it; the lock guards the names found
    /// current too.
    std::recursive_mutex NewBundleDownloadProgressDictLock;
    std::map<std::string, Ptr<Fetch>> NewBundleDownloadProgressDict;
    std::set<std::string> CurrentNames;

    /// The launch's download of outdated initial bundles; main thread.
    Names InitialNames;

    /// The presence caches, which keep only a yes; any thread, under the one lock.
    std::mutex DictLock;
    /// Tags that the older updater has found ready.
    std::set<std::string> BundleExistDict;
    std::map<int, bool> IsLevelBundleDownloadedDict;
    std::map<int, bool> IsContestBgDownloadedDict;
    std::map<int, bool> IsItemExistDict;

    /// Recovery; counters are read by the boot screen while workers change them.
    std::atomic<int> CurrentCompletedCheckForBundleTask = 0;
    /// The last share of the older updater's recovery above 0.
    std::atomic<float> PreviousProgress = 0;
    /// Held while the older form of the recovery asks whether all its names are there.
    std::mutex NeedToDownloadBundleNameLock;

    /// The older updater's watched downloads and its retries.
    mutable std::mutex ProgressMutex;
    std::vector<Ptr<Vessa::WebService::BundleDownloadProgress>> ProgressList;
    std::atomic<int> RetryCount = 0;

    /// The batch's current tag, that `GetTagToDownload` sets.
    mutable std::mutex TagBatchLock;
    TagToDownload CurrentTag;

    /// The two pools, made on first use, and the work of the game bundle pool that a shutdown cancels.
    std::once_flag BundlePoolMade, LowPoolMade;
    std::unique_ptr<ThreadPool> BundlePool, LowPool;
    std::mutex TasksLock;
    std::vector<Ptr<WorkItem>> QoxaBundleSTPTasks;

    /// Missing files asked for in this run, and those that wait for the game to start; under the fetch lock.
    std::set<std::string> AskedMissing;
    /// Missing names never asked for, beside the fixed ones: the empty name, once it has been told.
    std::set<std::string> IgnoredMissing;
    Names WaitingMissing;
};

}
