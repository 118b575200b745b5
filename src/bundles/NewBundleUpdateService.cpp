/*
 * Keeps the device's bundles in step with a catalogue that comes from the server. Transfers run in
 * two pools: a download worker fetches an archive and hands it to an extraction worker, and the
 * caller's callback travels along with the work. What is downloaded or outdated is worked out by
 * comparing the catalogue's rows and digests with the device's history records. Open sets up the
 * history and the catalogue that those rules read, so it comes before them. One mutex guards the
 * packing list and the cache of finished tags, which a new catalogue empties.
 */
#include "bundles/NewBundleUpdateService.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "engine/RealTimeHold.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "net/download/FileDownloader.h"
#include "runtime/Log.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/Milestones.h"

#include <algorithm>

using Vessa::Net::FileDownloader::FileDownloader;
using Vessa::Net::FileDownloader::States;

namespace {

constexpr auto OlderHistoryFileName = "bundle-history.default.general.ggl-hd_pvretc1-2x.json";
constexpr auto OlderQueueFileName = "bundle-queue.default.default.ggl-hd_pvretc1-2x.json";
constexpr auto InitialTag = BundleInfoDB::InitialTag;

// Guards FurniturePath, which all the service objects share. Readers get a copy, so the text can't
// change under them.
std::mutex FurnitureMutex;
std::string FurniturePath;

// A thread limit of 0 or less is raised to 1, so the maximum never falls below MinThreads.
ThreadPoolSettings PoolSettings(std::string name, ThreadPriority priority)
{
    return {.Name = std::move(name),
            .MinThreads = 1,
            .MaxThreads = std::max(1, NewBundleUpdateService::MaxWorkerThread.load()),
            .IdleTimeout = std::chrono::milliseconds(10'000),
            .Priority = priority,
            .OnError = [](const std::exception_ptr& error) { Log::Exception(error); }};
}

// A given path wins, then the storage layout's. A failure to ask the layout is caught here, so the
// constructor can still finish.
std::string TemporaryFolder(const std::string& given, const std::string& secure)
{
    if (!given.empty())
        return given;
    try {
        return Vessa::IO::StoragePath::Instance()->TemporaryPath();
    } catch (const std::exception& error) {
        // Before the storage folders are known, the temporary folder is the one beside the secure folder.
        Log::Info(
            "The storage folders are not known yet, so the temporary folder is the one beside the secure folder: {}",
            FullText(error));
        return Path::Join(secure, "Temp");
    }
}

const char* PriorityName(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::Lowest: return "Lowest";
    case ThreadPriority::BelowNormal: return "BelowNormal";
    case ThreadPriority::Normal: return "Normal";
    case ThreadPriority::AboveNormal: return "AboveNormal";
    case ThreadPriority::Highest: return "Highest";
    }
    return "Normal";
}

// A record without a status or a digest counts as outdated, and so does one whose digest differs
// from the catalogue's. Case is ignored: "AB12" matches "ab12".
bool IsOutdated(const BundleInfo& row, const UserBundleDownloadInfo& record)
{
    return record.Status.empty() || record.Md5.empty() || !Strings::EqualsIgnoreCase(record.Md5, row.FileMd5) ||
           record.Status == "Outdated";
}

/// Deletes the target before it writes, so what an earlier run left is never part of the new file.
bool ExtractEntries(const std::string& sourcePath, const std::string& targetPath)
{
    const ZipReader archive(sourcePath);
    // One bad entry doesn't stop the others: it is logged and the rest still come out, but the
    // result is false, so the caller knows that the folder is incomplete.
    bool isWhole = true;
    for (const auto& entry : archive.Entries()) {
        // Cancelling is looked for between entries, and what was unpacked before it stays on the
        // disk.
        if (WorkItem::IsCurrentCanceled())
            return false;
        if (entry.IsDirectory())
            continue;
        try {
            const std::string target = entry.PathInside(targetPath);
            Directory::Create(Path::DirectoryName(target));
            archive.Extract(entry, targetPath);
        } catch (const std::exception& error) {
            Log::Warning("Cannot extract {} of {}: {}", entry.Name, sourcePath, error.what());
            isWhole = false;
        }
    }
    return isWhole;
}

}

// The order of the members in the class matters here: _secureDocumentPath is declared first, and
// the defaults of the next two paths are built from it. They must read the member, because the
// parameter of nearly the same name has been moved from by then. With empty arguments the
// catalogue's folder becomes "LocalData/SecureDocuments/StreamingAssets".
NewBundleUpdateService::NewBundleUpdateService(std::string secureDocumentPath, std::string streamingAssetsPath,
                                               std::string temporaryPath)
    : _secureDocumentPath(secureDocumentPath.empty() ? "LocalData/SecureDocuments" : std::move(secureDocumentPath)),
      _streamingAssetsPath(streamingAssetsPath.empty() ? Path::Join(_secureDocumentPath, "StreamingAssets")
                                                       : std::move(streamingAssetsPath)),
      _temporaryPath(TemporaryFolder(temporaryPath, _secureDocumentPath)),
      _downloadPool(PoolSettings("BundleDownload", ThreadPriority::AboveNormal)),
      _extractPool(PoolSettings("BundleExtract", ThreadPriority::Highest))
{
}

/// The pools end without waiting: the last owner may be one of their own workers.
NewBundleUpdateService::~NewBundleUpdateService() = default;

std::string NewBundleUpdateService::FurnitureDownloadPath()
{
    const std::lock_guard lock(FurnitureMutex);
    return FurniturePath;
}

void NewBundleUpdateService::SetFurnitureDownloadPath(std::string path)
{
    const std::lock_guard lock(FurnitureMutex);
    FurniturePath = std::move(path);
}

std::string NewBundleUpdateService::HistoryDbFileName()
{
    return "bundle-history.default.general.ggl-hd_pvretc1-2x.db";
}

// The steps share one try, so one that throws skips those after it and leaves the service open
// with what was ready by then. The history comes first because both imports write into it.
void NewBundleUpdateService::Open(bool isNewlyInstall)
{
    try {
        Directory::Create(_secureDocumentPath);
        UserBundleDownloadInfoController::Instance()->Init(Path::Join(_secureDocumentPath, HistoryDbFileName()));
        if (!isNewlyInstall) {
            const std::string path = Path::Join(_secureDocumentPath, PackageFileName);
            if (const auto list = PackingList::FromJson(Json::Parse(File::ReadAllText(path))))
                SetPackingList(*list, false);
        }
        // Without a catalogue file the service still opens; InstallCatalogue sets the catalogue up
        // once one has been fetched.
        if (File::Exists(BundleInfoDbFilePath()))
            BundleInfoDB::Instance()->SetupBundleInfoDb(BundleInfoDbFilePath());
        ImportOlderHistory();
        ImportOlderQueue();
    } catch (const std::exception& error) {
        Log::Warning("The bundle updater opened in part: {}", error.what());
    }
}

std::optional<NewBundleUpdateService::PackingList> NewBundleUpdateService::PackingList::FromJson(const Json& table)
{
    if (!table.IsTable() || !table.Contains("version_hash") || !table.Contains("base_url"))
        return std::nullopt;
    PackingList list;
    list.VersionHash = table["version_hash"].ToString();
    list.BaseUrl = table["base_url"].ToString();
    // The package's size comes only with its full list of files, which this updater does not take: it stays 0.
    // A number, or its digits as text.
    const Json& initial = table["initial_file_size"];
    // Both 1048576 and "1048576" give 1048576, and text that is no number gives 0.
    list.InitialBundleSize = initial.IsNumber() ? initial.AsLong() : TryParseLong(initial.ToString()).value_or(0);
    return list;
}

Json NewBundleUpdateService::PackingList::ToJson() const
{
    return Json::Table({{"version_hash", VersionHash},
                        {"base_url", BaseUrl},
                        {"size", Size},
                        {"initial_file_size", InitialBundleSize}});
}

NewBundleUpdateService::PackingList NewBundleUpdateService::GetPackingList() const
{
    const std::lock_guard lock(_mutex);
    return _packingList;
}

// The lock covers only the member. The file is written from the caller's copy after the lock is
// released, so readers of the packing list don't wait for the disk.
void NewBundleUpdateService::SetPackingList(PackingList packingList, bool autoSave)
{
    {
        const std::lock_guard lock(_mutex);
        _packingList = packingList;
    }
    if (autoSave)
        File::WriteAllText(Path::Join(_secureDocumentPath, PackageFileName), packingList.ToJson().Serialize());
}

std::string NewBundleUpdateService::BundleInfoDbFilePath() const
{
    return Path::Join(_streamingAssetsPath, BundleInfoDB::FileName);
}

// Joined in two steps, so that the name is held inside its version's folder and not just inside
// the temporary folder. A name can't reach the files of another version.
std::string NewBundleUpdateService::TemporaryPathOf(const std::string& versionHash, const std::string& name) const
{
    return Path::JoinInside(Path::JoinInside(_temporaryPath, versionHash), name);
}

// The callback runs inside this call when the names are refused or the pool takes no work, and
// otherwise on a worker, so a caller must not hold a lock that the callback needs. If the transfer
// is cancelled, it doesn't run.
void NewBundleUpdateService::SetBundleInfoDb(const PackingList& version, const std::string& bundleInfoDbPath,
                                             Callback callback)
{
    std::string downloadPath;
    try {
        // The server's names are outside input: neither may lead out of the temporary folder.
        if (version.VersionHash.empty() || bundleInfoDbPath.empty())
            throw FileError("No catalogue is named");
        downloadPath = TemporaryPathOf(version.VersionHash, bundleInfoDbPath);
        Directory::Create(Path::DirectoryName(downloadPath));
    } catch (const std::exception& error) {
        Log::Warning("Refused catalogue {} of version {}: {}", bundleInfoDbPath, version.VersionHash, error.what());
        return callback(false);
    }
    // The archive and its unpacked folder lie side by side: "db.zip" unpacks into
    // "db.zip.unpacked".
    const std::string unpacked = downloadPath + ".unpacked";
    // Held by the callback, so the service outlives the transfer even if its other owners let go.
    const auto self = Self(this);
    const bool isQueued = DownloadAndExtractFiles(
        version.BaseUrl + bundleInfoDbPath, downloadPath, unpacked, [self, version, unpacked, callback](bool success) {
            if (success) {
                try {
                    self->InstallCatalogue(unpacked, version);
                } catch (const std::exception& error) {
                    Log::Warning("The catalogue of {} is not installed: {}", version.VersionHash, error.what());
                    success = false;
                }
            }
            // Runs after success and failure alike, and before the callback, so the caller never
            // finds the folder in use. A failed delete is only logged and doesn't change the
            // result.
            try {
                Directory::Delete(unpacked, true);
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
            callback(success);
        });
    if (!isQueued)
        callback(false);
}

/// The catalogue is tested before it replaces the one in use, and the packing list is adopted only with it.
void NewBundleUpdateService::InstallCatalogue(const std::string& folder, const PackingList& version)
{
    const std::string fetched = Path::Join(folder, BundleInfoDB::FileName);
    if (!BundleInfoDB::IsCatalogue(fetched))
        throw FormatError("The fetched catalogue is not sound");
    const auto catalogue = BundleInfoDB::Instance();
    // The connection is closed before its file is replaced. From here on each way out must open
    // the catalogue again, or later queries would find none.
    catalogue->CloseBundleInfoDbConnect();
    try {
        Directory::Create(_streamingAssetsPath);
        SQLite::DatabaseFile::Replace(fetched, BundleInfoDbFilePath());
    } catch (...) {
        // Opens whatever file is in place, then passes the error on to SetBundleInfoDb, which
        // reports it as false.
        catalogue->SetupBundleInfoDb(BundleInfoDbFilePath());
        throw;
    }
    catalogue->SetupBundleInfoDb(BundleInfoDbFilePath());
    {
        const std::lock_guard lock(_mutex);
        // The cached answers were worked out from the old catalogue's rows; the new one may give a
        // tag other files or digests.
        _downloadedTags.clear();
    }
    SetPackingList(version, true);
}

// False means that the work will not run, and the caller must then report the failure itself. An
// item that is already cancelled when it comes back from the pool counts as refused too.
bool NewBundleUpdateService::Queue(ThreadPool& pool, std::function<void()> work, WorkItemPriority priority)
{
    if (pool.IsShutDown())
        return false;
    // A script's clock waits for transfers.
    const auto item = pool.Queue([work = std::move(work), hold = RealTimeHold()] { work(); }, priority);
    return !item->IsCanceled();
}

bool NewBundleUpdateService::DownloadFile(std::string url, std::string downloadPath, Callback callback,
                                          ProgressCallback onProgress)
{
    return Queue(
        _downloadPool,
        [url, downloadPath, callback, onProgress] {
            // A failure can be reported twice, by OnError and by the final state, but the callback
            // must run once. OnError calls end(false), the exchange finds false and the callback
            // runs; the later end(false) finds true and does nothing. It also covers a callback
            // that throws: the catch below can't call it a second time.
            std::atomic<bool> hasEnded = false;
            const auto end = [&](bool success) {
                if (!hasEnded.exchange(true) && callback)
                    callback(success);
            };
            try {
                // A leftover of an earlier run is no part of this file.
                File::Delete(downloadPath);
                Directory::Create(Path::DirectoryName(downloadPath));
                const auto downloader =
                    Vessa::Net::FileDownloader::FileDownloaderFactory::Create(url, downloadPath, false);
                downloader->BufferSize = 8192;
                // Starts at -1 so that 0 percent is reported as well.
                int percent = -1;
                // The handlers hold this work item's locals by reference, so they may run only
                // until the item ends. Cancelling takes effect at a progress event, which is where
                // a running download looks for it.
                downloader->OnProgressChanged.Add([&](FileDownloader& download) {
                    if (WorkItem::IsCurrentCanceled()) {
                        Log::Info("Work item has been cancelled");
                        return download.Cancel();
                    }
                    const int now = static_cast<int>(download.Progress() * 100);
                    // Fractions of 0.421 and 0.428 both come to 42, so the caller hears 0.42 once
                    // and not at every buffer.
                    if (onProgress && now != percent)
                        onProgress(static_cast<float>(percent = now) / 100);
                });
                downloader->OnError.Add([&](FileDownloader&, std::exception_ptr error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& exception) {
                        Log::Warning("Download of {} failed: {}", url, exception.what());
                    }
                    end(false);
                });
                downloader->Download();
                // A cancelled download ends in silence: the callback gets neither true nor false.
                // Whoever cancels has to settle the state of those who wait.
                if (WorkItem::IsCurrentCanceled() || downloader->State() == States::Cancelled) {
                    hasEnded = true;
                    return;
                }
                end(downloader->State() == States::Complete);
            } catch (const std::exception& error) {
                Log::Warning("Download of {} failed: {}", url, error.what());
                end(false);
            }
        },
        WorkItemPriority::AboveNormal);
}

bool NewBundleUpdateService::ExtractFile(std::string sourcePath, std::string targetPath, Callback callback,
                                         bool deleteFile)
{
    return Queue(
        _extractPool,
        [sourcePath, targetPath, callback, deleteFile] {
            bool success = false;
            try {
                success = ExtractEntries(sourcePath, targetPath);
                // The result is already set, so a failed delete doesn't turn a whole extraction
                // into a failure. The archive goes even when some entries failed, and another
                // attempt has to download it again.
                if (deleteFile)
                    File::Delete(sourcePath);
            } catch (const std::exception& error) {
                Log::Warning("Cannot extract {}: {}", sourcePath, error.what());
                File::DeleteLeftover(sourcePath);
            }
            if (!WorkItem::IsCurrentCanceled() && callback)
                callback(success);
        },
        WorkItemPriority::Highest);
}

// The result tells only whether the download was queued. If the extraction pool refuses the
// archive later, that comes as callback(false) on the download worker. Exactly one of the branches
// below passes the callback on or runs it, so it is never called twice.
bool NewBundleUpdateService::DownloadAndExtractFiles(std::string url, std::string downloadPath, std::string targetPath,
                                                     Callback callback, ProgressCallback onProgress)
{
    const auto self = Self(this);
    return DownloadFile(
        url, downloadPath,
        [self, downloadPath, targetPath, callback](bool success) {
            if (!success)
                return callback(false);
            if (!self->ExtractFile(downloadPath, targetPath, callback, true))
                callback(false);
        },
        std::move(onProgress));
}

// The download pool keeps its thread limit; just its priority drops.
void NewBundleUpdateService::UpdateThreadPoolsSetting()
{
    _downloadPool.SetPriority(ThreadPriority::Lowest);
    _extractPool.SetPriority(ThreadPriority::Lowest);
    _extractPool.SetMaxThreads(2);
}

void NewBundleUpdateService::GetThreadPoolsConfig() const
{
    Log::Info("Extract : {} {}", PriorityName(_extractPool.Priority()), _extractPool.MaxThreads());
    Log::Info("Download : {}", PriorityName(_downloadPool.Priority()));
}

void NewBundleUpdateService::ShowExtractStpStatus() const
{
    Log::Info("ActiveThreads:{}", _extractPool.ActiveThreads());
    Log::Info("Concurrency:{}", _extractPool.MaxThreads());
    Log::Info("InUseThreads:{}", _extractPool.BusyThreads());
    Log::Info("IsIdle:{}", _extractPool.IsIdle());
    Log::Info("ThreadPoolPriority:{}", PriorityName(_extractPool.Priority()));
    Log::Info("WorkItemsCount:{}", _extractPool.QueuedItems());
}

// Both pools are emptied before either is shut down, so the waiting time isn't spent on queued
// work. Running items notice the cancel at their next progress event or archive entry. Each pool
// gets a second, about two in all. After this Queue refuses new work.
void NewBundleUpdateService::ShutDownThreadPools()
{
    using namespace std::chrono_literals;
    try {
        Log::Info("Extract shutting down");
        _extractPool.CancelAll();
        Log::Info("Download shutting down");
        _downloadPool.CancelAll();
        Log::Info("Extract Shutdown");
        _extractPool.Shutdown(1000ms);
        Log::Info("Download Shutdown");
        _downloadPool.Shutdown(1000ms);
    } catch (const std::exception& error) {
        Log::Error("shutdown thread pools has exception!");
        Log::Exception(error);
    }
}

// Looks at the record's status alone, not at its digest. A file with an older digest can therefore
// be downloaded here and still outdated for GetOutdatedBundleZipName.
bool NewBundleUpdateService::IsBundleDownloadedByFileName(const std::string& fileName)
{
    return UserBundleDownloadInfoController::Instance()
        ->GetUserBundleDownloadInfoByBundleInfoName(fileName)
        .IsDownloaded();
}

bool NewBundleUpdateService::IsBundleDownloadedByBundleName(const std::string& bundleName)
{
    const auto rows = BundleInfoDB::Instance()->GetBundleInfoListByBundleName(bundleName);
    return std::ranges::all_of(*rows, [](const BundleInfo& row) { return IsBundleDownloadedByFileName(row.FileName); });
}

// Only a yes is cached, so a tag with missing files is worked out anew at each call and turns true
// once the last file is recorded. The lock is released during the queries, which keeps other
// threads from waiting on the databases.
bool NewBundleUpdateService::IsBundleDownloadedByTag(const std::string& tag)
{
    {
        const std::lock_guard lock(_mutex);
        if (_downloadedTags.contains(tag))
            return true;
    }
    const auto rows = BundleInfoDB::Instance()->GetBundleInfosByTag(tag);
    if (rows->empty())
        return true;
    // Rows without a file name have nothing to download and can't hold the tag back.
    for (const auto& row : *rows)
        if (!row.FileName.empty() && !IsBundleDownloadedByFileName(row.FileName))
            return false;
    const std::lock_guard lock(_mutex);
    _downloadedTags.insert(tag);
    return true;
}

bool NewBundleUpdateService::IsBundleDownloadedByTags(const Names& tags)
{
    return std::ranges::all_of(tags, [&](const std::string& tag) { return IsBundleDownloadedByTag(tag); });
}

// A name ending in ".bun" stands for a whole bundle: with four catalogue rows it gives four
// changes, written in one call. Any other name is taken as a single file.
void NewBundleUpdateService::SaveToHistory(const std::string& name)
{
    const auto catalogue = BundleInfoDB::Instance();
    std::vector<UserBundleDownloadInfoController::Change> changes;
    if (name.ends_with(".bun")) {
        const auto rows = catalogue->GetBundleInfoListByBundleName(name);
        for (const auto& row : *rows)
            changes.push_back({row.FileName, row.FileMd5, UserBundleHistoryStatus::Downloaded});
    } else {
        changes.push_back(
            {name, catalogue->GetBundleInfoByFileName(name).FileMd5, UserBundleHistoryStatus::Downloaded});
    }
    UserBundleDownloadInfoController::Instance()->UpdateRecords(changes);
}

void NewBundleUpdateService::EnqueueBundleFile(const std::string& bundleFileName)
{
    UserBundleDownloadInfoController::Instance()->UpdateRecord(bundleFileName, {}, UserBundleHistoryStatus::Queued);
}

// Weighs one download of the whole bundle against single files. The bundle wins when at least half
// of its rows are outdated, or when its files can't be fetched singly. A failure gives an empty
// list, which a caller can't tell from "nothing to fetch" except by the log.
NewBundleUpdateService::Names NewBundleUpdateService::GetOutdatedBundleZipName(const std::string& bundleName,
                                                                               const std::string& fileName)
{
    try {
        const auto history = UserBundleDownloadInfoController::Instance();
        const auto catalogue = BundleInfoDB::Instance();
        const bool isHistoryEmpty = history->IsEmpty();
        const bool hasFurniturePath = !FurnitureDownloadPath().empty();
        const auto judge = [&](const std::string& bundle, Names* outdatedNames, bool& hasArchive) {
            const auto rows = catalogue->GetBundleInfoListByBundleName(bundle);
            int outdated = 0;
            for (const auto& row : *rows) {
                hasArchive = hasArchive || row.FileName.ends_with(".assetbundle");
                // With no history at all each row is outdated, so the lookups are skipped. The
                // count then equals the number of rows and the bundle is chosen whole, which is
                // why no names need collecting.
                if (isHistoryEmpty) {
                    ++outdated;
                    continue;
                }
                if (IsOutdated(row, history->GetUserBundleDownloadInfoByBundleInfoName(row.FileName))) {
                    ++outdated;
                    if (outdatedNames)
                        outdatedNames->push_back(row.FileName);
                }
            }
            // The half stays a fraction so that odd counts aren't rounded down: of 5 rows the half
            // is 2.5, so 3 outdated rows take the bundle and 2 don't. Of 4 rows, 2 are enough.
            return std::pair(static_cast<float>(rows->size()) * 0.5f, outdated);
        };

        if (!bundleName.empty()) {
            Names outdatedNames;
            bool hasArchive = false;
            const auto [half, outdated] = judge(bundleName, &outdatedNames, hasArchive);
            // A bundle without catalogue rows ends here too, since 0 <= 0, and is fetched whole.
            if (half <= static_cast<float>(outdated))
                return {bundleName};
            // Without a furniture path there is no place to get a single ".assetbundle" file from.
            // One such row, outdated or not, makes the whole bundle necessary.
            if (outdated >= 1 && !hasFurniturePath && hasArchive)
                return {bundleName};
            if (outdated == 0)
                return {};
            if (fileName.empty() && outdatedNames.empty())
                return {bundleName};
            // Bundles with this prefix are never split, however few of their files are outdated.
            if (bundleName.starts_with("shop-"))
                return {bundleName};
            return outdatedNames;
        }

        const auto row = catalogue->GetBundleInfoByFileName(fileName);
        // The catalogue doesn't know the file, so there is no bundle to judge.
        if (row.BundleInfoId < 1)
            return {};
        bool hasArchive = false;
        const auto [half, outdated] = judge(row.BundleName, nullptr, hasArchive);
        if (half <= static_cast<float>(outdated))
            return {row.BundleName};
        if (outdated == 0)
            return {};
        // Here just the asked file's own ending counts, not those of the other rows as in the
        // branch above.
        if (fileName.ends_with(".assetbundle") && !hasFurniturePath)
            return {row.BundleName};
        if (row.BundleName.starts_with("shop-"))
            return {row.BundleName};
        return {fileName};
    } catch (const std::exception& error) {
        const std::string place = fmt::format("Get OutdatedBundle , bundleName:{} , fileName:{}", bundleName, fileName);
        Milestones::Breadcrumb(place);
        Log::Warning("{}: {}", place, error.what());
        return {};
    }
}

// Calls add up: names are appended and the flag is only ever cleared, so a second call doesn't
// forget what the first one found.
void NewBundleUpdateService::CheckOutdatedBundles()
{
    try {
        const auto history = UserBundleDownloadInfoController::Instance();
        // Held here: a quit may empty the catalogue's cache while a worker goes through the rows.
        const auto rows = BundleInfoDB::Instance()->GetBundleInfosByTag(InitialTag);
        for (const auto& row : *rows) {
            const auto record = history->GetUserBundleDownloadInfoByBundleInfoName(row.FileName);
            // A current file is passed over before its bundle is judged, which would read all of
            // the bundle's rows again.
            if (record.IsDownloaded() && !record.Md5.empty() && Strings::EqualsIgnoreCase(record.Md5, row.FileMd5))
                continue;
            for (const auto& name : GetOutdatedBundleZipName(row.BundleName, row.FileName)) {
                if (name.empty())
                    continue;
                IsInitialBundleDownloaded = false;
                // Each outdated row judges its bundle anew, so a bundle with three outdated rows
                // can give its name three times; it is listed once.
                if (std::ranges::find(OutdatedInitialBundleInfoNameList, name) ==
                    OutdatedInitialBundleInfoNameList.end())
                    OutdatedInitialBundleInfoNameList.push_back(name);
            }
        }
    } catch (const std::exception& error) {
        Log::Warning("start check and download outdated bundle {}", error.what());
    }
}

/// The older history is a JSON table of file names and digests. A file cut off by a kill is mended first.
void NewBundleUpdateService::ImportOlderHistory() const
{
    const std::string path = Path::Join(_secureDocumentPath, OlderHistoryFileName);
    const auto history = UserBundleDownloadInfoController::Instance();
    if (!File::Exists(path)) {
        // The placeholder is valid JSON but no table, so later runs read it and stop at the
        // IsTable test.
        File::WriteAllText(path, "\"\"");
        return;
    }
    // Only a newly made database takes over the older records; otherwise they would overwrite
    // newer ones at each start.
    if (history->IsDBCreatedBefore())
        return;
    std::string text = File::ReadAllText(path);
    if (!text.ends_with('}')) {
        const auto lines = File::ReadAllLines(path);
        const auto quotes = [](const std::string& line) { return std::ranges::count(line, '"'); };
        // A whole member line, such as "a.bun": "12", has four quotes. If the last line has
        // another number, lines are dropped from the end until one has four; then the comma after
        // it goes and a brace closes the table. So a file cut off inside "b.bun": "9f keeps a.bun
        // and loses b.bun.
        if (lines.size() >= 2 && quotes(lines.back()) != 4) {
            // The extra 1 is the line break. The first line has none before it, so the minimum
            // keeps the size from running below zero.
            for (auto line = lines.rbegin(); line != lines.rend() && quotes(*line) != 4; ++line)
                text.resize(text.size() - std::min(text.size(), line->size() + 1));
            text = Strings::TrimEnd(text);
            if (text.ends_with(','))
                text.pop_back();
            text += "}";
        }
    }
    const auto table = Json::TryParse(text);
    if (!table || !table->IsTable())
        return;
    std::vector<UserBundleDownloadInfoController::Change> changes;
    std::set<std::string> seen;
    for (const auto& member : table->Members()) {
        // The first of two equal keys wins.
        if (!seen.insert(member.Key).second) {
            Log::Error("why have same key in bundle history!?");
            continue;
        }
        // The digest is the one from the older file, not the catalogue's, so a file that has
        // changed since then is still found outdated.
        changes.push_back({member.Key, member.Value.ToString(), UserBundleHistoryStatus::Downloaded});
    }
    // Caught here and not in Open, so that a failed write doesn't keep ImportOlderQueue from
    // running.
    try {
        history->UpdateRecords(changes);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Runs after ImportOlderHistory, so for a name in both files the queue's status is written last.
// The older queue has no digests, only states.
void NewBundleUpdateService::ImportOlderQueue() const
{
    const std::string path = Path::Join(_secureDocumentPath, OlderQueueFileName);
    const auto history = UserBundleDownloadInfoController::Instance();
    if (!File::Exists(path)) {
        File::WriteAllText(path, "");
        return;
    }
    if (history->IsDBCreatedBefore())
        return;
    const auto table = Json::TryParse(File::ReadAllText(path));
    if (!table || !table->IsTable())
        return;
    std::vector<UserBundleDownloadInfoController::Change> changes;
    for (const auto& member : table->Members()) {
        const std::string state = member.Value.ToString();
        // A state other than these two, even an unknown one, becomes Queued.
        const auto status = state == "Downloading" ? UserBundleHistoryStatus::Downloading
                            : state == "Outdated"  ? UserBundleHistoryStatus::Outdated
                                                   : UserBundleHistoryStatus::Queued;
        changes.push_back({member.Key, {}, status});
    }
    history->UpdateRecords(changes);
}
