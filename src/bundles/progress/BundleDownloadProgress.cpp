/*
 * Folds the states, bytes and fractions of many bundle files into one state, one set of counters
 * and one fraction. Files enter through the Add overloads, which end in the one that appends name
 * and object under _filesMutex. A refresh copies that list, counts the copy without that lock,
 * publishes the totals and only then changes the state, so handlers may call back into the set. An
 * owner calls BundleFilesAddingComplete after its last Add, because until then an empty set does
 * not complete.
 */
#include "bundles/progress/BundleDownloadProgress.h"

#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateService.h"
#include "net/NetworkThreads.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/threading/CurrentThread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Vessa::WebService {

// A registry made here has no service, so its files are checked against a history only when the
// caller passes one.
BundleDownloadProgress::BundleDownloadProgress(Ptr<BundleFileDownloadProgressManager> registry,
                                               bool allowEmptyBundleFiles)
    : _registry(registry ? std::move(registry) : New<BundleFileDownloadProgressManager>()),
      _allowsEmpty(allowEmptyBundleFiles)
{
}

BundleDownloadProgress::BundleDownloadProgress(bool allowEmptyBundleFiles)
    : BundleDownloadProgress(nullptr, allowEmptyBundleFiles)
{
}

Ptr<BundleFileDownloadProgress> BundleDownloadProgress::Lookup(const std::string& name, const BundleFileInfo* info,
                                                               const Ptr<BundleHistoryInfo>& history)
{
    return _registry->GetOrCreate(name, info, history);
}

void BundleDownloadProgress::Add(const BundleFileInfo& info, const Ptr<BundleHistoryInfo>& history)
{
    Add(info.Name, &info, history);
}

void BundleDownloadProgress::Add(const std::string& bundleFileName, const BundleFileInfo* info,
                                 const Ptr<BundleHistoryInfo>& history)
{
    {
        // This early look spares a known file the registry lookup. The lock ends before that
        // lookup, because synchronising a file can change its state and run handlers that come
        // back to this set, and _filesMutex is not re-entrant.
        const std::lock_guard lock(_filesMutex);
        if (std::ranges::find(_names, bundleFileName) != _names.end())
            return;
    }
    Add(bundleFileName, Lookup(bundleFileName, info, history));
}

void BundleDownloadProgress::Add(const Ptr<BundleFileDownloadProgress>& file)
{
    if (file)
        Add(file->FileName, file);
}

void BundleDownloadProgress::Add(const std::string& bundleFileName, const Ptr<BundleFileDownloadProgress>& progress)
{
    if (!progress)
        return;
    const std::lock_guard lock(_filesMutex);
    // Checked again, because another thread may have added the same name since the first check.
    if (std::ranges::find(_names, bundleFileName) != _names.end())
        return;
    _names.push_back(bundleFileName);
    _files.push_back(progress);
    // Counted at once, so the counters include the file before the next refresh, which recounts
    // from zero.
    _totals.Count(*progress);
}

void BundleDownloadProgress::BundleFilesAddingComplete()
{
    // Set before the refresh, which reads it to decide what an empty set means.
    _isAddingComplete = true;
    ForceUpdateProgress();
}

void BundleDownloadProgress::Reset()
{
    const std::lock_guard lock(_filesMutex);
    _names.clear();
    _files.clear();
}

std::vector<std::string> BundleDownloadProgress::GetBundleFileNames() const
{
    const std::lock_guard lock(_filesMutex);
    return _names;
}

BundleDownloadProgress::Files BundleDownloadProgress::GetBundleFileDownloadProgress() const
{
    const std::lock_guard lock(_filesMutex);
    return _files;
}

BundleDownloadProgress::Files
BundleDownloadProgress::GetBundleFileDownloadProgressByState(const std::set<ProgressState>& states) const
{
    Files found;
    for (const auto& file : GetBundleFileDownloadProgress())
        if (states.contains(file->State()))
            found.push_back(file);
    return found;
}

int BundleDownloadProgress::TotalBundleFiles() const
{
    const std::lock_guard lock(_filesMutex);
    return _totals.Files;
}

int BundleDownloadProgress::CompletedBundleFiles() const
{
    const std::lock_guard lock(_filesMutex);
    return _totals.CompletedFiles;
}

int64_t BundleDownloadProgress::TotalBundleFileSize() const
{
    const std::lock_guard lock(_filesMutex);
    return _totals.Size;
}

int64_t BundleDownloadProgress::CompletedBundleFileSize() const
{
    const std::lock_guard lock(_filesMutex);
    return _totals.DownloadedSize;
}

void BundleDownloadProgress::Totals::Count(BundleFileDownloadProgress& file)
{
    ++Files;
    if (file.State() == ProgressState::Complete)
        ++CompletedFiles;
    // Outside direct mode, a 10 MB file that is downloaded but not yet unpacked adds 10 MB here
    // but only 5 MB to WeightedSize, as its fraction is 0.5.
    DownloadedSize += file.DownloadedFileSize();
    const float fraction = file.Progress();
    const int64_t size = file.TotalFileSize;
    WeightedSize += fraction == 1 ? size : static_cast<int64_t>(fraction * static_cast<double>(size));
    if (size > 0)
        Size += size;
}

float BundleDownloadProgress::Progress()
{
    UpdateProgress();
    const std::lock_guard lock(_filesMutex);
    if (_files.empty())
        return _isAddingComplete && _allowsEmpty ? 1 : 0;
    // Guards the division while no size is known. Otherwise a 90 MB file half done and a 10 MB
    // file complete give (45 + 10) / 100 = 0.55.
    if (_totals.Size <= 0)
        return 0;
    return std::clamp(static_cast<float>(static_cast<double>(_totals.WeightedSize) / static_cast<double>(_totals.Size)),
                      0.0f, 1.0f);
}

int64_t BundleDownloadProgress::GetDiskSpaceRequired() const
{
    if (State() == ProgressState::Complete)
        return 0;
    const std::lock_guard lock(_filesMutex);
    return std::max<int64_t>(0, _totals.Size - _totals.DownloadedSize);
}

void BundleDownloadProgress::UpdateProgress()
{
    {
        // Only the check is locked, as the refresh takes _filesMutex itself. Two threads may both
        // find it due; _updateLock then makes them refresh in turn.
        const std::lock_guard lock(_filesMutex);
        if (_sinceUpdate.ElapsedMilliseconds() < UpdateTimeoutInMilliseconds)
            return;
    }
    ForceUpdateProgress();
}

void BundleDownloadProgress::ForceUpdateProgress()
{
    std::unique_lock lock(_updateLock, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::seconds(10))) {
        std::printf("%zu:Couldn't get a lock!:%d:%s\n", std::hash<const void*>{}(this), CurrentThread::Id(),
                    CurrentThread::Name().c_str());
        return;
    }
    // The lock is re-entrant: a refresh asked for by one of this object's own handlers ends here.
    if (_isUpdating) {
        if (_updatingThread != std::this_thread::get_id())
            Log::Error("Lock not working?"
                       "?!");
        return;
    }
    // Set while the lock is held and cleared before it is released, since `done` is declared after
    // `lock` and so destroyed first. A thread that has just obtained the lock from another
    // therefore finds the flag clear.
    _isUpdating = true;
    _updatingThread = std::this_thread::get_id();
    // A handler that throws must not leave the set refusing every later refresh.
    const ScopeExit done([this] { _isUpdating = false; });

    Files files;
    {
        const std::lock_guard members(_filesMutex);
        files = _files;
    }
    Totals totals;
    std::exception_ptr failure;
    bool hasError = false, isAllComplete = true, isActive = false;
    for (const auto& file : files) {
        // Read once, so that the error, completion and activity tests agree even while a worker
        // changes the file. If several files have failed, the last in the list supplies the
        // exception.
        const ProgressState state = file->State();
        if (state == ProgressState::Error) {
            failure = file->Exception;
            hasError = true;
        }
        totals.Count(*file);
        isAllComplete = isAllComplete && state == ProgressState::Complete;
        isActive = isActive || state == ProgressState::Downloading || state == ProgressState::Extracting ||
                   state == ProgressState::Moving;
    }
    // A set that has had no file yet keeps the state that its owner gave it.
    const bool isUntouched = files.empty() && !_isAddingComplete;
    // With no files the loop leaves isAllComplete true, so it is replaced here: an empty set
    // counts as complete only once adding has ended.
    if (files.empty()) {
        isAllComplete = _isAddingComplete;
        if (_isAddingComplete && !_allowsEmpty) {
            failure = std::make_exception_ptr(BundleUpdateServiceException("bundle file list is empty"));
            hasError = true;
        }
    }
    // The space needed is judged with the state from before this refresh.
    const int64_t required =
        State() == ProgressState::Complete ? 0 : std::max<int64_t>(0, totals.Size - totals.DownloadedSize);
    // The first match wins. One file Complete, one Downloading and one Queued give Downloading; a
    // single file in Error gives Error even while others are still running.
    ProgressState next;
    // Exactly enough space counts as full: 50 MB required with 50 MB free is an Error. This
    // replaces the exception of a failed file.
    if (required >= BundleUpdateService::DiskSpaceAvailable()) {
        failure = std::make_exception_ptr(BundleUpdateServiceException("Running out of disk space. Disk full!"));
        next = ProgressState::Error;
    } else if (hasError)
        next = ProgressState::Error;
    else if (isAllComplete)
        next = ProgressState::Complete;
    else if (isActive)
        next = ProgressState::Downloading;
    else if (!files.empty())
        next = ProgressState::Queued;
    else
        next = ProgressState::Idle;
    {
        // Published before the state changes, so a handler reads the new counters, and unlocked by
        // then, so it can take _filesMutex. With the stopwatch restarted, a handler that asks for
        // Progress() normally gets these totals without another refresh.
        const std::lock_guard members(_filesMutex);
        _totals = totals;
        _sinceUpdate.Restart();
    }
    // An untouched set gets here with Error only for lack of disk space.
    if (next == ProgressState::Error)
        Fail(failure);
    else if (!isUntouched)
        SetState(next);
}

void BundleDownloadProgress::TriggerOnStateChanged(ProgressState lastState)
{
    // State() is already the new state here, and lastState the one just left.
    if (lastState == ProgressState::Error && State() != ProgressState::Error) {
        Log::Error("Seems to be resetting:{}:Vessa.WebService.BundleDownloadProgress", EnumName(State()));
        Log::Error("Name:{}", Name);
    }
    DownloadProgress::TriggerOnStateChanged(lastState);
}

/// Sets the set to Idle; within the change that leaves Error, which puts its new state back, nothing of it is told.
void BundleDownloadProgress::ResetProgress()
{
    SetState(ProgressState::Idle);
    const auto history = _registry->Service() ? _registry->Service()->History() : nullptr;
    for (const auto& file : GetBundleFileDownloadProgress()) {
        // Finished files keep their bytes and their history entry. The others lose theirs, so that
        // a later Sync does not find a matching digest and complete them without a download.
        if (file->State() == ProgressState::Complete)
            continue;
        file->ResetProgress();
        if (history)
            history->RemoveMd5(file->FileName);
    }
}

void BundleDownloadProgress::StartTrackStateChange()
{
    // The exchange lets one caller start the routine while later ones return. A set that is
    // already Complete leaves the flag alone.
    if (State() == ProgressState::Complete || _isTracked.exchange(true))
        return;
    Net::HandToMainThread(Track(Self(this)));
}

Routine BundleDownloadProgress::Track(Ptr<BundleDownloadProgress> self)
{
    // Polls every 0.01 s, but UpdateProgress limits the real refreshes to about one a second.
    // Error does not end the loop, so a set that recovers is still followed; `self` keeps it alive
    // meanwhile.
    while (self->State() != ProgressState::Complete) {
        self->UpdateProgress();
        co_yield ContinueAfterSeconds{0.01f};
    }
    // Lets tracking be started again if the set later leaves Complete.
    self->_isTracked = false;
}

}
