#include "bundles/update/BundleFileExtractionManager.h"

#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "foundation/threading/ThreadService.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/time/Stopwatch.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Vessa::WebService {

namespace {

void Sleep(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}

BundleFileExtractionTask::BundleFileExtractionTask(Ptr<WebService::BundleFileInfo> info,
                                                   Ptr<WebService::BundleFileDownloadProgress> progress,
                                                   Callback onProgress)
    : BundleFileInfo(std::move(info)), BundleFileDownloadProgress(std::move(progress)),
      OnProgress(std::move(onProgress))
{
}

BundleFileExtractionState BundleFileExtractionTask::State() const
{
    const std::lock_guard lock(_mutex);
    return _state;
}

void BundleFileExtractionTask::SetState(BundleFileExtractionState state)
{
    const std::lock_guard lock(_mutex);
    _state = state;
}

std::exception_ptr BundleFileExtractionTask::Exception() const
{
    const std::lock_guard lock(_mutex);
    return _exception;
}

int BundleFileExtractionTask::TotalEntries() const
{
    const std::lock_guard lock(_mutex);
    return _totalEntries;
}

int BundleFileExtractionTask::TotalExtracted() const
{
    const std::lock_guard lock(_mutex);
    return _totalExtracted;
}

int BundleFileExtractionTask::TotalMoved() const
{
    const std::lock_guard lock(_mutex);
    return _totalMoved;
}

bool BundleFileExtractionTaskComparer::operator()(const Ptr<BundleFileExtractionTask>& a,
                                                  const Ptr<BundleFileExtractionTask>& b) const
{
    const auto service = Service.lock();
    return CompareBundleFileDownloadProgress(*a->BundleFileDownloadProgress, *b->BundleFileDownloadProgress,
                                             service ? service->Package().get() : nullptr) < 0;
}

BundleFileExtractionManager::BundleFileExtractionManager(std::vector<BundleTypes> acceptedBundleTypes,
                                                         int maxExtractionWorker)
    : AcceptedBundleTypes(std::move(acceptedBundleTypes)), MaxExtractionWorker(std::max(1, maxExtractionWorker))
{
}

void BundleFileExtractionManager::SetService(WeakPtr<ParallelBundleUpdateService> service)
{
    const std::lock_guard lock(_serviceMutex);
    _service = std::move(service);
}

Ptr<ParallelBundleUpdateService> BundleFileExtractionManager::Service() const
{
    const std::lock_guard lock(_serviceMutex);
    return _service.lock();
}

void BundleFileExtractionManager::EnqueueBundleFile(const Ptr<WebService::BundleFileInfo>& info,
                                                    BundleFileExtractionTask::Callback onProgress)
{
    const auto service = Service();
    if (!service || !info)
        return;
    {
        const std::lock_guard lock(_mutex);
        CustomLog("BFEM:Enqueued For extraction:" + info->Name);
        if (std::ranges::none_of(_tasks, [&](const auto& task) { return task->BundleFileInfo->Name == info->Name; })) {
            CustomLog("BFEM:Task added for extraction:" + info->Name);
            if (!File::Exists(service->GetTempPath(info->Name)))
                CustomLog("BFEM:Error Task(Does not exists!!!):" + info->Name);
            const auto task = New<BundleFileExtractionTask>(
                info, service->FileProgresses->GetOrCreate(info->Name, nullptr), std::move(onProgress));
            task->SetState(BundleFileExtractionState::Queued);
            _tasks.push_back(task);
            std::ranges::stable_sort(_tasks, BundleFileExtractionTaskComparer{service});
        }
    }
    TriggerExtractNextBundleFile();
}

void BundleFileExtractionManager::TriggerExtractNextBundleFile()
{
    ParallelBundleUpdateServiceThreadManager::Instantiate();
    ParallelBundleUpdateServiceThreadManager::StartThread(
        ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel::Extract,
        [self = Self(this)] { self->ExtractNext(); });
}

std::vector<Ptr<BundleFileDownloadProgress>> BundleFileExtractionManager::ProcessingBundleProgress() const
{
    const std::lock_guard lock(_mutex);
    std::vector<Ptr<BundleFileDownloadProgress>> progresses;
    for (const auto& task : _tasks)
        if (const auto state = task->State();
            state == BundleFileExtractionState::Extracting || state == BundleFileExtractionState::Moving)
            progresses.push_back(task->BundleFileDownloadProgress);
    return progresses;
}

std::vector<Ptr<BundleFileExtractionTask>> BundleFileExtractionManager::BundleFileExtractionTasks() const
{
    const std::lock_guard lock(_mutex);
    return _tasks;
}

/// An older copy at the target goes first. One that cannot be deleted is tried again after a second, and then fails
/// the archive rather than holding the extraction for ever.
void BundleFileExtractionManager::RemoveStale(const std::string& target)
{
    const auto started = Stopwatch::StartNew(Stopwatch::Source::Real);
    while (File::Exists(target)) {
        try {
            File::Delete(target);
        } catch (const std::exception& error) {
            const double waited = started.Elapsed().TotalMilliseconds();
            if (waited > LockedFileWait) {
                Log::Error("Cannot delete file '{0}', file possibly locked and retried failed for over {2} "
                           "milliseconds:\n{1}",
                           target, error.what(), static_cast<int64_t>(waited));
                Log::Warning("Throw error because cannot delete:{}", error.what());
                throw;
            }
            // The line names the pause set for extractions; the retry itself waits a second.
            Log::Warning("Cannot delete file '{0}', file possibly locked, will retry in {2} milliseconds:\n{1}", target,
                         error.what(), static_cast<int>(BundleUpdateService::ExtractTimeout));
            std::this_thread::sleep_for(std::chrono::milliseconds(LockedFileWait));
        }
    }
}

/// One archive at a time: the list stays locked for the whole extraction.
void BundleFileExtractionManager::ExtractNext()
{
    if (_workers >= MaxExtractionWorker)
        return;
    const std::lock_guard lock(_mutex);
    for (const BundleTypes type : AcceptedBundleTypes) {
        const std::string name = BundleFileQueue::TypeName(type);
        const auto found = std::ranges::find_if(_tasks, [&](const auto& task) {
            return task->State() == BundleFileExtractionState::Queued && task->BundleFileInfo->ContainsType(name);
        });
        if (found == _tasks.end())
            continue;
        ++_workers;
        const auto task = *found;
        task->SetState(BundleFileExtractionState::Extracting);
        if (IsTwoStep)
            ExtractTwoStep(task);
        else
            Extract(task);
        return;
    }
}

void BundleFileExtractionManager::Extract(const Ptr<BundleFileExtractionTask>& task)
{
    const auto service = Service();
    std::string path;
    try {
        if (!service)
            throw BundleUpdateServiceException("The bundle service has gone");
        path = service->GetTempPath(task->BundleFileInfo->Name);
        CustomLog("Trying to extract:" + path);
        ReportExtraction(*task);
        const std::string content = service->Folders.Content;
        {
            const ZipReader archive(path);
            {
                const std::lock_guard lock(task->_mutex);
                task->_totalEntries = static_cast<int>(archive.Entries().size());
                task->_totalExtracted = 0;
            }
            for (const auto& entry : archive.Entries()) {
                if (!entry.IsDirectory()) {
                    const std::string target = entry.PathInside(content);
                    RemoveStale(target);
                    Directory::Create(Path::DirectoryName(target));
                    try {
                        archive.Extract(entry, content);
                    } catch (const std::exception& error) {
                        Log::Warning("Extraction error:{}", error.what());
                        throw;
                    }
                }
                ReportExtraction(*task);
                const std::lock_guard lock(task->_mutex);
                ++task->_totalExtracted;
            }
            const int entries = task->TotalEntries();
            ReportMove(entries, entries, *task);
        }
        File::DeleteLeftover(path);
        task->SetState(BundleFileExtractionState::Complete);
        Finalise(task);
        CustomLog("Extraction Done:" + path);
    } catch (const std::exception& error) {
        Log::Warning("Exception unzip:{}", path);
        Log::Warning("Unzip exception happened!!!:{}", error.what());
        Fail(task, std::current_exception());
    }
}

void BundleFileExtractionManager::Fail(const Ptr<BundleFileExtractionTask>& task, std::exception_ptr error)
{
    {
        const std::lock_guard lock(task->_mutex);
        task->_exception = std::move(error);
        task->_state = BundleFileExtractionState::Error;
    }
    Finalise(task);
}

/// The archive is unpacked beside itself first, and its files then moved into the content folder.
void BundleFileExtractionManager::ExtractTwoStep(const Ptr<BundleFileExtractionTask>& task)
{
    try {
        const auto service = Service();
        if (!service)
            throw BundleUpdateServiceException("The bundle service has gone");
        const std::string path = service->GetTempPath(task->BundleFileInfo->Name);
        ReportExtraction(*task);
        const std::string folder = fmt::format("{0}.tmp", path);
        Directory::Delete(folder, true);
        Directory::Create(folder);
        const int entries = ExtractAll(path, folder, task.get());
        int moved = 0;
        BundleUpdateService::CopyDirectoriesAndFiles(folder, service->Folders.Content, moved, entries,
                                                     [&](int done, int total) { ReportMove(done, total, *task); });
        ReportMove(moved, entries, *task);
        // What is left beside the archive only takes room; the content is in place.
        File::DeleteLeftover(path);
        try {
            Directory::Delete(folder, true);
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
        Log::Info("Extract bundle task done!!!!!!!!!!!!!");
        task->SetState(BundleFileExtractionState::Complete);
        Finalise(task);
    } catch (const std::exception&) {
        Fail(task, std::current_exception());
    }
}

int BundleFileExtractionManager::ExtractAll(const std::string& archivePath, const std::string& folder,
                                            BundleFileExtractionTask* task)
{
    Log::Info("Extract all");
    const auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const ZipReader archive(archivePath);
    const int entries = static_cast<int>(archive.Entries().size());
    if (task) {
        const std::lock_guard lock(task->_mutex);
        task->_totalEntries = entries;
        task->_totalExtracted = 0;
    }
    for (const auto& entry : archive.Entries()) {
        // Reported before and after each entry, with the entries extracted so far.
        if (task)
            ReportExtraction(*task);
        if (!entry.IsDirectory()) {
            Directory::Create(Path::DirectoryName(entry.PathInside(folder)));
            archive.Extract(entry, folder);
        }
        if (task) {
            {
                const std::lock_guard lock(task->_mutex);
                ++task->_totalExtracted;
            }
            ReportExtraction(*task);
        }
    }
    if (task)
        Log::Info("Extract Time:{}:{}:{}", task->BundleFileInfo->Name,
                  static_cast<int64_t>(watch.Elapsed().TotalMilliseconds()), watch.Elapsed().Ticks());
    return entries;
}

void BundleFileExtractionManager::ReportExtraction(BundleFileExtractionTask& task)
{
    task.SetState(BundleFileExtractionState::Extracting);
    if (task.OnProgress)
        task.OnProgress(task);
    Sleep(BundleUpdateService::ExtractTimeout);
}

void BundleFileExtractionManager::ReportMove(int moved, int total, BundleFileExtractionTask& task)
{
    {
        const std::lock_guard lock(task._mutex);
        task._totalEntries = total;
        task._totalMoved = moved;
        task._state = BundleFileExtractionState::Moving;
    }
    if (task.OnProgress)
        task.OnProgress(task);
    Sleep(BundleUpdateService::CopyAndMoveTimeout);
}

void BundleFileExtractionManager::Finalise(const Ptr<BundleFileExtractionTask>& task)
{
    ++TotalExtracted;
    try {
        if (task->OnProgress)
            task->OnProgress(*task);
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    }
    {
        const std::lock_guard lock(_mutex);
        std::erase(_tasks, task);
    }
    --_workers;
    TriggerExtractNextBundleFile();
}

void BundleFileExtractionManager::ExtractBundleFile(const WebService::BundleFileInfo& info)
{
    const auto service = Service();
    if (!service)
        return;
    try {
        const std::string path = service->GetTempPath(info.Name);
        if (!File::Exists(path)) {
            Log::Info("Unable to find the file for extraction");
            return;
        }
        const std::string folder = fmt::format("{0}.tmp", path);
        Directory::Delete(folder, true);
        Directory::Create(folder);
        ExtractAll(path, folder, nullptr);
        if (Directory::Files(folder, "*", Directory::Search::Recursive).empty())
            Log::Error("Unable to extract?!?!?!?:{}", folder);
        File::DeleteLeftover(path);
    } catch (const std::exception& error) {
        Log::Info("ExtractBundleFile:Extract problem:{}", error.what());
    }
}

}
