#pragma once

#include "devtools/testers/DevTester.h"

#include <thread>

class GameController;
class ThreadPool;
namespace Korrin::Services {
class QoxaBundleUpdateService;
}
namespace Vessa::WebService {
class ParallelBundleUpdateService;
}

/// Fires level, tag and on-demand downloads at the running game's bundle service, looks into its queues and thread
/// pools, times the readiness checks of its catalogue and tries name resolution. Each command is one of the
/// developer's menu; what it finds goes to the log, and for a run with nobody at the keys to the findings.
class BundleDownloaderTester : public DevTester {
public:
    static constexpr auto ContestBgTag = "contest-bg-{0}";
    static constexpr auto ContestAssetTag = "contest-item-textures-{0}";
    static constexpr auto ContestAssetThumbnailTag = "contest-item-thumbnails-{0}";

    /// Compares in the natural ascending order: the lowest priority leaves a priority queue first.
    template <class T> struct AscendingComparer {
        bool operator()(const T& x, const T& y) const { return x < y; }
    };

    BundleDownloaderTester();
    ~BundleDownloaderTester() override;

    Handle<GameController> global_gc;
    /// The auto tests queue their steps on the tester's own pool when set, else on the main thread's dispatcher.
    bool ThreadedCall = false;
    std::string Tag;
    int count = 0;
    /// The host names of "Do DNS lookup": the bundle-update server, a web host and the content server.
    std::vector<std::string> DnsHosts;

    /// The first level of the next on-demand request.
    int Offset() const;
    bool ObserverThreadStarted() const;

    void SetupGameController();
    void DownloadTest();
    void DownloadHighLevelTags();
    void DownloadLowLevelTags();
    void DoStartBackgroundDownload();
    void DoOnDemandProcedure();
    void TriggerExtract();
    void CheckQueues();
    void DoOneLevel();
    void DequeueOneLevel();
    void StartObserverThread();
    void DoPriorityQueueTest();
    void DoAutoTest();
    void DoAutoTest2();
    void DoAutoTest3();
    void ResetLoadLocation();
    void DownloadTag();
    void DoCheckInternet();
    void DoDNSLookup();
    void CheckLevelBundles();
    void CheckLevelBundles_Dict();
    void CheckContest();

    void DNSLookup(const std::string& host);
    static std::string DNSrawapi(const std::string& hostName);
    /// A download of one file; it does nothing.
    void DownloadTask(const std::string& /*bundleFile*/) {}

    /// For a run with nobody at the keys: how many requests the level-tag commands and the on-demand ones made.
    int Requests() const;
    /// Checks where the on-demand offset stands.
    void ExpectOffset(int offset);

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;
    std::optional<Routine> RoutineOf(const std::string& command) override;
    bool RunCommand(const std::string& command) override;

private:
    struct Shared;
    using Step = std::function<void(Shared&)>;

    /// The game's bundle service and its library's, from the captured controller or the current one.
    static void Resolve(Shared& shared, const Handle<GameController>& controller);
    void Queue(std::vector<Step> steps);
    static Routine WaitForGame(Handle<BundleDownloaderTester> self);
    /// Until the steps that the auto tests queued have moved the offset so far, 60 s at most.
    static Routine WaitForOffset(Handle<BundleDownloaderTester> self, int offset);

    std::shared_ptr<Shared> _shared;
    std::shared_ptr<ThreadPool> _stp;
};
