#pragma once

#include "bundles/progress/BundleUpdateProgress.h"
#include "bundles/update/CheckForUpdateSettings.h"
#include "bundles/update/LaunchingHandler.h"
#include "runtime/Bytes.h"
#include "runtime/Routine.h"
#include "runtime/Signal.h"
#include "runtime/formats/Json.h"

#include <type_traits>
#include <typeindex>

class NewBundleUpdateService;
class Stream;

namespace Vessa::Net::Datamodel {
class DataModelRequest;
}
namespace Vessa::Net::FileDownloader {
class FileDownloader;
}

namespace Vessa::WebService {

class BundleHistoryInfo;
class BundleTagMaps;
class BundleUpdateInfo;
class GeneralBundleUpdateServiceWebService;
struct BundleFileInfo;
struct SetupOutcome;

class BundleUpdateServiceException : public Error {
public:
    using Error::Error;
};

/// Brings the content up to date: set-up from the shipped files, the check for update, and, with the older updater,
/// the download of bundles one after another. It belongs to the main thread and gives its file work to workers.
class BundleUpdateService : public Object, protected IBundleUpdateServiceLaunchingHandler {
public:
    using Tags = std::vector<std::string>;
    using Files = std::vector<Ptr<BundleFileInfo>>;
    enum class PackingListState { STATE_UNKNOWN, STATE_ERROR, STATE_DOWNLOADING, STATE_DOWNLOADED, STATE_QUERYREADY };

    static constexpr auto DefaultTag = "general";
    static constexpr auto DefaultBundleName = "default";
    static constexpr auto LastAppVersionKey = "bus_last_app_version";

    /// The seconds for which the check waits for a connection.
    static inline int CheckForUpdateTimeout = 30;
    /// The milliseconds for which a worker pauses after each extracted entry.
    static inline std::atomic<int> ExtractTimeout = 0;
    /// Reported as the free bytes when it is 0 or more.
    static inline std::atomic<int64_t> FakeDiskSpaceAvailable = -1;
    static int64_t DiskSpaceAvailable();

    /// The one service of that class, name and settings, asking the update server of that name by the settings'
    /// request method. The plain service refuses an empty name; the kinds derived from it take one.
    template <class T>
    static Ptr<T> GetOrCreate(const std::string& updateServiceDmName, const CheckForUpdateSettings& settings,
                              const std::string& bundleName, bool autoSetup)
    {
        if (std::is_same_v<T, BundleUpdateService> && updateServiceDmName.empty())
            throw BundleUpdateServiceException("UpdateServiceDmName is empty");
        return GetOrCreate<T>(MakeWebService(updateServiceDmName, settings), settings, bundleName, autoSetup);
    }
    /// The same, asking the update server through the given service.
    template <class T>
    static Ptr<T> GetOrCreate(const Ptr<GeneralBundleUpdateServiceWebService>& updateServiceWS,
                              const CheckForUpdateSettings& settings, const std::string& bundleName, bool autoSetup)
    {
        return GetOrCreate(
                   typeid(T), [] { return New<T>(); }, updateServiceWS, settings, bundleName, autoSetup)
            .template Cast<T>();
    }
    /// The same, asking the update server through a service of kind W made for it.
    template <class T, class W>
    static Ptr<T> GetOrCreate(const CheckForUpdateSettings& settings, const std::string& bundleName, bool autoSetup)
    {
        return GetOrCreate<T>(Ptr<GeneralBundleUpdateServiceWebService>(New<W>()), settings, bundleName, autoSetup);
    }
    /// Forgets the services of a class.
    static void Reset(std::type_index type);
    /// Deletes their state files and disposes of them as well.
    static void ClearHistory(std::type_index type);
    /// Lets go of what the service holds: the package list, the history and the update server. It may run twice.
    virtual void Dispose();

    ~BundleUpdateService() override;

    /// Where the service keeps its files; empty ones are those of the storage layout, and shipped files are then found
    /// among the game's resources. Set them before set-up.
    struct Places {
        std::string SecureDocuments;
        std::string Content;
        std::string Temporary;
        std::string Shipped;
    };
    Places Folders;
    /// The path of a shipped file, when it ships.
    std::optional<std::string> FindShippedFile(const std::string& name) const;
    /// Writes the whole shipped file of that name to `destinationPath`, its folder made, unless the file is empty; then
    /// calls `onComplete`, also when nothing was written. The caller makes sure that the file ships. It is done when
    /// it returns.
    void CopyFileFromStreamingAssetsAsync(const std::string& file, const std::string& destinationPath,
                                          const std::function<void()>& onComplete = {}) const;
    /// Puts one file of the content folder back as its shipped bundle holds it, when that is the version that the
    /// catalogue names, and records it; answers whether it did. For a file found damaged while the game runs. Any
    /// thread, once set-up is complete.
    bool RestoreShippedFile(const std::string& fileName);

    /// May be cleared before set-up, for the older updater.
    bool UseNewBundleUpdateService = true;
    /// The newer updater. Set-up makes it, and it knows the content once set-up is complete.
    Ptr<NewBundleUpdateService> nbus;
    bool AllowWWW = false;
    std::string ApplicationVersion;
    Signal<const std::string&> LogCallbackHandler;
    /// Hands the line to whoever listens on `LogCallbackHandler`.
    void CustomLog(const std::string& message) { LogCallbackHandler.Raise(message); }

    // Set-up. Each runs once.
    void SetupAsync();
    void Setup();
    bool IsSetupStarted() const { return _setupProgress.State != BundleUpdateProgressState::Idle; }
    bool IsSetupComplete() const { return _isSetupComplete; }
    /// As they were before this run's set-up.
    bool IsNewlyInstalled() { return LastAppVersion().empty(); }
    bool IsAppVersionChanged() { return !IsNewlyInstalled() && LastAppVersion() != ApplicationBuildVersion(); }
    std::string ApplicationBuildVersion() const;

    /// Why set-up failed.
    bool ExtractInitialBundlesNotEnoughSpace = false;
    int64_t InitialBundleRequiredSpace = 0;
    std::string ExtractInitialBundleExceptionMessage;
    std::string ExtractInitialBundleErrorMsg;

    // The check
    /// Only warns before set-up is complete, and after a check has completed.
    virtual void CheckForUpdate();
    bool IsCheckForUpdateComplete() const { return _isCheckForUpdateComplete; }
    std::string GetVersionHash();
    /// The name of the update service that the check asks; empty before the service is made through GetOrCreate.
    std::string UpdateServiceDmName() const;
    /// What the check asks that service through; null before the service is made through GetOrCreate.
    const Ptr<GeneralBundleUpdateServiceWebService>& CheckWebService() const { return _webService; }
    /// The address of the content server for the content on the device. When the held package list names none, the
    /// server is asked with the quick check's request, whose answer is rewritten to the version held: a worker waits
    /// for the answer (at most `BaseUrlWaitSeconds`, or until its work is cancelled), while the main thread, which
    /// delivers that answer, only sends the request and gets what is known so far. Empty while offline. Any thread.
    std::string GetBaseUrl();
    static inline double BaseUrlWaitSeconds = 30;
    /// The server's settings, asked for again after a launch that could not check: the quick check's question, whose
    /// answer's "configs" replace the stored settings (`BundleUpdateServiceConfiguration::TakeAnswer`). Nothing else
    /// of the answer is taken: the content stays as the launch found it. `answered` hears on the main thread, once,
    /// whether the server answered.
    void AskForConfiguration(std::function<void(bool came)> answered);
    bool IsFetchingBaseUrl() const { return _isFetchingBaseUrl; }
    Ptr<Net::Datamodel::DataModelRequest> CurrentRequest;
    PackingListState PLState = PackingListState::STATE_UNKNOWN;

    const BundleUpdateProgress& SetupProgress() const { return _setupProgress; }
    const BundleUpdateProgress& CheckForUpdateProgress() const { return _checkProgress; }
    const BundleUpdateProgress& CurrentProgress() const { return _currentProgress; }
    const BundleUpdateProgress& OverallProgress() const { return _overallProgress; }
    /// The fine progress of the work under way on a worker: the entries of the archive being unpacked, the step of
    /// set-up, the file being downloaded. Each is published whole, and any thread may read a copy.
    BundleUpdateProgress CurrentExtractProgress() const;
    BundleUpdateProgress CurrentSetupProgress() const;
    BundleUpdateProgress LastDownloadProgress() const;

    // The state files, by name
    const std::string& BundleName() const { return _bundleName; }
    std::string GetPackageName(const std::string& tag = DefaultTag) const;
    std::string GetPackagePath(const std::string& tag = DefaultTag) const;
    std::string GetHistoryPath(const std::string& tag = DefaultTag) const;
    /// The bundle name, the tag, the platform, the texture quality and the image scale.
    static constexpr auto BundlePackageNameFormat = "{0}.{1}.{2}-{3}-{4}";
    /// The package list and the history of a package, by its name.
    static constexpr auto BundlePackageFileNameFormat = "bundle-package.{0}.json";
    static constexpr auto BundleHistoryFileNameFormat = "bundle-history.{0}.json";
    /// Once the live package list exists, the history of the general tag is reset against the history found at
    /// `packagePath` (in the content folder, else among the shipped files).
    void ResetBundleHistory(const std::string& packagePath, const std::string& userPackagePath);
    virtual void ResetStatus();
    /// Cancels the work under way; nothing here, the parallel service cancels its channels. The newer updater's pools
    /// are its owner's to end.
    virtual void Shutdown();

    // The older updater
    /// The package list and the history, each loaded on first use.
    const Ptr<BundleUpdateInfo>& Package();
    const Ptr<BundleHistoryInfo>& History();
    /// The files of the general package list that have the tag; all of them for none.
    Files GetAllBundleFiles(const std::string& tag = {});
    /// Kept from the first call.
    const Tags& AllBundleTags();
    Tags GetIncompleteTags();
    /// No tags mean all files.
    bool IsBundleReady(const Tags& tags);
    bool IsAllBundleReady() { return IsBundleReady({}); }
    bool CheckTag(const std::string& tag);
    /// Reads "packing_list.json", from which the next two answer.
    bool DecodePackingList();
    /// Adds one bundle of the packing list to the maps: its tags and the files it holds.
    void DecodeBunKVP(const std::string& key, const Json& value);
    /// The numbered tags of the bundles that hold an asset file.
    Tags GetTags(const std::string& fileName) const;
    bool HaveFile(const std::string& fileName);

    /// Throws while another download runs, and for tags that no file has. Without a connection it only reports the
    /// check as failed.
    virtual void DownloadBundle(const Tags& tags);
    /// The same with a step that gathers the files.
    void DownloadBundle(const std::function<Files()>& gather);
    bool IsDownloading() const { return _isDownloading; }
    SimpleProgressDelegate ProgressDelegate;
    /// The files of the tags whose recorded digest differs from the package list.
    Files GetDownloadListAndBundleHistory(const Tags& tags);
    /// The package's counts and sizes, of which all but the files to download are done.
    BundleUpdateProgress ComputeCompletedSizeAndCount(const Files& files);
    /// Tells that the whole package is there.
    void UpdateCompleteWithNoDownloadNeeded();

    // One file at a time; these block their thread.
    /// Milliseconds slept in each poll of a running download, and after each reported move.
    static inline std::atomic<int> DownloadTimeout = 1;
    static inline std::atomic<int> CopyAndMoveTimeout = 0;
    static constexpr int ZipBufferSize = 131072;
    static constexpr int MaxDownloadAttempts = 1000;
    /// Whether a download that failed so is tried again: the connection or the disk failed on the way, not the
    /// server's answer.
    static bool IsPassingFailure(const std::exception_ptr& failure);
    /// Into the temporary path of its name; none when a whole file of that size is there already. A failure that is
    /// not of the connection or the disk is thrown at once, others are tried again.
    Ptr<Net::FileDownloader::FileDownloader> DownloadEachBundle(const BundleFileInfo& file, bool allowWWW);
    Ptr<Net::FileDownloader::FileDownloader> DownloadEachBundle(const BundleFileInfo& file)
    {
        return DownloadEachBundle(file, AllowWWW);
    }
    /// Unpacks the downloaded archive beside it and moves its files into the content folder. An entry whose name leads
    /// out of the folder fails the archive.
    void ExtractBundle(const BundleFileInfo& file);
    /// Moves the downloaded file, from where it was downloaded (`GetTempPath` of its name when no path is given), to
    /// its place in the content folder.
    void CopyFileDirectly(const BundleFileInfo& file, const std::string& downloadedPath);
    /// How often a file that cannot be replaced is tried before the move fails.
    static constexpr int MaxPlaceAttempts = 10;
    /// Moves the file over the target, trying again after `CopyAndMoveTimeout` while the target cannot be replaced, and
    /// throws FileError once the attempts are used up. When the target already holds the same bytes, the source is
    /// dropped and the answer is false.
    static bool PlaceFile(const std::string& source, const std::string& target);
    /// Every how many files a move of a folder tree reports.
    static constexpr int CopyDirectoriesAndFilesSkip = 10;
    /// Moves a folder tree into the target folder, each file by way of "<target>.tmp", and counts the files in
    /// `proceededFiles`; `moveProgress` hears (moved, total) every `CopyDirectoriesAndFilesSkip` files. A target that
    /// cannot be replaced is tried `MaxPlaceAttempts` times, and then the move throws FileError.
    static void CopyDirectoriesAndFiles(const std::string& sourceDirectory, const std::string& targetDirectory,
                                        int& proceededFiles, int totalFiles,
                                        const std::function<void(int, int)>& moveProgress);
    /// Under the temporary folder, in "bundles/<version hash>"; a name that leads out of it throws FileError.
    std::string GetTempPath(const std::string& name);
    int NumberOfExtractProcesses() const { return _extractProcesses; }
    /// How many archives may be unpacked at once; one more is skipped with a warning.
    std::atomic<int> MaxExtractProcesses = 1;

    // Digests, as 32 upper-case hexadecimal digits
    /// From the stream's position to its end, read this many bytes at a time; the stream is closed.
    static std::string GetFileMd5(Stream& stream);
    static constexpr size_t Md5BufferSize = 8192;
    static std::string GetFileMd5(const std::string& fileName);
    static std::string GetFileMd5(ByteSpan bytes);
    static std::string ConvertMd5BytesToString(ByteSpan digest);
    /// Characters outside ASCII count as "?".
    static std::string Md5Encode(std::string_view text);
    static bool AreIdenticalFiles(const std::string& file1, const std::string& file2);

    /// The plain service, which the developer testers also drive.
    BundleUpdateService();

protected:
    void OnSetupStart() override {}
    void OnSetupFailure() override {}
    void OnSetupComplete() override {}
    void OnCheckForUpdateStart() override {}
    void OnCheckForUpdateFailure() override {}
    void OnCheckForUpdateComplete() override {}

    virtual void SetSetupProgress(BundleUpdateProgress report);
    virtual void SetCheckForUpdateProgress(BundleUpdateProgress report);
    /// What the older updater's set-up needs free: twice each shipped archive, which is copied before it is unpacked,
    /// and the size of every other initial file.
    int64_t OlderInitialRequiredSpace();
    /// Whether the newer updater's initial bundles may be unpacked with `available` bytes free, and the room that a
    /// lack of it reports.
    virtual bool HasRoomForInitialBundles(int64_t initialSize, int64_t available, int64_t& required) const
    {
        required = initialSize;
        return available >= initialSize;
    }
    void MarkCheckForUpdateComplete() { _isCheckForUpdateComplete = true; }
    /// Posts the report to the main thread, which owns the progress records.
    void PostCurrentProgress(BundleUpdateProgress report);
    /// The same, and the report is the overall progress too.
    void PostCurrentAndOverallProgress(BundleUpdateProgress report);
    /// From the worker that unpacks: the extraction record, which is also the set-up's fine progress.
    void PublishExtractProgress(BundleUpdateProgress report);
    /// After each entry unpacked: the extraction record, which is also the set-up's fine progress, and the hook.
    void ExtractProgress(int count, int total, int64_t currentBytes, int64_t totalBytes, const BundleFileInfo& file);
    /// After each entry of a shipped bundle that set-up unpacks: the extraction record, which is also the set-up's
    /// fine progress, and the pause of `ExtractTimeout`.
    void ExtractInitialBundleProgress(const std::string& fileName, int count, int total, int64_t currentBytes,
                                      int64_t totalBytes);
    void MoveProgress(int moved, int total, const BundleFileInfo& file);
    /// How one file of a download goes; sizes below 1 stand for the package list's. From the downloading thread.
    virtual void OnDownloadingEachBundle(const BundleFileInfo& bundleInfo, int64_t totalSize, int64_t currentSize);
    virtual void OnExtractingBundle(const BundleFileInfo& bundleInfo, int totalCount, int64_t totalSize,
                                    int currentCount, int64_t currentSize);
    virtual void OnExtractingBundle(const std::string& fileName, int totalCount, int64_t totalSize, int currentCount,
                                    int64_t currentSize);
    virtual void OnMovingBundle(const std::string& /*fileName*/, int /*totalMoved*/, int /*totalFiles*/) {}
    /// Around each shipped file that the older updater's set-up unpacks. From the set-up worker.
    virtual void OnExtractInitialBundleFileStart(const BundleFileInfo& /*file*/) {}
    virtual void OnExtractInitialBundleFileComplete(const BundleFileInfo& /*file*/) {}

private:
    /// Drops what the secure folder recorded of the content folder, which is gone, so that the launch unpacks and
    /// fetches everything again.
    void ForgetHistory();
    /// A job of the updater: on the parallel service's own channel when its pools are there, else on a worker of the
    /// game's pool; at the lowest priority either way, so that the frames come first.
    static void QueueWorkerJob(std::function<void()> job);
    static Ptr<GeneralBundleUpdateServiceWebService> MakeWebService(const std::string& updateServiceDmName,
                                                                    const CheckForUpdateSettings& settings);
    static Ptr<BundleUpdateService> GetOrCreate(std::type_index type,
                                                const std::function<Ptr<BundleUpdateService>()>& make,
                                                const Ptr<GeneralBundleUpdateServiceWebService>& webService,
                                                const CheckForUpdateSettings& settings, const std::string& bundleName,
                                                bool autoSetup);

    const std::string& LastAppVersion();
    /// The file work of set-up; empty when set-up has begun before.
    std::function<SetupOutcome()> BeginSetup();
    /// As `BeginSetup`, but a failure to begin is told as a failed set-up and leaves no work.
    std::function<SetupOutcome()> StartSetup();
    void CopyBundleInfoDb(SetupOutcome& outcome);
    /// The package list and the history as older builds left them in the content and cache folders; the live ones
    /// are in the secure documents folder.
    void DeleteStaleStateFiles() const;
    void CleanUpOutdatedShippedFiles(const std::function<void(BundleUpdateProgress)>& report);
    /// False when set-up cannot go on.
    [[nodiscard]] bool ExtractInitialBundles(SetupOutcome& outcome,
                                             const std::function<void(BundleUpdateProgress)>& report);
    /// Whether each file that the catalogue tags as initial is in the content folder at its catalogued size. None is
    /// read, so a launch stays quick; a catalogue that cannot be read sets `catalogueUnreadable`.
    bool IsInitialContentWhole(bool& catalogueUnreadable);
    /// Whether a failure to write says that the disk, or the space that the game may use, is full.
    static bool IsOutOfRoom(const std::string& error);
    /// The older updater's form: the initial files of its package list, recorded in its history.
    [[nodiscard]] bool ExtractOlderInitialBundles(SetupOutcome& outcome,
                                                  const std::function<void(BundleUpdateProgress)>& report);
    void AfterSetup(const SetupOutcome& outcome);

    Routine Connect();
    /// The request of the latest version, not yet committed; its version is shortened as the settings ask.
    Ptr<Net::Datamodel::DataModelRequest> LatestVersionRequest(const std::string& action,
                                                               const std::string& versionHash, bool quickCheck,
                                                               std::function<void(const Json&)> onAnswer);
    void Ask(const std::string& action, const std::string& versionHash, bool quickCheck,
             std::function<void(const Json&)> onAnswer, std::function<void()> onFailure);
    void FetchBaseUrl();
    void OnBaseUrlAnswer(const Json& data);
    std::string HeldBaseUrl();
    void OnQuickCheckAnswer(const Json& data);
    void OnOlderQuickCheckAnswer(const Json& data);
    /// Adopts the package list of a reply (a server's table; nothing for the content held), and completes the check
    /// if the list then held is sound. From then on the check holds a list, and a later check goes by it alone.
    void AcceptOlderPackage(const Json& data, bool isReply);
    void UpdateCatalogue(const Json& data);
    void UseStoredContent();
    void CompleteCheck();
    void FailRequest();
    void FailCheck(std::string message);

    void SetCurrentProgress(BundleUpdateProgress report);
    void ProcessBundles(Files files, BundleUpdateProgress totals);
    /// The record of the sequential download after its last whole file, which the bytes of the next add to.
    void SetLastDownloadProgress(BundleUpdateProgress report);
    void ReportDownloadedBytes(const BundleFileInfo& file, int64_t bytes);

    Ptr<GeneralBundleUpdateServiceWebService> _webService;
    CheckForUpdateSettings _settings;
    std::string _bundleName;
    OptionalText _lastAppVersion;

    BundleUpdateProgress _setupProgress;
    BundleUpdateProgress _checkProgress;
    BundleUpdateProgress _currentProgress;
    BundleUpdateProgress _overallProgress;
    mutable std::mutex _publishedMutex;
    BundleUpdateProgress _currentExtractProgress;
    BundleUpdateProgress _currentSetupProgress;
    BundleUpdateProgress _lastDownloadProgress;
    // Written on the main thread; the questions may come from any.
    std::atomic<bool> _isSetupComplete = false;
    std::atomic<bool> _isChecking = false;
    std::atomic<bool> _isCheckForUpdateComplete = false;
    /// The older updater's check has taken a package list, the server's or the stored one.
    std::atomic<bool> _isPackageHeld = false;
    std::atomic<bool> _isDownloading = false;
    std::atomic<int> _extractProcesses = 0;

    /// Guards the first load of the package list and the history, which workers may ask for.
    std::mutex _stateFilesMutex;
    Ptr<BundleUpdateInfo> _package;
    Ptr<BundleHistoryInfo> _history;
    Ptr<BundleTagMaps> _tagMaps;
    std::optional<Tags> _allBundleTags;

    /// What a fetch of the base address brought; written on the main thread, read by the waiting worker.
    mutable std::mutex _baseUrlMutex;
    std::string _baseUrl;
    std::atomic<bool> _isFetchingBaseUrl = false;
};

}
