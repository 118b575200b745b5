#pragma once

#include "data/ActiveRecord.h"
#include "devtools/testers/DevTester.h"
#include "runtime/Signal.h"
#include "runtime/time/DateTime.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

class ThreadPool;

namespace Debugging {

/// Stress and recovery tests of the game's services: the own client's file downloader, the zip reader with its small
/// inflater, the preferences, the statistics, a copy of the player database table by table, and the repair of a
/// damaged preferences file. While it exists it counts the log's lines and notes whether the game is paused. The
/// files lie under the data folder: the downloads in "TestDownload", the names to fetch in "06d2a142", the damaged
/// bundles in `DamagedBundles`, and the databases in `SecureDocuments`.
class DebugComponent : public DevTester {
public:
    enum class State { Stopped = 0, Playing = 1, Paused = 2 };

    /// A line of the preferences' own table.
    class PrefsKeyValue : public Vessa::Data::ActiveRecord<PrefsKeyValue> {
    public:
        static const SQLite::TableMapping& Schema();

        std::string Key;
        std::string StringValue;
    };

    DebugComponent();
    ~DebugComponent() override;

    std::string filename = "item-textures-hd_pvretc1-20.bun";
    /// The file that the threaded download test fetches.
    std::string ThreadedFilename = "item-thumbnails-2x-14.bun";
    bool DoFileDelete = false;
    bool isPaused = false;
    bool DoPrefs = false;
    int LoopCount = 10;
    /// The test download folder, at its host's path on the back end.
    std::string DownloadFolder = "/Download/qoxa/bundles/2.40/06d2a142/";
    /// Where the parallel downloads go, relative to the data folder; a download goes on from what a file there holds.
    std::string DownloadTarget = "TestDownload";
    std::string DamagedBundles = "DamagedBundles";
    /// Stands for the game's secure documents folder, relative to the data folder.
    std::string SecureDocuments = "LocalData/SecureDocuments";
    /// What `CheckCounts` expects of the downloads: each whole, or, from a folder the server lacks, each refused
    /// after one attempt.
    bool ExpectWhole = true;

    static Signal<> PlayModeChanged;
    static State _current;

    int ExceptionCount() const;
    int MessageCount() const;

    void TestThreadedPreferences();
    void TestPreferencesPauseResume() {}
    void TestThreadedStats();
    void TestStats();
    void TestDictionary();
    void CheckDictionary();
    void WeirdTesting();
    void DBOps();
    void TestRepairDatabase();
    void TestRareDedoziri();
    void TestDownloaderThreaded();
    void TestDownloader();
    void DownloadAlot();
    void TestDownloadedFilesThreaded();
    void TestDownloadedFiles();
    void VerifyFirstZip();
    /// Fills the folders: the names to fetch (copies of shipped bundles), a player database with a table of 1001
    /// rows, a damaged preferences file and a damaged bundle beside a sound one.
    void MakeTestFiles();
    /// Says what the batches and the log hook have counted.
    void CheckCounts();

    /// What the work items share with the component, which they may outlive.
    struct Shared;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override { isPaused = paused; }
    void OnFocus(bool focused) override { isPaused = !focused; }
    std::optional<Routine> RoutineOf(const std::string& command) override;

private:
    ThreadPool& STP();
    std::string InData(const std::string& relative) const;
    std::string Secure(const std::string& name) const;
    std::string Address(const std::string& name) const;
    std::vector<std::string> BundlesIn(const std::string& folder) const;
    /// Sets the count and the start of a batch of so many files.
    void StartBatch(int files);
    Routine WaitForTheBatches();
    Routine DownloadInTurn();

    std::shared_ptr<Shared> _shared;
    std::shared_ptr<ThreadPool> _stp;
    Subscription _logHook;
};

}
