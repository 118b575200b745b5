#pragma once

#include "bundles/IQoxaBundleUpdateServiceCallback.h"
#include "bundles/NewBundleProgress.h"
#include "bundles/progress/IStateAndProgress.h"
#include "bundles/update/CheckForUpdateSettings.h"
#include "bundles/update/LaunchingHandler.h"
#include "data/Rows.h"
#include "runtime/Routine.h"

#include <vector>

class ThreadPool;
class UserProfile;

namespace Vessa::Diagnostics {
class StatisticsCollector;
}

namespace Vessa::WebService {
class BundleDownloadProgress;
class IStateAndProgress;
}

namespace Korrin::Services {

class DialogCharacter;

/// The game's bundle service: it runs the launch for the boot screen, fetches what each feature needs, and tells what
/// is on the device. It belongs to the main thread, where all its callbacks run; only transfers run on workers.
/// The questions and the requests marked so may come from any thread.
/// Each group below is implemented in the file QoxaBundleUpdateService.<Group>.cpp.
class QoxaBundleUpdateService : public Object,
                                public Vessa::WebService::AbstractParallelBundleUpdateServiceLaunchingHandler {
public:
    using Action = std::function<void()>;
    using Names = std::vector<std::string>;
    using Items = std::vector<Ptr<DB::Item>>;
    using ProgressHandler = std::function<void(Vessa::WebService::IStateAndProgress&)>;

    QoxaBundleUpdateService();
    ~QoxaBundleUpdateService() override;

    /// The texture quality that `Init` asks the library for.
    static inline Vessa::WebService::TextureQuality NowTextureQuality = Vessa::WebService::TextureQuality::hd_pvretc1;

    // Launch
    /// Makes the library's service, `ParallelBundleUpdateService`.
    void Init() override;
    void SetLogEvent(const Ptr<Vessa::Diagnostics::StatisticsCollector>& statService);
    /// Starts set-up. The callback is not kept alive.
    void SetupBundleUpdateService(const Ptr<IQoxaBundleUpdateServiceCallback>& callback);
    void RemoveCB();
    void TryCheckForUpdate();
    void AsyncCheckForUpdate();
    void AsyncCheckInitialBundle();
    /// The buttons of the boot screen's alerts. A retry that cannot start reports the same failure again.
    void CheckForUpdateRetry();
    void InitialDownloadRetry();
    void NotEnoughContentToProceedAndNoInternetConnection();
    bool UseNewBundleUpdateService() const;
    /// Cancels this service's work and shuts its two pools down; the game controller's quit calls it once the library
    /// has stopped.
    void ShutDownThreadPool();
    /// The game bundle pool, for the work of downloads (1 to 4 workers above normal), and the low pool, for the older
    /// updater's (1 to 4 at the lowest). Any thread.
    ThreadPool& QoxaBundleSTP();
    ThreadPool& STP();
    /// What the work of either pool throws goes to the log under "QOXABUS Exception".
    static void LogPoolException(const std::exception_ptr& error);
    /// Forgets the work of the game bundle pool that has ended; the game controller calls it every frame.
    void CleanupTaskWork();
    /// Cancels the work of the game bundle pool that has not ended.
    void CancelAllDownload();
    /// The work of the game bundle pool that has not been cleaned up yet.
    size_t QoxaBundleSTPTasks() const;

    // Recovery
    /// Fetches all that a player of that level needs. The callback never runs inside the call.
    /// The first form is the boot screen's: it answers a failure with an alert that tries again.
    /// From any thread.
    void CheckAndDownloadBundles_Threaded(int targetLevel, Action callback);
    void CheckAndDownloadBundles(int targetLevel, Action callback);
    std::atomic<bool> IsCalculatingOutdatedBundle = false;
    std::atomic<bool> IsCalculatingOutdatedBundleComplate = false;
    /// The steps of working out what to fetch, as "2/3"; each recovery counts from 0.
    std::string GetCalculatingProgress() const;
    /// The names fetched in this run that are there, of all that it has fetched or fetches, as "1/3".
    std::string GetDownloadFilesStatus() const;
    /// The share of those names that is there (1 before any); with the older updater, the mean of its watched tag
    /// downloads, each half by files and half by bytes, which never falls back to 0 once it has risen.
    float GetDownloadProgress(bool showProgressLog = false);
    /// The tags that a recovery with the older updater would fetch for that level. Fetches nothing.
    Names CheckTags(int targetLevel);
    /// The older way for the newer updater to work out a recovery: the player's boutiques too, and whole bundles only
    /// where more than half of their files are needed. Not started; nothing in the game runs it, and it runs on the
    /// main thread. The callback runs once every name is there.
    Routine CheckAndDownloadBundlesNBUS(int targetLevel, Action callback);
    /// The newer updater's recovery, not started, to be run on the main thread; a failure is not offered again.
    Routine CheckAndDownloadBundlesNBUSNew(int targetLevel, Action callback);
    /// One of `DLCount` downloads of tags has completed; once none is left the callback runs on the main thread.
    void MultiTagCompleteCallback(Action callback, Vessa::WebService::IStateAndProgress& theProgress);
    std::atomic<int> DLCount = 0;
    /// Whether the run's first level-up download has reported how far ahead the levels are fetched.
    std::atomic<bool> sentStats = false;

    // Features. All from any thread, but for the last three.
    /// The callback runs once, at the first outcome, good or bad; inside the call when no boutique is open.
    void ForceDownloadBoutiqueBundle(int level, Action callback);
    /// Whatever a player of that level will want next, for the newer updater and for the older one.
    void DownloadBundlePriority_new(int level);
    void DownloadBundlePriority_Threaded(int level);
    void DownloadBundlePriority(int level);
    void DownloadLevelBundle(int level);
    void DownloadLevelBundleStartGame(int level);
    void DownloadLevelBundleLevelUp(int level);
    void DownloadVipItem(int vipLevel);
    void DownloadMysterySetItem(int level) { DownloadLevelBundle(level); }
    /// These call back for each file, or once when there is nothing to fetch.
    void DownloadMysterySet(int mysterySetId, Action callback);
    void DownloadSpecialDeal(int specialDealId, Action callback);
    void DownloadwUnlockEarlyDealBundle();
    void DownloadwAllDealBundle();
    /// Asks for a name once in a run. Names wait until the game is entered and CheckForDownloadMissingFile runs.
    void DownloadMissingFile(const std::string& fileName);
    void CheckForDownloadMissingFile();
    /// For a file that was there but damaged, and has been moved out of the way: unpacks it again from the shipped
    /// bundles when they hold the catalogued version, and answers true once it is back; otherwise fetches it (or its
    /// bundle) again, even when it was fetched before in this run, answers false, and calls `arrived` on the main
    /// thread once the fetch has put it back (never when it fails). Any thread.
    bool MendDamagedFile(const std::string& fileName, const Action& arrived = {});
    /// Unpacks a file of the content folder again from the shipped bundles when they hold its catalogued version, and
    /// answers whether it is back. Any thread.
    bool RestoreShippedFile(const std::string& fileName);
    /// The same through the game's registered service, for a file of the content folder that is gone while the game
    /// runs (the folder cleared, say): false without a service. Any thread.
    static bool PutBackShipped(const std::string& fileName);
    bool ItemsDownloaded(const Items& items, Items& equipable);
    /// The item textures' bundle of the test content server, fetched and unpacked into the content folder; a
    /// developer's aid that the game does not call.
    void DownloadAssetVorn();
    /// The newer updater's transfers give way to the game from now on (its `UpdateThreadPoolsSetting`).
    void UpdateThreadPoolsSetting();
    static constexpr auto AssetVornBundle = "item-textures-hd_pvretc1-1-2.bun";
    Ptr<Vessa::WebService::BundleDownloadProgress> DownloadItems(const Items& items,
                                                                 std::function<void(const Items&)> callback);
    /// Gives the number of files, or of tags, that another player's outfit needs.
    int CheckUserProfileAssetDownload(const Ptr<DialogCharacter>& character, const UserProfile& profile,
                                      const std::string& backgroundPath, Action callback);

    // Contests
    void DownloadContest(const Ptr<DB::Contest>& contest);
    void DownloadContestItem(int contestId);
    /// A limit of 0 is none.
    void DownloadVotableContests(int limit);
    void DownloadFinishedContestAssets(int limit);
    void DownloadJoinedFinishContestAssets();
    void DownloadAllVotableContests() { DownloadVotableContests(500); }
    void DownloadAllEnterableContests();
    void DownloadAllFurtureContests();
    void DownloadAllFinishedContestItems() { DownloadFinishedContestAssets(1000); }
    void DownloadAllContestItems();
    void CheatDownloadContest(int contestId);
    /// The priority download's contests: the enterable ones, then the least voted of those open for votes (two, ten
    /// on the back office), each with its background and reward item; a row's flags are set as they arrive.
    void DownloadPriorityContests();
    /// The priority download's finished contests: the reward items not yet there, twenty at most; the ones that are
    /// there are noted with the contest service.
    void DownloadPriorityFinishedContests();
    /// Contests are fetched as the main menu asks for them, not when the game is entered.
    void EnterGameDownloadContests(int /*userLevel*/) {}

    // Files, with the newer updater. The records may be empty.
    void DownloadBundleByTag(const std::string& tag, const Ptr<NewBundleProgress>& progress = {},
                             bool forceDownload = false);
    /// Completes once, when all the tags are there.
    void DownloadBundleByTags(const Names& tags, const Ptr<NewBundleProgress>& progress);
    /// A bundle (".bun") or a single file. However many ask, it is fetched once, and all hear the outcome.
    void DownloadBundleByBundleFileInfo(const std::string& name, const Ptr<NewBundleProgress>& progress = {});
    void DownloadMssingFileByNameList(const Names& fileList, const Ptr<DialogCharacter>& character, Action callback);
    std::string GetDownloadUrl(const std::string& name) const;
    /// One tag that a batch of downloads is to fetch, with what the batch was asked.
    struct TagToDownload {
        std::string Tag;
        int Level = 0;
        bool ForceDownload = false;
        bool CheckedHistory = false;
        Ptr<::NewBundleProgress> NewBundleProgress;
    };
    /// Makes the tag the batch's current tag and gives a copy of that record, whose progress stays as it was.
    TagToDownload GetTagToDownload(const std::string& tag, int level, bool forceDownload, bool checkedHistory);

    // Tags, with the older updater
    void StartBackgroundDownload();
    /// Nothing with the newer updater.
    void StartDownloadBundle(const std::string& tag);
    /// Queues the library's request for the tags on the low pool, after the background download is activated.
    void StartDownloadBundle(const Names& tags);
    /// The library's service; empty before Init.
    Ptr<Vessa::WebService::ParallelBundleUpdateService> BundleUpdaterService() const;
    /// How many times IsBundleExist had to ask the library rather than its own cache; the developers time it.
    std::atomic<int> count = 0;
    bool IsTagExist(const std::string& tag);
    bool IsBundleExist(const std::string& tag);
    /// Whether the library has every tag ready; not remembered.
    bool IsBundleExist(const Names& tags);
    const Names& AllBundleTags();
    /// Percent.
    int GetDownloadProcess(const std::string& tag);
    /// How the library's download of the one tag goes; idle at nothing done while it has none.
    struct DownloadProcessInfo {
        float Progress = 0;
        Vessa::WebService::ProgressState State = Vessa::WebService::ProgressState::Idle;
    };
    DownloadProcessInfo GetDownloadProcessInfoByTag(const std::string& tag);
    ProgressHandler OnDownloadBundleCompleteCallback;
    ProgressHandler OnDownloadBundleErrorCallback;
    ProgressHandler OnRecoveryDownloadBundleErrorCallback;
    /// The older updater's downloads that have started and not yet completed. Any thread.
    std::vector<Ptr<Vessa::WebService::BundleDownloadProgress>> ProgressList() const;

    // Presence. From any thread; a yes is remembered.
    /// The highest level whose content ships with the game.
    int InitialBundleLevel();
    int CurrentBundleLevel();
    bool IsLevelBundleDownloaded(int level);
    /// The full path of a file of the content folder.
    static std::string GetStreamingAssetPath(const std::string& relativePath);
    bool IsItemDownloaded(int level) { return IsLevelBundleDownloaded(level); }
    bool IsFurnitureDownloaded(int level) { return IsLevelBundleDownloaded(level); }
    bool IsBoutiqueDownloaded(int level) { return IsLevelBundleDownloaded(level); }
    bool IsFileDownloaded(const std::string& fileName) const;
    bool IsItemExist(const Ptr<DB::Item>& item);
    bool IsContestBgDownloaded(const Ptr<DB::Contest>& contest);
    bool IsContestItemDownloaded(int contestId);
    bool IsMysterySetDownloaded(const Ptr<DB::MysterySet>& mysterySet);
    bool IsSpecialDealDownloaded(const Ptr<DB::SpecialDeal>& specialDeal);
    /// The share of the tags, from the first on, that are there.
    float GetDownloadedBoutiqueProgress(const Names& tags);
    /// Marks the contests whose reward item is there (those whose item the player owns first), the mystery sets
    /// that are there, and the levels up to the player's, over the next frames.
    void PreCheckBundleDownloaded(std::vector<Ptr<DB::Contest>> contests = {},
                                  std::vector<Ptr<DB::MysterySet>> mysterySets = {});

private:
    /// The completed entries of the fetches, and all of them.
    std::pair<int, int> CompletedDownloads() const;

    struct State;
    struct Fetch;
    using Callback = IQoxaBundleUpdateServiceCallback;
    enum class OnFailure { StaySilent, OfferRetry };

    void OnSetupStart() override;
    void OnSetupFailure() override;
    void OnSetupComplete() override;
    void OnCheckForUpdateStart() override;
    void OnCheckForUpdateFailure() override;
    void OnCheckForUpdateComplete() override;
    void OnInitialDownloadStart() override;
    void OnInitialDownloadFailure() override;
    void OnInitialDownloadComplete() override;
    void OnNotEnoughContentToProceedAndNoInternetConnection() override;
    void OnEnterGame() override;
    void Tell(void (Callback::*news)());
    void Tell(void (Callback::*news)(float), float process);
    Routine Relay(Ptr<Vessa::WebService::IStateAndProgress> progress, void (Callback::*news)(float), float interval,
                  bool endsAtError);
    void RelayInitialDownload();
    void DownloadOutdatedInitialBundles();
    /// "Connection Failed - 4001", whose button only closes it.
    static void TellConnectionFailed();

    void StartRecovery(int targetLevel, Action callback, OnFailure onFailure);
    Routine RecoverFiles(int targetLevel, Action callback, OnFailure onFailure);
    Routine RecoverTags(int targetLevel, Action callback);
    /// The older updater's tags of a recovery, each once. `needsDownload` tells whether a tag of a level or a contest
    /// is not there; the tags of missing unlocked files do not count for it.
    Names GatherRecoveryTags(int targetLevel, bool& needsDownload, bool reportMissingPose);
    /// The tags of the reward items and thumbnails of the player's contests that are known and not there.
    Names MissingContestTags();
    /// The reward-item tags of the latest finished contests.
    Names FinishedContestItemTags() const;
    void CheckAndDownloadSpecialDeal();

    void OnLowPool(Action work);
    /// Queues the work on the game bundle pool, where a shutdown can cancel it.
    void OnBundlePool(Action work);
    /// Starts the tags that the catalogue knows and that are not there; gives how many. Their failures reach
    /// `OnDownloadBundleErrorCallback`, and with `reportsCompletion` their completions
    /// `OnDownloadBundleCompleteCallback`.
    int StartMissingTags(const Names& tags, bool reportsCompletion = false);

    /// Fetches every name, reporting the share that is done. `done` runs once all are there; `onGiveUp` runs once, with
    /// the names still missing, when the first of them has failed for good.
    void DownloadAll(const Names& names, std::function<void(const Names&)> onGiveUp, std::function<void(float)> onShare,
                     Action done);
    /// An alert whose button asks again for the names.
    void OfferRetry(const Names& missing, std::function<void(float)> onShare, Action done);
    /// The older updater's fetch of what files need; gives the number of tags asked for.
    int DownloadTagsOfFiles(const Names& files, const Ptr<DialogCharacter>& character);
    void StartFetch(const std::string& name);
    void OnFetchProgress(const std::string& name, float fraction);
    void OnFetchEnded(const std::string& name, bool success);
    void EndFetch(const std::string& name, bool success);

    void StartWithHandlers(const std::string& tag, bool reportsCompletion);
    /// Activates the background download again after a failure, twenty times at most in a run.
    void RetryDownloadBundle(Vessa::WebService::IStateAndProgress& progress);
    /// Writes the failure of a level's download to the log.
    static void OnBundleError(Vessa::WebService::IStateAndProgress& progress);
    static void DownloadComplete(Vessa::WebService::IStateAndProgress& progress);
    void RecordDownloadBundle(const std::string& tag, const Ptr<Vessa::WebService::BundleDownloadProgress>& progress);
    /// Keeps the progress in `ProgressList` from its start to its completion.
    void WatchDownload(const Ptr<Vessa::WebService::BundleDownloadProgress>& progress);

    bool IsTagDownloaded(const std::string& tag) const;
    void RememberLevel(int level);
    /// The highest level whose content is fetched ahead: the player's level and the download reach.
    static int LevelReach();
    /// The older updater's download of a level tag, on the low pool.
    void DownloadLevelTag(int level);
    Routine ScanDownloaded(std::vector<Ptr<DB::Contest>> contests, std::vector<Ptr<DB::MysterySet>> mysterySets);

    std::unique_ptr<State> _state;
};

}
