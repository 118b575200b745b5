#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/Ptr.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class ThreadPool;
class WorkGroup;
class WorkItem;

/// Exercises the game's own HTTP client and file downloader, and the cancelling, waiting and shutting down of named
/// thread pools. The addresses are the test files' paths on the back end, which plays every host that they are on and
/// serves them with byte ranges and keep-alive.
class HttpTester : public DevTester {
public:
    HttpTester();
    ~HttpTester() override;

    /// The path that answers the caller's address as plain text: the service's own root is the back end's.
    std::string GlobalIpPath = "/ip";
    /// A picture, fetched in one go.
    std::string PicturePath = "/fractals/fractals/08/Fireworks.jpg";
    /// The folder of the test bundles and the files of the throughput tests; the first is the single test file.
    std::string BundleFolder = "/qoxa/bundles/2.63/05a4d1b0/";
    std::vector<std::string> BundleFiles = TestBundles();
    /// A file on a server that drops the connection part of the way through every answer.
    std::string ContinuationPath = "/Download/qoxa/bundles/2.99/e26a7604/animation-1.bun";

    /// "animation-1.bun" to "animation-8.bun", then "boutique-assetbundles-1-ggl.bun" to "...-6-ggl.bun".
    static std::vector<std::string> TestBundles();
    /// Relative to the data folder; made, with the reserved address ranges, when it has no table yet.
    std::string CountryDatabase = "LocalData/SecureDocuments/geocountry.db";

    void TestTaskWaitSystem();
    void TestOne();
    void GetGlobalIP();
    void ToggleNetworkStatus() {}
    void TestHttpFileRequest();
    void DLWithContinuation();
    void DLUsingCoroutine();
    void TestHttpPipeline();
    void TestOldHttp();
    void TestPipelineDownloader();
    void TestPipelineDownloader_Sync();
    void STPQueue();
    void STPAbort();
    void STPToggle();
    void STPJobs();
    void TestEnqueuePerformance();
    void STPQueue_Download();
    void STPQueue_Alt();

    bool HasSecondPool() const { return _stp2 != nullptr; }

    /// What the tests' work items share with the component, which they may outlive.
    struct Shared;

protected:
    std::optional<Routine> RoutineOf(const std::string& command) override;
    void OnDestroy() override;

private:
    ThreadPool& STP();
    ThreadPool& STP2();
    std::string Address(const std::string& path) const;
    std::string BundleAddress(std::size_t index) const;
    void QueueInGroup(int count, bool download);

    Routine DLCoroutine();
    Routine DLCoroutine_Performance();

    std::shared_ptr<Shared> _shared;
    std::shared_ptr<ThreadPool> _stp;
    std::shared_ptr<ThreadPool> _stp2;
    std::vector<Ptr<WorkItem>> _work;
    std::shared_ptr<WorkGroup> _workgroup;
    std::atomic<bool> _aborting = false;
};
