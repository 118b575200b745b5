/*
 * Exercises the game's bundle downloads from buttons or a script: single tags, ranges of levels,
 * overlapping on-demand requests, queue handling, lookups and timings. The work lies in Shared,
 * which queued steps own jointly, so they can run after the component has gone. Resolve has to
 * fill in the two services first; until then Service and Library throw. The auto tests build lists
 * of steps, and Queue sends them to the tester's pool or to the main thread's dispatcher. The
 * script's wait routines then poll until the effects show.
 */
#include "devtools/testers/bundles/BundleDownloaderTester.h"

#include "app/AppDelegate.h"
#include "bundles/QoxaBundleUpdateService.h"
#include "bundles/progress/BundleDownloadProgress.h"
#include "bundles/update/BundleFileExtractionManager.h"
#include "bundles/update/BundleFileQueue.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/ParallelBundleUpdateService.h"
#include "bundles/update/ParallelBundleUpdateServiceThreadManager.h"
#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "devtools/testers/bundles/NewBundleUpdateServicePrototyper.h"
#include "engine/scene/Scene.h"
#include "features/contests/ContestService.h"
#include "foundation/common/PriorityQueue.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "net/HttpRequest.h"
#include "net/ServerSettings.h"
#include "runtime/Log.h"
#include "runtime/formats/Uri.h"
#include "runtime/reflection/Describe.h"
#include "runtime/threading/ThreadPool.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Stopwatch.h"

#include <arpa/inet.h>
#include <execinfo.h>
#include <netdb.h>

using Korrin::Services::QoxaBundleUpdateService;
using Vessa::WebService::BundleFileQueue;
using Vessa::WebService::IStateAndProgress;
using Vessa::WebService::ParallelBundleUpdateService;
using Channel = Vessa::WebService::ParallelBundleUpdateServiceThreadManager::ThreadPoolChannel;

namespace {
/// The calls that led here, innermost first, one a line: which thread and whose call raised an event.
std::string CurrentStack()
{
    // Callers beyond 64 frames are cut off.
    std::array<void*, 64> frames{};
    const int depth = ::backtrace(frames.data(), static_cast<int>(frames.size()));
    // The names come as one allocated block holding both the pointers and the text, so a single
    // free releases everything. On failure it is null, and the loop's test then leaves the text
    // empty.
    const std::unique_ptr<char*, decltype(&std::free)> names(::backtrace_symbols(frames.data(), depth), &std::free);
    std::string text;
    for (int frame = 0; names && frame < depth; ++frame)
        text += fmt::format("\n{}", names.get()[frame]);
    return text;
}
}

/// What the tester's work shares with the pool and the observer threads, which may outlive the component.
struct BundleDownloaderTester::Shared {
    explicit Shared(std::shared_ptr<TesterFindings> findings) : Findings(std::move(findings)) {}

    const std::shared_ptr<TesterFindings> Findings;
    // Both services stay empty until Resolve runs, and each later Resolve replaces them.
    Ptr<QoxaBundleUpdateService> Bus;
    Ptr<ParallelBundleUpdateService> Parallel;
    // The first level of the next on-demand request. It is atomic because steps may take their
    // start from pool threads.
    std::atomic<int> Offset = 5;
    // Counts the requests handed to the library, whether they later succeed or fail.
    std::atomic<int> Requests = 0;
    /// Set by whoever starts an observer, cleared by the observer as it ends.
    std::atomic<bool> ObserverThreadStarted = false;
    // Guards the list of threads; the observers themselves don't take it, so joining them cannot
    // wait on this lock.
    std::mutex ObserversMutex;
    std::vector<std::jthread> Observers;

    // Throws instead of giving null, so the steps can use the result without a check of their own.
    QoxaBundleUpdateService& Service() const
    {
        if (!Bus)
            throw StateError("No game controller with a bundle service: use \"Set Game Controller\" first");
        return *Bus;
    }
    ParallelBundleUpdateService& Library() const
    {
        if (!Parallel)
            throw StateError("The game's bundle service has no library service yet");
        return *Parallel;
    }

    void StartBackgroundDownload() const { Service().StartBackgroundDownload(); }

    /// Asks for the tags in one request and logs its start, error and completion, on whatever thread raises them.
    void Download(const std::vector<std::string>& tags, const std::string& errorLine, const std::string& completeLine,
                  const std::string& startLine = {}, bool withStack = false)
    {
        ParallelBundleUpdateService& library = Library();
        library.DownloadBundle(tags);
        // Reached once the library has accepted the call; a request that throws is not counted.
        ++Requests;
        const auto progress = library.GetBundleDownloadProgress(tags);
        // An empty start line adds no handler. The handlers hold copies of their texts, since they
        // run after this call has returned.
        if (!startLine.empty())
            progress->OnStart.Add([startLine](IStateAndProgress&) { Log::Error("{}", startLine); });
        progress->OnError.Add([errorLine](IStateAndProgress&) { Log::Error("{}", errorLine); });
        progress->OnComplete.Add([completeLine, withStack](IStateAndProgress&) {
            Log::Error("{}", completeLine);
            if (withStack)
                Log::Info("Stack:{}", CurrentStack());
        });
    }

    /// One request a level, but for the levels already there.
    void DownloadLevels(int first, int last, const std::string& kind)
    {
        int requested = 0, present = 0;
        for (int level = first; level <= last; ++level) {
            const std::string tag = fmt::format("level-{}", level);
            // A level already there is counted but not requested, so a second run over the same
            // range asks just for what is still lacking.
            if (Service().IsBundleExist(tag)) {
                Log::Error("Bundle already downloaded!!!");
                ++present;
                continue;
            }
            Download({tag}, fmt::format("Download {} Level Tag Error:{}", kind, tag),
                     fmt::format("Download {} Level Tag Complete:{}", kind, tag));
            ++requested;
        }
        // Both ends belong to the range: 43 to 54 makes 12 levels and 6 to 22 makes 17. Requests
        // and levels already there must add up to that number. An exception on the way leaves the
        // method before this report.
        Findings->Found(
            fmt::format("{} level tags {} to {}: {} requests, {} already there", kind, first, last, requested, present),
            requested + present != last - first + 1);
    }

    void OnDemand()
    {
        StartBackgroundDownload();
        // Takes the old value and moves on by one in a single step, so two threads cannot get the
        // same start. The first call takes 5 and asks for level-5 to level-19 in one request; the
        // next takes 6 and asks for level-6 to level-20, so neighbouring requests share 14 levels.
        const int start = Offset.fetch_add(1);
        std::vector<std::string> tags;
        for (int level = start; level < start + 15; ++level)
            tags.push_back(fmt::format("level-{}", level));
        Download(tags, fmt::format("Download Demand Tag Error:{}", start),
                 fmt::format("Download Demand Tag Complete:{}", start));
    }

    void OneTag(const std::vector<std::string>& tags)
    {
        StartBackgroundDownload();
        Download(tags, "Download Tag Error:Download One", "Download Tag Complete:Download One",
                 "Download Tag Starting:Download One", true);
    }

    // The caller passes the owning pointer along, because the thread needs a weak one and a plain
    // reference cannot provide it.
    void StartObserver(const std::shared_ptr<Shared>& self)
    {
        // One test-and-set: two callers at once start one observer between them.
        if (ObserverThreadStarted.exchange(true)) {
            Log::Info("Observer thread alread started!!");
            return;
        }
        const std::lock_guard lock(ObserversMutex);
        // Drops handles that no longer stand for a thread. A thread that has ended but was not
        // joined is still joinable, so it stays in the list until JoinObservers.
        std::erase_if(Observers, [](const std::jthread& thread) { return !thread.joinable(); });
        // The weak pointer keeps a running observer from holding on to the object that owns its
        // own thread handle.
        Observers.emplace_back([weak = std::weak_ptr(self)] {
            CurrentThread::TrySetName("Observer");
            if (const auto shared = weak.lock())
                shared->ObserverThreadStarted = false;
            Log::Error("Observer thread out!!!");
        });
    }

    void JoinObservers()
    {
        std::vector<std::jthread> observers;
        {
            const std::lock_guard lock(ObserversMutex);
            // The list is taken out under the lock and joined after its release, so StartObserver
            // is not held up meanwhile.
            observers.swap(Observers);
        }
        for (std::jthread& observer : observers)
            if (observer.joinable())
                observer.join();
    }
};

BundleDownloaderTester::BundleDownloaderTester()
    : DevTester("BundleDownloaderTester"), _shared(std::make_shared<Shared>(SharedFindings()))
{
}

BundleDownloaderTester::~BundleDownloaderTester() = default;

void BundleDownloaderTester::OnFirstFrame()
{
    _stp = NewTesterPool("BundleDownloaderTester");
    // Hosts set in the scene take precedence over the server settings.
    if (DnsHosts.empty()) {
        const auto settings = Vessa::Net::ServerSettings::Current();
        // The servers are named by their authority, the host and its port.
        for (const std::string& url : {settings.BundleUpdateHost, settings.ApiHost, settings.ContestHost})
            if (const auto address = Uri::TryParse("http://" + url))
                DnsHosts.push_back(address->Host());
    }
    // The pool and the host list are ready before the base class does its own first-frame work.
    DevTester::OnFirstFrame();
}

void BundleDownloaderTester::OnDestroy()
{
    // The pool goes first, because its steps can start observers; joining first could miss one
    // started afterwards.
    ShutDownTesterPool(_stp);
    _shared->JoinObservers();
}

int BundleDownloaderTester::Offset() const
{
    return _shared->Offset;
}

bool BundleDownloaderTester::ObserverThreadStarted() const
{
    return _shared->ObserverThreadStarted;
}

int BundleDownloaderTester::Requests() const
{
    return _shared->Requests;
}

void BundleDownloaderTester::Resolve(Shared& shared, const Handle<GameController>& controller)
{
    // Stops here when there is no game, so code after a Resolve may use the controller.
    if (!controller)
        throw StateError("The game is not running");
    shared.Bus = controller->QoxaBundleUpdateService;
    // A controller without a bundle service empties both pointers, and the next use of either
    // throws its own message.
    shared.Parallel = shared.Bus ? shared.Bus->BundleUpdaterService() : nullptr;
}

void BundleDownloaderTester::SetupGameController()
{
    global_gc = GameController::Instance();
    Resolve(*_shared, global_gc);
    // The observer is started before the service is first used, so it runs even when the call
    // below throws for want of one.
    _shared->StartObserver(_shared);
    _shared->StartBackgroundDownload();
}

void BundleDownloaderTester::DownloadTest()
{
    // No game ends this test quietly, whereas the steps that hand a missing controller to Resolve
    // throw.
    const auto controller = GameController::Instance();
    if (!controller)
        return;
    Log::Info("Found the game controller");
    Resolve(*_shared, controller);
    _shared->StartBackgroundDownload();
    const int level = _shared->Service().CurrentBundleLevel();
    Found(fmt::format("Current bundle level:{}", level));
    Found(_shared->Service().IsBundleExist("level-43") ? "Found level bundle" : "Level bundle not found");
}

void BundleDownloaderTester::DownloadHighLevelTags()
{
    // Works with the services of an earlier Resolve, as do the low-level, background, on-demand
    // and extraction steps. After the game has been restarted, one of the resolving steps has to
    // run again first.
    _shared->DownloadLevels(43, 54, "High");
}

void BundleDownloaderTester::DownloadLowLevelTags()
{
    _shared->DownloadLevels(6, 22, "Low");
}

void BundleDownloaderTester::DoStartBackgroundDownload()
{
    _shared->StartBackgroundDownload();
    Log::Info("Bus activate!!!");
    _shared->Library().ActivateBackgroundDownload();
}

void BundleDownloaderTester::DoOnDemandProcedure()
{
    _shared->OnDemand();
}

void BundleDownloaderTester::TriggerExtract()
{
    _shared->StartBackgroundDownload();
    _shared->Library().ExtractionManager->TriggerExtractNextBundleFile();
}

void BundleDownloaderTester::CheckQueues()
{
    using Manager = Vessa::WebService::ParallelBundleUpdateServiceThreadManager;
    // The worker pools are reached through static calls, so the numbers can be read without a
    // running game.
    for (const Channel channel : EnumMembers<Channel>())
        Found(fmt::format("{}:{}", EnumName(channel), Manager::GetWorkerPool(channel).QueuedItems()));
}

void BundleDownloaderTester::DoOneLevel()
{
    Resolve(*_shared, GameController::Instance());
    // OneTag starts the background download itself before asking for the tag.
    _shared->OneTag({"level-8"});
    _shared->StartBackgroundDownload();
}

void BundleDownloaderTester::DequeueOneLevel()
{
    Resolve(*_shared, GameController::Instance());
    BundleFileQueue& queue = *_shared->Library().Queue;
    Found(fmt::format("Queued files count:{}", queue.GetQueuedBundleFiles().size()));
    const std::vector<BundleFileQueue::BundleTypes> types{
        BundleFileQueue::BundleTypes::Common, BundleFileQueue::BundleTypes::Initial,
        BundleFileQueue::BundleTypes::Level, BundleFileQueue::BundleTypes::Outdated,
        BundleFileQueue::BundleTypes::Special};
    int removed = 0;
    // In spite of the method's name, this goes on until no file of the five types is left. Nothing
    // is fetched here: each file is taken out of the queue and marked complete, and counted for
    // the report.
    while (const auto file = queue.GetNextBundleFile(types, Vessa::WebService::ProgressState::Downloading)) {
        queue.DequeueBundleFile(file->Name, true, Vessa::WebService::ProgressState::Complete);
        ++removed;
    }
    Found(fmt::format("Done:{}", removed));
}

void BundleDownloaderTester::StartObserverThread()
{
    _shared->StartObserver(_shared);
}

void BundleDownloaderTester::DoPriorityQueueTest()
{
    Vessa::PriorityQueue<std::string, AscendingComparer<int>> queue;
    // Three items for each priority, put in out of order, so that both the sorting and the
    // handling of equals are tested.
    for (const auto& [item, priority] : std::vector<std::pair<std::string, int>>{{"A-0", 0},
                                                                                 {"A-1", 1},
                                                                                 {"A-2", 2},
                                                                                 {"C-2", 2},
                                                                                 {"B-0", 0},
                                                                                 {"B-1", 1},
                                                                                 {"B-2", 2},
                                                                                 {"C-0", 0},
                                                                                 {"C-1", 1}})
        queue.Enqueue(item, priority);
    std::string order;
    while (queue.Count() > 0) {
        const std::string item = queue.Dequeue();
        Log::Info("Dequeue:{}", item);
        order += (order.empty() ? "" : ", ") + item;
    }
    // Lower numbers come first, and equal ones leave in the order they came in. That is why C-2
    // stands before B-2: it was put in earlier.
    const bool expected = order == "A-0, B-0, C-0, A-1, B-1, C-1, A-2, C-2, B-2";
    Found("Dequeue order: " + order, !expected);
}

void BundleDownloaderTester::Queue(std::vector<Step> steps)
{
    global_gc = GameController::Instance();
    // Resolving before anything is queued makes a missing game throw here, at the caller, and not
    // inside a step later.
    Resolve(*_shared, global_gc);
    _shared->StartBackgroundDownload();
    for (Step& step : steps) {
        if (ThreadedCall) {
            // The step is moved into the task together with a share in the state, so neither the
            // list nor the component has to outlive this call.
            _stp->Queue([shared = _shared, step = std::move(step)] { step(*shared); });
        } else {
            const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance();
            // Can happen just without ThreadedCall; steps sent to the pool need no dispatcher.
            if (!dispatcher)
                throw StateError("The main thread's dispatcher is not running in this scene");
            dispatcher->EnqueueOnMainThread([shared = _shared, step = std::move(step)] { step(*shared); });
        }
    }
}

void BundleDownloaderTester::DoAutoTest()
{
    // Copied now, because the steps run later, when the field may have changed or the component
    // may have gone.
    const bool threaded = ThreadedCall;
    // The step receives a plain reference, so it carries the owning pointer as well for
    // StartObserver.
    std::vector<Step> steps{[threaded, self = _shared](Shared& shared) {
                                if (threaded)
                                    Log::Info("Starting ObserverThread");
                                shared.StartObserver(self);
                                Log::Info("ObserverThreadStarted");
                            },
                            [threaded](Shared& shared) {
                                if (threaded)
                                    Log::Info("Scheduling LowLevel");
                                shared.DownloadLevels(6, 22, "Low");
                                Log::Info("LowLevelScheduled");
                            },
                            [threaded](Shared& shared) {
                                if (threaded)
                                    Log::Info("Scheduling HighLevel");
                                shared.DownloadLevels(43, 54, "High");
                                Log::Info("HighLevelScheduled");
                            }};
    // Starting from offset 5, the six steps take the starts 5 to 10 and leave 11, which
    // "ExpectOffset 11" can then wait for. The number in the log is the step's, not the level's.
    for (int i = 1; i <= 6; ++i)
        steps.push_back([i](Shared& shared) {
            shared.OnDemand();
            Log::Info("DoDemand {}", i);
        });
    Queue(std::move(steps));
}

void BundleDownloaderTester::DoAutoTest2()
{
    const bool threaded = ThreadedCall;
    std::vector<Step> steps{[threaded, self = _shared](Shared& shared) {
        if (threaded)
            Log::Info("Starting ObserverThread");
        shared.StartObserver(self);
        Log::Info("ObserverThreadStarted");
    }};
    // The same work as in DoAutoTest, but the on-demand requests are queued before the two level
    // ranges, so the ranges meet requests for some of the same low levels.
    for (int i = 1; i <= 6; ++i)
        steps.push_back([i](Shared& shared) {
            shared.OnDemand();
            Log::Info("DoDemand {}", i);
        });
    steps.push_back([](Shared& shared) {
        shared.DownloadLevels(6, 22, "Low");
        Log::Info("LowLevelScheduled");
    });
    steps.push_back([](Shared& shared) {
        shared.DownloadLevels(43, 54, "High");
        Log::Info("HighLevelScheduled");
    });
    Queue(std::move(steps));
}

void BundleDownloaderTester::DoAutoTest3()
{
    std::vector<Step> steps;
    // Ten steps move the offset from 5 to 15; the last of them asks for level-14 to level-28.
    for (int i = 0; i < 10; ++i)
        steps.push_back([](Shared& shared) {
            shared.OnDemand();
            Log::Info("DoDemand 1");
        });
    Queue(std::move(steps));
}

void BundleDownloaderTester::ResetLoadLocation()
{
    // Without the object or its component the present location is left as it is.
    if (const Handle<SceneObject> object = Scene::Find("AppDelegate"))
        if (const auto application = object->GetComponent<AppDelegate>())
            Vessa::Net::HttpRequest::CurrentLoadLocation = application->LoadLocation;
}

void BundleDownloaderTester::DownloadTag()
{
    Resolve(*_shared, GameController::Instance());
    // The services are resolved on the calling thread and the tag is copied now, so a later edit
    // of Tag does not change a request already queued.
    _stp->Queue([shared = _shared, tags = std::vector<std::string>{Tag}] { shared->OneTag(tags); });
}

// The game's own reachability check runs by itself; asking for it changes nothing.
void BundleDownloaderTester::DoCheckInternet()
{
    Log::Info("The connection is checked by the game itself");
}

void BundleDownloaderTester::DoDNSLookup()
{
    for (const std::string& host : DnsHosts)
        DNSLookup(host);
}

void BundleDownloaderTester::DNSLookup(const std::string& host)
{
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    try {
        const std::string address = DNSrawapi(host);
        // The watch is stopped before the text is formatted, so the time covers the lookup alone.
        watch.Stop();
        Found(fmt::format("Lookup:{}:{}", address, watch.ElapsedMilliseconds()));
    } catch (const std::exception& error) {
        // A failed lookup becomes a finding that also names the host, and the caller goes on with
        // the next one. The watch still runs here and gives the time until the failure.
        Found(fmt::format("{}:{}:{}", error.what(), host, watch.ElapsedMilliseconds()));
    }
}

std::string BundleDownloaderTester::DNSrawapi(const std::string& hostName)
{
    addrinfo hints{};
    // Accepts IPv4 and IPv6 alike; the socket type below keeps the resolver from listing an
    // address once for each type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Blocks the calling thread until the resolver answers. On failure there is no list to free,
    // so throwing here leaks nothing.
    if (const int status = getaddrinfo(hostName.c_str(), nullptr, &hints, &found); status != 0)
        throw SocketError("{}", gai_strerror(status));
    std::string text = "unresolved";
    // Just the first address of the list is shown.
    if (found) {
        // The IPv6 length also has room for any IPv4 text and the closing zero.
        char buffer[INET6_ADDRSTRLEN] = {};
        // The two families keep the address at different places in their structures, so the
        // pointer has to follow the family.
        const void* address =
            found->ai_family == AF_INET6
                ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
        // A failed conversion gives null and leaves the text at "unresolved".
        if (inet_ntop(found->ai_family, address, buffer, sizeof buffer))
            text = buffer;
    }
    freeaddrinfo(found);
    return text;
}

void BundleDownloaderTester::CheckLevelBundles()
{
    Resolve(*_shared, GameController::Instance());
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    // Covers levels 1 to 59. The answers are dropped since the time is what counts, and a tag the
    // service doesn't know costs only the first lookup.
    for (int level = 1; level < 60; ++level) {
        const std::string tag = fmt::format("level-{}", level);
        if (_shared->Service().IsTagExist(tag))
            _shared->Library().IsBundleReady({tag});
    }
    watch.Stop();
    Found(fmt::format("Check time:{}:{}", watch.Elapsed().Ticks(), watch.ElapsedMilliseconds()));
}

void BundleDownloaderTester::CheckLevelBundles_Dict()
{
    Resolve(*_shared, GameController::Instance());
    QoxaBundleUpdateService& service = _shared->Service();
    // Reset before the loop, so the count printed at the end starts from this run.
    service.count = 0;
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    // 56 lookups, for levels 4 to 59; making the tag texts is part of the time measured.
    for (int level = 4; level < 60; ++level)
        service.IsBundleExist(fmt::format("level-{}", level));
    watch.Stop();
    Found(
        fmt::format("Check time:{}:{}:{}", watch.Elapsed().Ticks(), watch.ElapsedMilliseconds(), service.count.load()));
}

void BundleDownloaderTester::CheckContest()
{
    const auto controller = GameController::Instance();
    // Throws without a game, which is why the controller can be used below without a test.
    Resolve(*_shared, controller);
    QoxaBundleUpdateService& service = _shared->Service();
    std::vector<std::string> tags;
    for (const auto& contest : controller->ContestService->AllFinishContestList())
        tags.push_back(fmt::format(fmt::runtime(ContestAssetTag), contest->ContestId));
    service.count = 0;
    auto watch = Stopwatch::StartNew(Stopwatch::Source::Real);
    for (const std::string& tag : tags)
        service.IsBundleExist(tag);
    watch.Stop();
    Found(fmt::format("Old Check time:{}:{}:{}", watch.Elapsed().Ticks(), watch.ElapsedMilliseconds(),
                      service.count.load()));
    NewBundleUpdateServicePrototyper* prototyper = NewBundleUpdateServicePrototyper::Instance();
    // The result of the old way has been reported by now, so it is kept even when this throws.
    if (!prototyper)
        throw StateError("No package prototyper in the scene");
    // The same watch and the same tags serve both ways, so the two reports can be compared
    // directly.
    watch.Reset();
    prototyper->Count = 0;
    watch.Start();
    for (const std::string& tag : tags)
        prototyper->CheckTag(tag);
    watch.Stop();
    Found(fmt::format("BP Check time:{}:{}:{}", watch.Elapsed().Ticks(), watch.ElapsedMilliseconds(),
                      prototyper->Count.load()));
}

// The scripted run

std::optional<Routine> BundleDownloaderTester::RoutineOf(const std::string& command)
{
    if (command == "WaitForGame")
        return WaitForGame(Handle<BundleDownloaderTester>(this));
    // The prefix with its space is 13 characters long, so "ExpectOffset 11" gives 11. Text that
    // doesn't start with a number makes the conversion throw.
    if (command.starts_with("ExpectOffset "))
        return WaitForOffset(Handle<BundleDownloaderTester>(this), std::stoi(command.substr(13)));
    return std::nullopt;
}

bool BundleDownloaderTester::RunCommand(const std::string& command)
{
    if (command == "ExpectObserverEnded") {
        // An observer clears its mark before it ends, so the mark can be judged once they have all
        // been joined. This blocks the caller until then.
        _shared->JoinObservers();
        Found(_shared->ObserverThreadStarted ? "an observer is still marked as running"
                                             : "every observer has ended and cleared its mark",
              _shared->ObserverThreadStarted);
        return true;
    }
    if (command == "ThreadedCall") {
        // There is no command to switch back, so the auto tests later in the script use the pool
        // as well.
        ThreadedCall = true;
        return true;
    }
    return false;
}

void BundleDownloaderTester::ExpectOffset(int offset)
{
    const int now = _shared->Offset;
    Found(fmt::format("the next on-demand request starts at level {}", now), now != offset);
}

Routine BundleDownloaderTester::WaitForOffset(Handle<BundleDownloaderTester> self, int offset)
{
    // The steps of the auto tests run later, on the main thread's dispatcher or on the own pool.
    const DateTime deadline = Clock::Now() + TimeSpan::FromSeconds(60);
    // The handle is tested again after every pause, because the component may have been destroyed
    // meanwhile. The wait is for the exact number: an offset that has already passed it uses up
    // the full 60 seconds.
    while (self && self->_shared->Offset != offset && Clock::Now() < deadline)
        co_yield Nothing{};
    if (self)
        self->ExpectOffset(offset);
}

Routine BundleDownloaderTester::WaitForGame(Handle<BundleDownloaderTester> self)
{
    const DateTime deadline = Clock::Now() + TimeSpan::FromSeconds(180);
    // Ends without a finding when the component goes away.
    while (self) {
        const auto controller = GameController::Instance();
        // Waits for the library service too, so that a Resolve after this command finds both
        // services in place.
        if (controller && controller->IsEnteredGame && controller->QoxaBundleUpdateService &&
            controller->QoxaBundleUpdateService->BundleUpdaterService())
            co_return;
        if (Clock::Now() > deadline) {
            self->Found("the game had not entered its main screen after 180 s", true);
            co_return;
        }
        co_yield Nothing{};
    }
}

DESCRIBE(BundleDownloaderTester)
{
    Base<DevTester>();
    FIELDS(ThreadedCall, Tag, count, DnsHosts);
    // The offset and the observer mark live in Shared, so they are shown through getters and not
    // as fields.
    Accessor("offset", &Type::Offset);
    Accessor("ObserverThreadStarted", &Type::ObserverThreadStarted);
    METHODS(SetupGameController, DownloadTest, DownloadHighLevelTags, DownloadLowLevelTags, DoStartBackgroundDownload,
            DoOnDemandProcedure, TriggerExtract, CheckQueues, DoOneLevel, DequeueOneLevel, StartObserverThread,
            DoPriorityQueueTest, DoAutoTest, DoAutoTest2, DoAutoTest3, ResetLoadLocation, DownloadTag, DoCheckInternet,
            DoDNSLookup, CheckLevelBundles, CheckLevelBundles_Dict, CheckContest);
}
