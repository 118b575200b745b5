#include "bundles/update/BundleDownloadStream.h"

#include "bundles/MainThreadPost.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "bundles/update/BundleFileExtractionManager.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequest.h"
#include "net/download/FileDownloader.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/time/Stopwatch.h"

#include <chrono>
#include <thread>

namespace Vessa::WebService {

void IBundleDownloadStream::SetService(WeakPtr<WebService::ParallelBundleUpdateService> service)
{
    const std::lock_guard lock(_mutex);
    _service = std::move(service);
}

Ptr<ParallelBundleUpdateService> IBundleDownloadStream::ParallelBundleUpdateService() const
{
    const std::lock_guard lock(_mutex);
    return _service.lock();
}

std::vector<IBundleDownloadStream::BundleTypes> IBundleDownloadStream::AcceptedBundleTypes() const
{
    const std::lock_guard lock(_mutex);
    return _acceptedTypes;
}

void IBundleDownloadStream::SetAcceptedBundleTypes(std::vector<BundleTypes> acceptedBundleTypes)
{
    const std::lock_guard lock(_mutex);
    _acceptedTypes = std::move(acceptedBundleTypes);
}

void IBundleDownloadStream::Activate()
{
    _isActivated = true;
    ProceedNextDownload();
}

void IBundleDownloadStream::ProceedNextDownload()
{
    if (_isActivated)
        return DownloadNextFile();
    Log::Info("Stream not activated!!!!");
    Log::Warning("cannot proceed next download because download stream is not activated");
}

Ptr<BundleFileInfo> IBundleDownloadStream::GetNextBundleFile()
{
    const auto service = ParallelBundleUpdateService();
    return service ? service->Queue->GetNextBundleFile(AcceptedBundleTypes(), ProgressState::Downloading) : nullptr;
}

void IBundleDownloadStream::Dispose()
{
    SetService({});
    _isActivated = false;
}

BundleDownloadStream::BundleDownloadStream(std::vector<BundleTypes> acceptedBundleTypes)
{
    _acceptedTypes = std::move(acceptedBundleTypes);
}

Ptr<BundleFileInfo> BundleDownloadStream::CurrentBundleFile() const
{
    const std::lock_guard lock(_mutex);
    return _current;
}

void BundleDownloadStream::SetCurrentBundleFile(Ptr<BundleFileInfo> file)
{
    const std::lock_guard lock(_mutex);
    _current = std::move(file);
    if (!_current)
        _currentProgress = nullptr;
}

Ptr<BundleFileDownloadProgress> BundleDownloadStream::CurrentBundleFileDownloadProgress() const
{
    const std::lock_guard lock(_mutex);
    return _currentProgress;
}

/// Schedules a pass unless one is scheduled or running.
void BundleDownloadStream::DownloadNextFile()
{
    Log::Info("DownloadNextFile");
    if (CurrentBundleFile())
        return;
    // A request while a pass is scheduled or running, even one that waits idle, is absorbed by it.
    if (_isPassPending.exchange(true))
        return;
    ParallelBundleUpdateServiceThreadManager::Instantiate();
    ParallelBundleUpdateServiceThreadManager::StartThread(
        ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel::Download,
        [self = Self(this)] { self->StartDownloadEachFile(); });
}

void BundleDownloadStream::StartDownloadEachFile()
{
    if (CurrentBundleFile() ||
        Net::HttpRequest::VantorInternetReachability() == Net::AdapterConnectivity::NotReachable || _isDownloading) {
        _isPassPending = false;
        return;
    }
    try {
        if (const auto file = GetNextBundleFile()) {
            CustomLog("StartDownloadEachFile:" + file->Name);
            _isDownloading = true;
            _state = ProgressState::Downloading;
            SetCurrentBundleFile(file);
            DownloadEachFile(file);
        } else {
            _state = ProgressState::Idle;
            const auto waited = Stopwatch::StartNew();
            while (_isActivated && waited.Elapsed().TotalSeconds() < IdleSeconds)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // After the wait the failed files are tried again.
            if (const auto service = ParallelBundleUpdateService())
                MainThreadPost::Later([service] { service->ActivateDownloadStreams(); });
        }
    } catch (const std::exception& error) {
        const auto* own = dynamic_cast<const Error*>(&error);
        Log::Error("Download each file exception:{}:{}", error.what(),
                   own && own->Inner() ? FullText(own->Inner()) : std::string());
        OnFileDownloadFailure(std::current_exception());
    }
    _isPassPending = false;
    ProceedNextDownload();
}

void BundleDownloadStream::DownloadEachFile(const Ptr<BundleFileInfo>& file)
{
    try {
        if (!Net::HttpRequest::IsInternetConnectionAvailable()) {
            Log::Info("No internet!!!! Download Each File");
            throw BundleUpdateServiceException("No internet connection!");
        }
        if (!_isActivated) {
            Log::Info("Download Eachfile called but not activated returning");
            _state = ProgressState::Idle;
            SetCurrentBundleFile(nullptr);
            _isDownloading = false;
            return;
        }
        const auto service = ParallelBundleUpdateService();
        if (!service)
            throw BundleUpdateServiceException("The bundle service has gone");
        const auto progress = service->FileProgresses->GetOrCreate(file->Name, nullptr);
        {
            const std::lock_guard lock(_mutex);
            _currentProgress = progress;
        }
        _state = ProgressState::Downloading;
        for (const auto& request :
             service->FindRequestsByBundleTags(file->Tags.Get().value_or(std::vector<std::string>{})))
            request->GetProgress()->StartTrackStateChange();
        if (progress->TotalFileSize >= BundleUpdateService::DiskSpaceAvailable()) {
            Log::Info("No space available!!!!!!!!");
            throw BundleUpdateServiceException("Not enough disk space for download. Disk full probably.");
        }
        progress->SetState(ProgressState::Downloading);
        CustomLog("Told To Download bundle file:" + file->Name);
        const auto downloader = service->DownloadEachBundle(*file, service->AllowWWW && progress->ErrorCount() <= 3);
        if (downloader) {
            progress->TimeElasped = downloader->TimeElapsed();
            progress->BytesPerSecond = downloader->BytesPerSecond();
            service->StatisticsCollector->LogBundleFileDownloadStats(
                {.Url = downloader->Url,
                 .Size = downloader->TotalLength,
                 .Duration = downloader->TimeElapsed(),
                 .BytesPerSecond = downloader->BytesPerSecond(),
                 .Downloader = service->AllowWWW && progress->ErrorCount() <= 3 ? "www" : "hr"},
                progress->ErrorCount() + 1);
        }
        const std::string path = service->GetTempPath(file->Name);
        if (!File::Exists(path))
            throw BundleUpdateServiceException(fmt::format("Bundle file is missing: {0} @ {1}", file->Name, path));
        if (const int64_t length = File::Length(path); length != file->Size) {
            const std::string message =
                fmt::format("Bundle file size not as expected: {0} [{1} != {2}]", file->Name, file->Size, length);
            Log::Info("Problem:{}", message);
            throw BundleUpdateServiceException(message);
        }
        // A file in direct mode is complete with its last byte; it does not step back to be completed a second time
        // once placed, or every set that holds it would hear it complete twice.
        if (!file->DirectMode || progress->State() != ProgressState::Complete)
            progress->SetState(ProgressState::Extracting);
        _state = ProgressState::Extracting;
        if (file->DirectMode) {
            service->CopyFileDirectly(*file, {});
            OnFileDownloadSuccess(*file);
        } else
            service->ExtractionManager->EnqueueBundleFile(
                file, [self = Self(this)](BundleFileExtractionTask& task) { self->OnExtractionProgress(task); });
        OnFileDownloadComplete();
    } catch (const std::exception&) {
        OnFileDownloadFailure(std::current_exception());
    }
}

void BundleDownloadStream::OnExtractionProgress(BundleFileExtractionTask& task)
{
    const auto& progress = task.BundleFileDownloadProgress;
    switch (task.State()) {
    case BundleFileExtractionState::Extracting:
        progress->SetExtracted(task.TotalExtracted(), task.TotalEntries());
        break;
    case BundleFileExtractionState::Moving: progress->SetMoved(task.TotalMoved(), task.TotalEntries()); break;
    case BundleFileExtractionState::Complete: OnFileDownloadSuccess(*task.BundleFileInfo); break;
    case BundleFileExtractionState::Error: OnFileDownloadFailure(*task.BundleFileInfo, task.Exception()); break;
    default: break;
    }
}

void BundleDownloadStream::OnFileDownloadSuccess(const BundleFileInfo& bundleFile)
{
    const auto service = ParallelBundleUpdateService();
    if (!service)
        return;
    service->History()->SetOrRemoveMd5(bundleFile.Name, bundleFile.Md5);
    service->Queue->DequeueBundleFile(bundleFile.Name, true, ProgressState::Complete);
    service->FileProgresses->GetOrCreate(bundleFile.Name, nullptr)->SetState(ProgressState::Complete);
}

void BundleDownloadStream::OnFileDownloadSuccess()
{
    if (const auto file = CurrentBundleFile())
        OnFileDownloadSuccess(*file);
}

void BundleDownloadStream::OnFileDownloadFailure(std::exception_ptr failure)
{
    std::string text = "unknown failure";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
    }
    Log::Warning("OnFileDownloadFailure: {0}", text);
    if (CurrentBundleFile())
        if (const auto service = ParallelBundleUpdateService())
            service->FileProgresses->GetOrCreate(CurrentBundleFile()->Name, nullptr)->Fail(failure);
    _state = ProgressState::Error;
    SetCurrentBundleFile(nullptr);
    _isDownloading = false;
}

void BundleDownloadStream::OnFileDownloadFailure(const BundleFileInfo& bundleFile, std::exception_ptr failure)
{
    const auto service = ParallelBundleUpdateService();
    if (!service)
        return;
    File::DeleteLeftover(service->GetTempPath(bundleFile.Name));
    service->FileProgresses->GetOrCreate(bundleFile.Name, nullptr)->Fail(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
    } catch (...) {
    }
}

void BundleDownloadStream::OnFileDownloadComplete()
{
    _state = ProgressState::Complete;
    SetCurrentBundleFile(nullptr);
    _isDownloading = false;
}

}
