#pragma once

#include "bundles/progress/IStateAndProgress.h"
#include "runtime/Ptr.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace Vessa::WebService {

class BundleFileDownloadProgress;
class ParallelBundleUpdateService;
struct BundleFileInfo;

/// The bundle files of queue mode that still have to be downloaded: one ordered list of names for all types, kept in
/// "bundle-queue.<package>.json" across restarts, and one first-in first-out line of progress records for each type,
/// from which the download streams take their files. Only files of an activated type are handed out.
/// Any thread: the list and the lines each have a lock, and whoever needs both takes the lines' lock first.
class BundleFileQueue : public Object {
public:
    using Files = std::vector<Ptr<BundleFileInfo>>;
    /// Their lower-cased names are the type strings of the package list.
    enum class BundleTypes { Initial, Common, Level, Special, Outdated };
    static std::string TypeName(BundleTypes type);

    static constexpr auto BundleQueueFileNameFormat = "bundle-queue.{0}.json";
    static constexpr auto OutdatedType = "outdated";

    void SetService(WeakPtr<ParallelBundleUpdateService> service);

    // Activation; types are never deactivated.
    void ActivateBundleTypes(const std::vector<std::string>& bundleTypes);
    bool IsBundleTypeActivated(const std::string& bundleType) const;
    std::vector<std::string> ActivatedBundleTypes() const;

    /// A complete file is queued again only when forced. A name is in the list once, where it was first put. An order
    /// of 0 takes the next number; another becomes the file's number when it has none yet.
    void EnqueueBundleFile(const std::string& fileName, bool autoSave, bool forceDownload, int order);
    void EnqueueBundleFile(const BundleFileInfo& info, bool autoSave, bool forceDownload, int order);
    void EnqueueBundleFileDownloadProgress(const std::string& fileName);
    /// Whether the name was queued.
    bool DequeueBundleFile(const std::string& fileName, bool autoSave, ProgressState state);
    bool DequeueBundleFile(const BundleFileInfo& info, bool autoSave, ProgressState state);
    /// The first queued file of the first accepted type that is activated; it takes the new state. Null when none.
    Ptr<BundleFileInfo> GetNextBundleFile(const std::vector<BundleTypes>& acceptedBundleTypes,
                                          std::optional<ProgressState> newState);
    /// In queue order.
    Files GetQueuedBundleFiles();
    std::vector<std::string> QueuedNames() const;
    int EnqueueOrderId() const;
    void SortQueuedBundleFiles();
    static bool CanRequeue(ProgressState state);
    void ReplaceBundleFileDownloadState(ProgressState findState, ProgressState replaceState,
                                        bool activatedBundleTypesOnly);
    void ResetBundleFileQueue();

    void SearchBundleFilesForInitialDownload();
    void SearchBundleFilesForBackgroundDownload();

    /// An unreadable file, or one that holds no list, is an empty queue.
    void LoadBundleFileDownloadQueue();
    /// Failures are logged, never thrown.
    void SaveBundleFileDownloadQueue();
    /// The older form, which nothing calls: it writes a copy of the list outside its lock, one save at a time, and
    /// tries ten times before it gives up.
    void SaveBundleFileDownloadQueue_Old();
    /// Set while the older form saves.
    std::atomic<bool> IsSaveBundleFileDownloadQueue = false;
    std::string GetQueuePath(const std::string& tag) const;
    std::string GetQueuePath() const;

    void Dispose();

private:
    using Line = std::deque<Ptr<BundleFileDownloadProgress>>;

    Ptr<ParallelBundleUpdateService> Service() const;
    Ptr<BundleFileInfo> Find(const std::string& fileName) const;
    /// The queue file's text for the names.
    std::string QueueText(const std::vector<std::string>& names) const;
    Ptr<BundleFileDownloadProgress> Record(const std::string& fileName) const;
    /// Under the lines' lock.
    void GiveOrderId(BundleFileDownloadProgress& record, int order);
    void SortNames(std::vector<std::string>& names) const;
    /// Adds "outdated" to the file's types.
    static void MarkOutdated(BundleFileInfo& info);

    mutable std::mutex _serviceMutex;
    WeakPtr<ParallelBundleUpdateService> _service;

    mutable std::mutex _activatedMutex;
    std::vector<std::string> _activated;

    /// The lines' lock; re-entrant, as sorting enqueues under it.
    mutable std::recursive_mutex _linesMutex;
    std::vector<std::pair<std::string, Line>> _lines{
        {"initial", {}}, {"level", {}}, {"common", {}}, {"special", {}}, {"outdated", {}}};
    int _enqueueOrderId = 0;

    /// The list's lock.
    mutable std::recursive_mutex _namesMutex;
    std::optional<std::vector<std::string>> _names = std::vector<std::string>{};
};

}
