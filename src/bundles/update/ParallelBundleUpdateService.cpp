/*
 * Takes one handler through the launch and, in queue mode, feeds two download streams. The stage
 * overrides and the worker callbacks set states on shared progress objects, the subscriptions made
 * in Listen react to those states, and Post carries the resulting hook to the main thread. A
 * completed check for update is where the modes part: the newer updater stops at the completion
 * hook, while queue mode searches its files and either enters the game or starts the initial
 * download. Searches and stream starts go to a pool channel, so flags that both sides read are
 * atomic, and the handler and the check-retry hook have mutexes. OnConstructed must have run
 * before a stage reports, since it makes the subscriptions.
 */
#include "bundles/update/ParallelBundleUpdateService.h"

#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/progress/BundleFileDownloadProgress.h"
#include "bundles/progress/BundleFileDownloadProgressManager.h"
#include "bundles/update/BundleDownloadRequest.h"
#include "bundles/update/BundleDownloadStream.h"
#include "bundles/update/BundleFileExtractionManager.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/BundleUpdateServiceStatisticsCollector.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "device/Device.h"
#include "foundation/threading/ThreadService.h"
#include "net/HttpRequest.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/io/File.h"

namespace Vessa::WebService {

using Net::AdapterConnectivity;
using Net::HttpRequest;
using Net::NetworkStatus;

// Members are built in the order the class declares them, not the order written here.
// FileProgresses has to stay declared ahead of the three download progresses, which take it as an
// argument.
ParallelBundleUpdateService::ParallelBundleUpdateService()
    : StatisticsCollector(New<BundleUpdateServiceStatisticsCollector>()),
      FileProgresses(New<BundleFileDownloadProgressManager>()), RequestManager(New<BundleDownloadRequestManager>()),
      NewSetupProgress(New<BundleUpdateServiceSetupProgress>()),
      NewCheckForUpdateProgress(New<BundleUpdateServiceCheckForUpdateProgress>()),
      InitialBundleDownloadProgress(New<BundleDownloadProgress>(FileProgresses, false)),
      UpdatedBundleDownloadProgress(New<BundleDownloadProgress>(FileProgresses, true)),
      InitialDownloadDownloadProgress(New<BundleDownloadProgress>(FileProgresses, true)), Queue(New<BundleFileQueue>()),
      ExtractionManager(New<BundleFileExtractionManager>(
          std::vector{BundleFileQueue::BundleTypes::Initial, BundleFileQueue::BundleTypes::Level,
                      BundleFileQueue::BundleTypes::Outdated, BundleFileQueue::BundleTypes::Special,
                      BundleFileQueue::BundleTypes::Common},
          1)),
      PrimaryDownloadStream(New<BundleDownloadStream>(
          std::vector{BundleFileQueue::BundleTypes::Initial, BundleFileQueue::BundleTypes::Level,
                      BundleFileQueue::BundleTypes::Outdated, BundleFileQueue::BundleTypes::Common})),
      SecondaryDownloadStream(New<BundleDownloadStream>(
          std::vector{BundleFileQueue::BundleTypes::Initial, BundleFileQueue::BundleTypes::Level,
                      BundleFileQueue::BundleTypes::Outdated, BundleFileQueue::BundleTypes::Special,
                      BundleFileQueue::BundleTypes::Common}))
{
    // These names tell the stages apart; the two launch stages and the three download progresses
    // all get one here.
    NewSetupProgress->Name = "Setup";
    NewCheckForUpdateProgress->Name = "CheckForUpdate";
    InitialBundleDownloadProgress->Name = "InitialBundleDownloadProgress";
    UpdatedBundleDownloadProgress->Name = "UpdatedBundleDownloadProgress";
    InitialDownloadDownloadProgress->Name = "InitialDownloadDownloadProgress";
}

// The parts built by the constructor do not know their service yet, so each gets it here. Listen
// comes last, when every part has its service.
void ParallelBundleUpdateService::OnConstructed()
{
    // The progress object belongs to the service, so the function holds the service weakly; a
    // strong capture would make the two keep each other alive. A service that is gone needs no
    // space, hence 0.
    NewSetupProgress->RequiredSpace = [service = WeakPtr<ParallelBundleUpdateService>(Self(this))]() -> int64_t {
        const auto self = service.lock();
        if (!self)
            return 0;
        if (!self->UseNewBundleUpdateService)
            return self->OlderInitialRequiredSpace();
        // Before the newer updater exists there is no size to go by, and the answer is 0.
        // Afterwards initial bundles of 1000 bytes ask for 1500.
        return self->nbus ? NewUpdaterSetupSpace(self->nbus->InitialBundleSize()) : 0;
    };
    ParallelBundleUpdateServiceThreadManager::Instantiate();
    FileProgresses->SetService(Self(this));
    StatisticsCollector->SetService(Self(this));
    RequestManager->SetService(Self(this));
    Queue->SetService(Self(this));
    ExtractionManager->SetService(Self(this));
    PrimaryDownloadStream->SetService(Self(this));
    SecondaryDownloadStream->SetService(Self(this));
    Listen();
}

/// The stages turn their events into the handler's hooks, which always run on the main thread, in order.
void ParallelBundleUpdateService::Listen()
{
    // Keeps each subscription in _listeners, as a member of the service. The event's argument is
    // dropped because the actions read what they need from the service's own members.
    const auto on = [this](Signal<IStateAndProgress&>& event, auto action) {
        _listeners.push_back(event.Subscribe(Weak(this, [action](IStateAndProgress&) { action(); })));
    };
    on(NewSetupProgress->OnStart, [this] {
        Post(&Handler::OnSetupStart, "Setup Progress Starting");
        // The check that follows set-up goes by what the connection is now.
        HttpRequest::TestInternetConnection();
    });
    on(NewSetupProgress->OnError, [this] { Post(&Handler::OnSetupFailure, "Setup Progress Error"); });
    on(NewSetupProgress->OnComplete, [this] { Post(&Handler::OnSetupComplete, "Setup Progress Complete"); });
    on(NewCheckForUpdateProgress->OnStart,
       [this] { Post(&Handler::OnCheckForUpdateStart, "CheckForUpdate Progress Start"); });
    // Completion and error of the check have steps of their own to run before the handler hears,
    // so they go to methods and not straight to Post.
    on(NewCheckForUpdateProgress->OnComplete, [this] { OnCheckForUpdateProgressComplete(); });
    on(NewCheckForUpdateProgress->OnError, [this] { OnCheckForUpdateProgressError(); });
    // With the newer updater the game's service reports the initial download itself. A search that finds the content
    // whole also completes the progress, yet nothing was downloaded: only a download that was started is reported.
    on(InitialDownloadDownloadProgress->OnStart, [this] { OnInitialDownloadProgressStart(); });
    on(InitialDownloadDownloadProgress->OnError, [this] { OnInitialDownloadProgressError(); });
    on(InitialDownloadDownloadProgress->OnComplete, [this] { OnInitialDownloadProgressComplete(); });
}

// The flag is set in EnterOnceInitialContentIsThere, when the launch has to wait for files. An
// initial download activated by another caller without that flag gives the handler no hooks.
void ParallelBundleUpdateService::OnInitialDownloadProgressStart()
{
    if (_isInitialDownloadActive)
        Post(&Handler::OnInitialDownloadStart, "InitialDownload Progress Start");
}

void ParallelBundleUpdateService::OnInitialDownloadProgressError()
{
    if (!_isInitialDownloadActive)
        return;
    Log::Error("Initial Download Error:{}", EnumName(InitialDownloadDownloadProgress->ErrorType()));
    Post(&Handler::OnInitialDownloadFailure, "InitialDownload Progress Error");
}

void ParallelBundleUpdateService::OnInitialDownloadProgressComplete()
{
    if (!_isInitialDownloadActive)
        return;
    // Posted ahead of the two hooks below, so the retry of the check is already detached when the
    // handler is told to enter the game.
    MainThreadPost::Later(Weak(this, &ParallelBundleUpdateService::DetachConnectionDroppedEventForCheckForUpdate));
    Post(&Handler::OnInitialDownloadComplete, "InitialDownload Progress Complete");
    Post(&Handler::OnEnterGame, "OnEnter Game 1");
}

// Swaps the handler and moves the back pointer with it. Clearing the old handler's pointer is what
// makes Post drop hooks still waiting for it. An empty handler just detaches the old one.
void ParallelBundleUpdateService::SetLaunchingHandler(const Ptr<Handler>& handler)
{
    // Fetched before the lock is taken, because LaunchingHandler locks the same mutex, which is
    // not recursive.
    const auto old = LaunchingHandler();
    {
        const std::lock_guard lock(_handlerMutex);
        _handler = handler;
    }
    // Setting the same handler again must not clear its link to the service, even for a moment.
    if (old && old != handler)
        old->ParallelBundleUpdateService = nullptr;
    if (handler)
        handler->ParallelBundleUpdateService = Self(this);
}

Ptr<ParallelBundleUpdateService::Handler> ParallelBundleUpdateService::LaunchingHandler() const
{
    // Another thread may be assigning _handler, so even turning the weak pointer into a strong one
    // needs the lock.
    const std::lock_guard lock(_handlerMutex);
    return _handler.lock();
}

// The log line is raised at once on the calling thread, even if the hook is dropped later. The
// hook itself goes to the handler that is set now, not to one set by the time the main thread gets
// to it.
void ParallelBundleUpdateService::Post(void (Handler::*hook)(), const std::string& logLine)
{
    if (!logLine.empty())
        LogCallbackHandler.Raise(logLine);
    // A handler replaced while its hook waited for the main thread no longer hears it.
    WeakPtr<Handler> weak;
    {
        const std::lock_guard lock(_handlerMutex);
        weak = _handler;
    }
    MainThreadPost::Later([weak, service = WeakSelf(), hook] {
        const auto handler = weak.lock();
        // The back pointer is tested for null first: with the service gone, service.lock() is null
        // too, and two nulls would otherwise count as a match.
        if (handler && handler->ParallelBundleUpdateService && handler->ParallelBundleUpdateService == service.lock())
            (handler.get()->*hook)();
    });
}

// Moves the progress object and nothing else; the handler's own OnSetupStart is posted by the
// listener on that object.
void ParallelBundleUpdateService::OnSetupStart()
{
    NewSetupProgress->SetState(ProgressState::Queued);
}

void ParallelBundleUpdateService::OnSetupFailure()
{
    // The record keeps the step and the file that set-up stopped at.
    BundleUpdateProgress failed = SetupProgress();
    failed.State = BundleUpdateProgressState::Error;
    // Goes to the base class directly, because this class's override would also make
    // NewSetupProgress follow the report. The error state is set once, on the next line, after the
    // record is in place.
    BundleUpdateService::SetSetupProgress(failed);
    NewSetupProgress->SetState(ProgressState::Error);
}

void ParallelBundleUpdateService::OnSetupComplete()
{
    // The queue is loaded before the state changes, so whatever reacts to the completed set-up
    // finds it filled. The newer updater does not use this queue.
    if (!UseNewBundleUpdateService)
        Queue->LoadBundleFileDownloadQueue();
    NewSetupProgress->SetState(ProgressState::Complete);
}

void ParallelBundleUpdateService::OnDownloadingEachBundle(const BundleFileInfo& bundleInfo, int64_t totalSize,
                                                          int64_t currentSize)
{
    const auto progress = FileProgresses->GetOrCreate(bundleInfo, History());
    // A total of zero or less means the size is not known from this report, and the size already
    // held is kept.
    if (totalSize > 0)
        progress->TotalFileSize = totalSize;
    // Only a file that has not begun moves to Downloading. A late report for one that is already
    // Extracting or Complete updates the size but does not pull the state back.
    if (const ProgressState state = progress->State(); state == ProgressState::Idle || state == ProgressState::Queued)
        progress->SetState(ProgressState::Downloading);
    progress->SetDownloadedFileSize(currentSize);
    BundleUpdateService::OnDownloadingEachBundle(bundleInfo, totalSize, currentSize);
}

void ParallelBundleUpdateService::OnExtractingBundle(const std::string& fileName, int totalCount, int64_t totalSize,
                                                     int currentCount, int64_t currentSize)
{
    // Only the file's name is known here, so the progress is found without a file record or
    // history. Mind the order: this method is given the total first, while SetExtracted takes the
    // current count first.
    FileProgresses->GetOrCreate(fileName, nullptr)->SetExtracted(currentCount, totalCount);
    BundleUpdateService::OnExtractingBundle(fileName, totalCount, totalSize, currentCount, currentSize);
}

void ParallelBundleUpdateService::OnMovingBundle(const std::string& fileName, int totalMoved, int totalFiles)
{
    FileProgresses->GetOrCreate(fileName, nullptr)->SetMoved(totalMoved, totalFiles);
    BundleUpdateService::OnMovingBundle(fileName, totalMoved, totalFiles);
}

// Works in two cases. If DownloadEachBundle returns false, the result depends on what is already
// at the temporary path; if it returns true, the file must be there in full or an exception tells
// why not.
bool ParallelBundleUpdateService::DownloadBundleFileInfo_Task(const Ptr<BundleFileInfo>& file)
{
    const std::string path = GetTempPath(file->Name);
    // With a listed size of 500, a file of 500 bytes already there gives true. One of 480 bytes
    // gives false and is left in place, with no exception.
    if (!DownloadEachBundle(*file, false))
        return File::Exists(path) && File::Length(path) == file->Size;
    if (!File::Exists(path))
        throw ParallelBundleUpdateServiceException("Bundle file is missing: {} @ {}", file->Name, path);
    // After a download the same 480 bytes are an error. The file is deleted before the throw, so a
    // later call does not find the wrong-sized file at that path.
    if (const int64_t length = File::Length(path); length != file->Size) {
        File::Delete(path);
        throw ParallelBundleUpdateServiceException("Bundle file size not as expected: {} [{} != {}]", file->Name,
                                                   file->Size, length);
    }
    return true;
}

// True means that the file was handed over; nothing here waits for the extraction or looks at its
// outcome.
bool ParallelBundleUpdateService::ExtractBundleFileInfo_Task(const Ptr<BundleFileInfo>& file)
{
    if (!UseExtractionManager)
        return false;
    ExtractionManager->EnqueueBundleFile(file, {});
    return true;
}

void ParallelBundleUpdateService::OnExtractInitialBundleFileStart(const BundleFileInfo& file)
{
    FileProgresses->GetOrCreate(file, History())->SetState(ProgressState::Extracting);
}

// Extraction is the last step for the file's progress: a completed extraction makes the file
// Complete, which the download progresses and the snapshot go by.
void ParallelBundleUpdateService::OnExtractInitialBundleFileComplete(const BundleFileInfo& file)
{
    FileProgresses->GetOrCreate(file, History())->SetState(ProgressState::Complete);
}

void ParallelBundleUpdateService::SetSetupProgress(BundleUpdateProgress report)
{
    // The base record is updated before the progress follows, since following may set off
    // listeners that read the record.
    BundleUpdateService::SetSetupProgress(report);
    NewSetupProgress->Follow(report);
}

void ParallelBundleUpdateService::SetCheckForUpdateProgress(BundleUpdateProgress report)
{
    BundleUpdateService::SetCheckForUpdateProgress(report);
    NewCheckForUpdateProgress->Follow(report);
}

void ParallelBundleUpdateService::OnCheckForUpdateStart()
{
    NewCheckForUpdateProgress->SetState(ProgressState::Queued);
}

void ParallelBundleUpdateService::OnCheckForUpdateFailure()
{
    // A check that whole content has completed stays complete, however its request ends.
    if (!IsCheckForUpdateComplete())
        NewCheckForUpdateProgress->SetState(ProgressState::Error);
}

void ParallelBundleUpdateService::OnCheckForUpdateComplete()
{
    NewCheckForUpdateProgress->SetState(ProgressState::Complete);
}

// Runs from the completion listener, and directly from the error path when the content on the
// device is enough. The check is marked complete and its retry detached before the handler is
// told.
void ParallelBundleUpdateService::OnCheckForUpdateProgressComplete()
{
    MarkCheckForUpdateComplete();
    DetachConnectionDroppedEventForCheckForUpdate();
    // Called for its effect on the updater's flags and name list, so they are fresh when the
    // handler's hook runs; the answer is not used.
    if (nbus)
        IsContentWhole();
    Post(&Handler::OnCheckForUpdateComplete, "CheckForUpdate Progress Complete");
    if (!UseNewBundleUpdateService)
        EnterOnceInitialContentIsThere();
}

/// Queue mode: the game is entered at once when the initial files are there, else once they have been downloaded.
void ParallelBundleUpdateService::EnterOnceInitialContentIsThere()
{
    if (!IsQueuedContentWhole()) {
        // Set after the search, so that events raised by the search itself are not reported, and
        // before the download is activated, so that its start is not missed.
        _isInitialDownloadActive = true;
        return ActivateInitialDownload();
    }
    // No stream has been activated on this path. Listening still lets a returning connection start
    // them through AutoResumeDownload.
    ListenForResume();
    Post(&Handler::OnEnterGame, "OnEnter Game 0");
}

/// Queue mode: is every initial file on the device, in the version of the package list, and nothing else outdated?
bool ParallelBundleUpdateService::IsQueuedContentWhole()
{
    Queue->SearchBundleFilesForInitialDownload();
    // The states read below must reflect the search that has just ended, so both progresses are
    // recalculated now and not at their next update.
    InitialBundleDownloadProgress->ForceUpdateProgress();
    InitialDownloadDownloadProgress->ForceUpdateProgress();
    // The joint progress decides: with all initial files present but one outdated file left, it is
    // not Complete and the answer is false.
    return InitialBundleDownloadProgress->State() != ProgressState::Error &&
           InitialDownloadDownloadProgress->State() == ProgressState::Complete;
}

/// With whole content the game may still start; either way the handler hears of the failure, and the check runs
/// again when the connection comes back.
void ParallelBundleUpdateService::OnCheckForUpdateProgressError()
{
    LogCallbackHandler.Raise("CheckForUpdate Progress Error");
    Log::Error("!!!!!!!!!!!!!!!!!!!!!!!Check for Update failure!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    if (!UseNewBundleUpdateService) {
        // Inside the stage's own error the change reaches no listener, so the completion's steps run here.
        if (IsQueuedContentWhole()) {
            NewCheckForUpdateProgress->SetState(ProgressState::Complete);
            OnCheckForUpdateProgressComplete();
        }
        // Has to come after the completion's steps, because they detach this very hook.
        AttachConnectionDroppedEventForCheckForUpdate();
        return Post(&Handler::OnCheckForUpdateFailure);
    }
    // Whole content completes the check all the same. Inside the stage's own error the change reaches no listener, so
    // the completion's steps run here.
    if (nbus && IsContentWhole()) {
        NewCheckForUpdateProgress->SetState(ProgressState::Complete);
        OnCheckForUpdateProgressComplete();
    }
    // As after every failed check; once the check has completed, the retry that the connection's return brings is
    // refused.
    AttachConnectionDroppedEventForCheckForUpdate();
    Post(&Handler::OnCheckForUpdateFailure);
}

/// The newer updater holds its outdated and its initial bundles.
bool ParallelBundleUpdateService::IsContentWhole()
{
    nbus->IsInitialBundleDownloaded = true;
    nbus->OutdatedInitialBundleInfoNameList.clear();
    nbus->CheckOutdatedBundles();
    return nbus->IsOutdatedBundleDownloaded && nbus->IsInitialBundleDownloaded;
}

// Holds the check back until the connection has been tested once. If it has not, the method
// subscribes itself to the end of the test and comes through here again.
void ParallelBundleUpdateService::TryCheckForUpdate()
{
    if (HttpRequest::IsInternetConnectionTested()) {
        _connectionTestedHook.Reset();
        MainThreadPost::Later(Weak(this, &ParallelBundleUpdateService::TryCheckForUpdateImpl));
        return;
    }
    // Several calls before the test ends share one subscription, and so lead to one check.
    if (!_connectionTestedHook)
        _connectionTestedHook = HttpRequest::OnInternetConnectionTested().Subscribe(
            Weak(this, &ParallelBundleUpdateService::TryCheckForUpdate));
}

// Online, the check runs. Offline, the content on the device decides: whole content enters the
// game without a check, and otherwise the handler hears that it cannot go on.
void ParallelBundleUpdateService::TryCheckForUpdateImpl()
{
    const bool isOnline = HttpRequest::IsInternetConnectionAvailable();
    LogCallbackHandler.Raise(fmt::format("TryCheckForUpdateImpl (InternetAvailable: {}:{})", isOnline,
                                         EnumName(HttpRequest::VantorInternetReachability())));
    // Without nbus there is no content to judge yet, so the check is run even offline;
    // CheckForUpdate then fails it if the device has no connection at all.
    if (isOnline || (UseNewBundleUpdateService && !nbus))
        return CheckForUpdate();
    if (!UseNewBundleUpdateService) {
        if (!IsQueuedContentWhole()) {
            AttachConnectionDroppedEventForCheckForUpdate();
            return Post(&Handler::OnNotEnoughContentToProceedAndNoInternetConnection,
                        "Not Enough Content and No internet Error");
        }
        // NewCheckForUpdateProgress is not touched on this path, so the handler is posted
        // OnEnterGame without OnCheckForUpdateStart or OnCheckForUpdateComplete from the stage's
        // listeners.
        MarkCheckForUpdateComplete();
        return EnterGame();
    }
    LogCallbackHandler.Raise("use nbus");
    if (!IsContentWhole()) {
        // A connection may have come meanwhile, and the check then runs rather than waiting for ever; without one the
        // check fails, and its retry asks again.
        if (HttpRequest::IsInternetConnectionAvailable())
            return CheckForUpdate();
        return FailCheckForUpdate();
    }
    MarkCheckForUpdateComplete();
    EnterGame();
}

void ParallelBundleUpdateService::EnterGame()
{
    // A retry left attached would run the check again, while the game is already entered, as soon
    // as the connection came back.
    DetachConnectionDroppedEventForCheckForUpdate();
    Post(&Handler::OnEnterGame, "OnEnter Game");
}

void ParallelBundleUpdateService::CheckForUpdate()
{
    // Stops just the case in which the device reports no connection. Any other kind goes on to the
    // base check, whose reports then drive the stage.
    if (HttpRequest::VantorInternetReachability() == AdapterConnectivity::NotReachable)
        return FailCheckForUpdate();
    BundleUpdateService::CheckForUpdate();
}

/// Without a connection the handler hears at once, without the check's stage.
void ParallelBundleUpdateService::FailCheckForUpdate()
{
    const auto handler = LaunchingHandler();
    if (!handler)
        return;
    // On the main thread the hook runs before this returns, and so ahead of hooks that Post still
    // has waiting.
    if (MainThread::IsCurrent())
        return handler->OnCheckForUpdateFailure();
    Post(&Handler::OnCheckForUpdateFailure);
}

void ParallelBundleUpdateService::AsyncCheckForUpdate()
{
    MainThreadPost::Later(Weak(this, &ParallelBundleUpdateService::CheckForUpdate));
}

// The newer updater's flags are refreshed on the main thread, while the queue's file search goes
// to the pool. If the newer updater is in use but does not exist yet, nothing is done.
void ParallelBundleUpdateService::AsyncCheckInitialBundle()
{
    MainThreadPost::Later(Weak(this, [this] {
        if (nbus)
            IsContentWhole();
        else if (!UseNewBundleUpdateService)
            OnMainChannel([self = Self(this)] { self->Queue->SearchBundleFilesForInitialDownload(); });
    }));
}

/// What the last test found may be old: without a connection, the device is asked again at once.
bool ParallelBundleUpdateService::IsConnectedAfterFreshTest()
{
    if (!HttpRequest::IsInternetConnectionAvailable())
        NetworkStatus::NetworkReachability = static_cast<AdapterConnectivity>(Device::Reachability());
    return HttpRequest::IsInternetConnectionAvailable();
}

/// The check runs again when the connection is next found.
bool ParallelBundleUpdateService::RetryCheckForUpdate()
{
    if (!IsConnectedAfterFreshTest())
        return false;
    MainThreadPost::Later(Weak(this, [this] {
        // Attached first, so that the call below finds the hook in place. If the connection has
        // gone again by now, the hook stays and waits for the next one.
        AttachConnectionDroppedEventForCheckForUpdate();
        if (HttpRequest::IsInternetConnectionAvailable())
            HttpRequest::ExecuteOnInternetConnectionAvailable();
    }));
    return true;
}

void ParallelBundleUpdateService::AttachConnectionDroppedEventForCheckForUpdate()
{
    const std::lock_guard lock(_checkRetryMutex);
    // One subscription at a time: several failures in a row still give a single retry.
    if (_checkRetryHook)
        return;
    _checkRetryHook = HttpRequest::OnInternetConnectionAvailable().Subscribe(
        Weak(this, &ParallelBundleUpdateService::TryCheckForUpdateWhenInternetIsUpAgain));
}

void ParallelBundleUpdateService::DetachConnectionDroppedEventForCheckForUpdate()
{
    const std::lock_guard lock(_checkRetryMutex);
    _checkRetryHook.Reset();
}

void ParallelBundleUpdateService::TryCheckForUpdateWhenInternetIsUpAgain()
{
    // The hook serves once. It must be let go before the new try, because while it is held a
    // further failure could not attach another.
    DetachConnectionDroppedEventForCheckForUpdate();
    TryCheckForUpdate();
}

// True means that there is a connection. Before the check for update is complete it is returned
// although no stream has been activated.
bool ParallelBundleUpdateService::ResumeDownload()
{
    Log::Info("Resume Download!!!!");
    if (!IsConnectedAfterFreshTest())
        return false;
    if (IsCheckForUpdateComplete())
        ActivateDownloadStreams();
    return true;
}

void ParallelBundleUpdateService::EnableAutoResumeOnError()
{
    // Resumes on the change from off to on alone. The setting starts as on, so a call without an
    // earlier DisableAutoResumeOnError does nothing.
    if (!_isAutoResumeOnError.exchange(true))
        ResumeDownload();
}

}

namespace Vessa::WebService {

// Main names a channel of the thread pool here, not the main thread; work that needs the main
// thread goes through MainThreadPost.
void ParallelBundleUpdateService::OnMainChannel(std::function<void()> work)
{
    ParallelBundleUpdateServiceThreadManager::StartThread(
        ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel::Main, std::move(work));
}

Ptr<BundleDownloadRequest> ParallelBundleUpdateService::RequestBundle(const Tags& tags)
{
    return RequestManager->GetOrCreate(tags);
}

std::vector<Ptr<BundleDownloadRequest>> ParallelBundleUpdateService::FindRequestsByBundleTags(const Tags& tags) const
{
    return RequestManager->FindByBundleTags(tags);
}

// Asking for the progress creates the request if the tags have none yet, but does not call
// Download on it.
Ptr<BundleDownloadProgress> ParallelBundleUpdateService::GetBundleDownloadProgress(const Tags& tags)
{
    return RequestBundle(tags)->GetProgress();
}

// The request is made on the calling thread, so it can be found as soon as this returns. The work
// on the pool holds the service and the request until it is done.
void ParallelBundleUpdateService::DownloadBundleWithOrder(int order, const Tags& tags)
{
    const auto request = RequestBundle(tags);
    OnMainChannel([self = Self(this), request, order] {
        // Before the streams are activated, so that they find the request's files when they look
        // for work.
        request->Download(order);
        self->ActivateDownloadStreams();
    });
}

// The order counts: the search determines the files, activating the types allows them to be handed
// out, and then the streams look for work.
void ParallelBundleUpdateService::ActivateInitialDownload()
{
    OnMainChannel([self = Self(this)] {
        self->Queue->SearchBundleFilesForInitialDownload();
        self->ActivateInitialBundles();
        self->ActivateDownloadStreams();
    });
}

void ParallelBundleUpdateService::ActivateBackgroundDownload()
{
    OnMainChannel([self = Self(this)] {
        // Set on the pool, so IsBackgroundDownloading may still be false just after the call
        // returns.
        self->_isBackgroundDownloading = true;
        self->Queue->SearchBundleFilesForBackgroundDownload();
        self->ActivateAllBundles();
        self->ActivateDownloadStreams();
    });
}

/// The first time starts the streams; later times put the failed files back in the queue.
void ParallelBundleUpdateService::ActivateDownloadStreams()
{
    if (UseNewBundleUpdateService)
        return;
    OnMainChannel([self = Self(this)] {
        // The resume hook has no lock of its own, so it is set and reset on the main thread.
        MainThreadPost::Later([self] { self->ListenForResume(); });
        // The exchange lets one caller see false, so the streams are activated once even if two
        // calls arrive together.
        if (!self->_isStarted.exchange(true)) {
            self->PrimaryDownloadStream->Activate();
            self->SecondaryDownloadStream->Activate();
            return;
        }
        // The failed files must be Queued again before the streams are told to proceed, or they
        // would be passed over.
        self->Queue->ReplaceBundleFileDownloadState(ProgressState::Error, ProgressState::Queued, false);
        self->PrimaryDownloadStream->ProceedNextDownload();
        self->SecondaryDownloadStream->ProceedNextDownload();
    });
}

/// Main thread: once the connection is back, the failed files are tried again.
void ParallelBundleUpdateService::ListenForResume()
{
    if (!_resumeHook)
        _resumeHook = HttpRequest::OnInternetConnectionAvailable().Subscribe(
            Weak(this, &ParallelBundleUpdateService::AutoResumeDownload));
}

void ParallelBundleUpdateService::AutoResumeDownload()
{
    // Both conditions are read when the connection comes back, so DisableAutoResumeOnError works
    // without giving up the subscription. If the streams have never been started, this starts
    // them.
    if (_isAutoResumeOnError && IsCheckForUpdateComplete())
        ActivateDownloadStreams();
}

void ParallelBundleUpdateService::DeactivateDownloadStreams()
{
    Log::Info("Deactivate Download Streams!!!");
    // The hook is let go on the main thread, a little later than the streams below, which are
    // deactivated before this returns.
    MainThreadPost::Later([self = Self(this)] { self->_resumeHook.Reset(); });
    PrimaryDownloadStream->Deactivate();
    SecondaryDownloadStream->Deactivate();
}

void ParallelBundleUpdateService::ResetStatus()
{
    // Removes the saved queue, so that the next set-up does not load it again. An empty path means
    // that there is no file to remove.
    if (const std::string path = Queue->GetQueuePath(); !path.empty() && File::Exists(path))
        File::Delete(path);
    BundleUpdateService::ResetStatus();
}

// Goes from users to what they use: the streams stop and the hooks are let go, then the streams
// and the queue are disposed of, and the base class comes last.
void ParallelBundleUpdateService::Dispose()
{
    DeactivateDownloadStreams();
    DetachConnectionDroppedEventForCheckForUpdate();
    _connectionTestedHook.Reset();
    PrimaryDownloadStream->Dispose();
    SecondaryDownloadStream->Dispose();
    Queue->Dispose();
    BundleUpdateService::Dispose();
}

void ParallelBundleUpdateService::Shutdown()
{
    LogCallbackHandler.Raise("PBUS should shut down!!!");
    DetachConnectionDroppedEventForCheckForUpdate();
    _connectionTestedHook.Reset();
    // The streams are stopped before the threads they work with are shut down. They are called
    // directly, without the post to the main thread that DeactivateDownloadStreams makes.
    PrimaryDownloadStream->Deactivate();
    SecondaryDownloadStream->Deactivate();
    ParallelBundleUpdateServiceThreadManager::Shutdown();
    BundleUpdateService::Shutdown();
}

}

namespace Vessa::WebService {

Ptr<ParallelBundleUpdateService> IParallelBundleUpdateServiceLaunchingHandlerExtensions::ApplySettings(
    const Ptr<IParallelBundleUpdateServiceLaunchingHandler>& launchingHandler, const std::string& updateServiceDmName,
    const CheckForUpdateSettings& settings, const std::string& bundleName, bool autoSetup)
{
    const auto service = BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(updateServiceDmName, settings,
                                                                                       bundleName, autoSetup);
    // If the service already existed, this handler takes the place of its former one, and hooks
    // still waiting for that one are dropped.
    service->SetLaunchingHandler(launchingHandler);
    return service;
}

Ptr<ParallelBundleUpdateService> IParallelBundleUpdateServiceLaunchingHandlerExtensions::ApplySettings(
    const Ptr<IParallelBundleUpdateServiceLaunchingHandler>& launchingHandler,
    const Ptr<GeneralBundleUpdateServiceWebService>& updateServiceWS, const CheckForUpdateSettings& settings,
    const std::string& bundleName, bool autoSetup)
{
    const auto service =
        BundleUpdateService::GetOrCreate<ParallelBundleUpdateService>(updateServiceWS, settings, bundleName, autoSetup);
    service->SetLaunchingHandler(launchingHandler);
    return service;
}

BundleUpdateService::Files ParallelBundleUpdateService::GetAllBundleFilesByType(const std::string& type)
{
    return Package()->GetBundlesByType(type, false);
}

// Covers a fixed set, chosen at the time of the call; files that start later are not added here.
Ptr<BundleDownloadProgress> ParallelBundleUpdateService::GetBundleDownloadProgressSnapshot()
{
    const auto snapshot = New<BundleDownloadProgress>(FileProgresses, true);
    const auto history = History();
    for (const auto& file : GetAllBundleFiles()) {
        const auto state = FileProgresses->GetOrCreate(*file, history)->State();
        // Of four files that are Idle, Queued, Error and Complete, the Queued and the Error one
        // are added: a failed file still counts as unfinished.
        if (state != ProgressState::Complete && state != ProgressState::Idle)
            snapshot->Add(*file, history);
    }
    // The set is closed before state changes are tracked, so that the progress is not judged on
    // part of its files.
    snapshot->BundleFilesAddingComplete();
    snapshot->StartTrackStateChange();
    return snapshot;
}

}

namespace Vessa::WebService {

// The queue holds the activated types. Both the initial and the background download set them
// before activating the streams, which otherwise would be handed no files of those types.
void ParallelBundleUpdateService::ActivateBundleTypes(const std::vector<std::string>& bundleTypes)
{
    Queue->ActivateBundleTypes(bundleTypes);
}

bool ParallelBundleUpdateService::IsBundleTypeActivated(const std::string& bundleType) const
{
    return Queue->IsBundleTypeActivated(bundleType);
}

std::vector<std::string> ParallelBundleUpdateService::ActivatedBundleTypes() const
{
    return Queue->ActivatedBundleTypes();
}

}
