#pragma once

#include "devtools/testers/DevTester.h"
#include "runtime/OrderedMap.h"
#include "runtime/formats/Json.h"

#include <semaphore>

class NewBundleUpdateService;
class ThreadPool;

/// Exercises the newer bundle updater: unpacking the shipped "*.bun" files, writing its download history from many
/// threads at once, and timing how fast the packing list and the history become lookup tables. Its folders stand
/// for the editor's working directory and lie in the data folder.
class NBUSTester : public DevTester {
public:
    NBUSTester();
    ~NBUSTester() override;

    std::string SecureDocuments = "LocalData/SecureDocuments";
    std::string StreamingAssets = "Assets/StreamingAssets";
    /// Which bundles of the packing list hold each file, in the order the bundles were read.
    OrderedMap<std::string, std::vector<std::string>> FileToBundleMap;
    std::optional<Json> BundleHistory;

    ThreadPool& Stp();
    /// Made on first use, on the main thread.
    NewBundleUpdateService& BUS();

    void JsonTest();
    void Concurrency_1();
    void TestPackingList();

    /// Reads the packing list's "bundles", the first "length" files of each.
    void ParseBundles(const Json& bundles);
    void ParseBundleHistory();
    void TestFileIO();
    /// Megabytes in use by the process.
    float GetMem() const;

    /// For a run with nobody at the keys: a packing list, a history, and one "*.bun" to unpack.
    void MakeTestFiles();
    /// Opens the updater's history, into which the concurrency test writes.
    void OpenHistory();
    /// Whether the concurrency test left its 100 names recorded as downloaded.
    void ExpectConcurrencyRecords();
    /// Whether the map holds what `MakeTestFiles` put in the packing list.
    void ExpectFileMap();
    /// Waits for the unpacking that "Test nbus" queued.
    void ExpectExtracted();

protected:
    void OnDestroy() override;
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    struct Concurrency {
        std::atomic<int> Counter = 0;
        std::binary_semaphore s{0};
    };
    struct Extraction {
        std::atomic<int> Queued = 0;
        std::atomic<int> Done = 0;
        std::atomic<int> Succeeded = 0;
    };

    std::string Secure() const;
    bool IsInSecureFolder(const std::string& file) const;
    std::string Under(const std::string& folder) const;
    Routine WaitForExtraction();

    std::shared_ptr<ThreadPool> _stp;
    Ptr<NewBundleUpdateService> _bus;
    Ptr<NewBundleUpdateService> _extractingService;
    std::shared_ptr<Extraction> _extraction;
};
