#include "bundles/update/BundleUpdateService.h"

#include "bundles/BundleInfoDB.h"
#include "bundles/BundleUpdateServiceConfiguration.h"
#include "bundles/MainThreadPost.h"
#include "bundles/NewBundleUpdateService.h"
#include "bundles/UserBundleDownloadInfoController.h"
#include "bundles/update/BundleUpdateInfo.h"
#include "bundles/update/GeneralBundleUpdateServiceWebService.h"
#include "device/Device.h"
#include "engine/RealTimeHold.h"
#include "engine/resources/Resources.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "net/datamodel/DataModel.h"
#include "runtime/Error.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/threading/WorkItem.h"
#include "runtime/time/Stopwatch.h"

#include <map>
#include <mutex>

namespace Vessa::WebService {

/// What the file work of set-up hands back to the main thread.
struct SetupOutcome {
    bool Success = false;
    bool NotEnoughSpace = false;
    int64_t RequiredSpace = 0;
    std::string ExceptionMessage;
    std::string ErrorMessage;
    std::optional<BundleUpdateProgress> Error;
};

namespace {

using Registry = std::map<std::type_index, std::map<std::string, Ptr<BundleUpdateService>>>;

Registry& Services()
{
    static Registry registry;
    return registry;
}

/// Two loads of one missing file (a picture's decode and a widget's request for it) may put it back at the same
/// moment; they take turns, so that neither renames a file the other is still writing.
std::mutex& PutBackTurns()
{
    static std::mutex turns;
    return turns;
}

Ptr<ApplicationDetails> Details()
{
    try {
        return ApplicationDetails::CurrentDetails();
    } catch (const std::exception& error) {
        // Tools and tests that run without a skin have no details; the callers then use the defaults.
        Log::Info("No skin is chosen, so the defaults stand: {}", FullText(error));
        return nullptr;
    }
}

std::string ShortVersion(const std::string& version)
{
    const auto numbers = ApplicationDetails::GetApplicationVersion(version);
    return fmt::format("{}.{}", numbers.size() > 0 ? numbers[0] : 0, numbers.size() > 1 ? numbers[1] : 0);
}

/// Keeps `report` as the latest of one kind of work; an error is logged under `what` as it comes, not again while it
/// stands.
void KeepProgress(BundleUpdateProgress& kept, const BundleUpdateProgress& report, std::string_view what)
{
    if (report.State == BundleUpdateProgressState::Error && kept.State != report.State)
        Log::Warning("{}: {}", what, report.ToString());
    kept = report;
}

/// A failure of set-up, logged, and handed back as the set-up's error.
SetupOutcome FailedSetup(const std::exception& error)
{
    Log::Error("Setup error: {}", FullText(error));
    SetupOutcome outcome;
    outcome.Error = BundleUpdateProgress{.State = BundleUpdateProgressState::Error,
                                         .Message = fmt::format("Setup error: {}", FullText(error))};
    return outcome;
}

/// The file work of set-up, done; what it throws is the set-up's error.
SetupOutcome RunSetup(const std::function<SetupOutcome()>& work)
{
    try {
        return work();
    } catch (const std::exception& error) {
        return FailedSetup(error);
    }
}

/// The file's place in the cache folder; empty without a storage layout. A name that leads out of it throws.
std::string CachedFilePath(const std::string& name)
{
    std::string folder;
    try {
        folder = IO::StoragePath::Instance()->CachePath();
    } catch (const std::exception& error) {
        Log::Info("No cache folder to look in: {}", FullText(error));
        return {};
    }
    return Path::JoinInside(folder, name);
}

/// Empties the folder but keeps it.
void EmptyFolder(const std::string& folder)
{
    if (!Directory::Exists(folder))
        return;
    for (const auto& file : Directory::Files(folder))
        File::Delete(file);
    for (const auto& child : Directory::Directories(folder))
        Directory::Delete(child, true);
}

/// Every entry is written inside the folder, or fails alone.
struct Unpacked {
    int Failed = 0;
    std::string LastError;
};

/// Tells each entry done, a failed one too, with the uncompressed bytes of the entries so far and of all.
using EntryProgress = std::function<void(int done, int total, int64_t bytes, int64_t totalBytes)>;

/// What an unpacking does beside writing its entries.
struct UnpackSteps {
    EntryProgress OnEntry;
    /// Between entries, once the work item that runs it has been cancelled.
    bool StopsWhenCancelled = false;
    /// Logged with the failure of an entry.
    std::string FailureText = "Exception during extract initial bundles";
};

/// A shipped archive is read from a copy in the temporary folder, under its own name, which goes once it is unpacked.
std::string CopyToTemporary(const std::string& shipped, const std::string& temporary, const std::string& name)
{
    const std::string copy = Path::JoinInside(temporary, name);
    Directory::Create(Path::DirectoryName(copy));
    File::Copy(shipped, copy, true);
    return copy;
}

Unpacked Unpack(const std::string& archivePath, const std::string& folder, const UnpackSteps& steps)
{
    const ZipReader archive(archivePath);
    Unpacked result;
    const int total = static_cast<int>(archive.Entries().size());
    int64_t totalBytes = 0;
    for (const auto& entry : archive.Entries())
        totalBytes += entry.UncompressedSize;
    int done = 0;
    int64_t bytes = 0;
    for (const auto& entry : archive.Entries()) {
        if (steps.StopsWhenCancelled && WorkItem::IsCurrentCanceled())
            break;
        try {
            if (!entry.IsDirectory())
                archive.Extract(entry, folder);
        } catch (const std::exception& error) {
            Log::Warning("{}: {}", steps.FailureText, error.what());
            ++result.Failed;
            result.LastError = error.what();
        }
        ++done;
        bytes += entry.UncompressedSize;
        if (steps.OnEntry)
            steps.OnEntry(done, total, bytes, totalBytes);
    }
    return result;
}

}

BundleUpdateService::BundleUpdateService()
{
    if (const auto details = Details())
        ApplicationVersion = details->ApplicationVersion;
}

BundleUpdateService::~BundleUpdateService() = default;

Ptr<GeneralBundleUpdateServiceWebService> BundleUpdateService::MakeWebService(const std::string& updateServiceDmName,
                                                                              const CheckForUpdateSettings& settings)
{
    return New<GeneralBundleUpdateServiceWebService>(updateServiceDmName, settings.RequestMethod);
}

Ptr<BundleUpdateService> BundleUpdateService::GetOrCreate(std::type_index type,
                                                          const std::function<Ptr<BundleUpdateService>()>& make,
                                                          const Ptr<GeneralBundleUpdateServiceWebService>& webService,
                                                          const CheckForUpdateSettings& settings,
                                                          const std::string& bundleName, bool autoSetup)
{
    const std::string name = bundleName.empty() ? DefaultBundleName : bundleName;
    // A service of another kind than the plain one is told apart by its kind, and by the name it asks for, so that no
    // caller is handed a service that asks another server.
    const auto& asking = *webService;
    const std::string asked = typeid(asking) == typeid(GeneralBundleUpdateServiceWebService)
                                  ? asking.UpdateServiceDmName
                                  : fmt::format("{}:{}", TypeName(typeid(asking)), asking.UpdateServiceDmName);
    const std::string key =
        fmt::format("{},{},{},{},{},{}", asked, settings.ImageQualityName(), settings.PlatformName(),
                    settings.TextureQualityName(), settings.VersionHash, name);
    auto& service = Services()[type][key];
    if (!service) {
        service = make();
        service->_webService = webService;
        service->_settings = settings;
        service->_bundleName = name;
    }
    if (autoSetup)
        service->Setup();
    return service;
}

std::string BundleUpdateService::UpdateServiceDmName() const
{
    return _webService ? _webService->UpdateServiceDmName : std::string();
}

void BundleUpdateService::Reset(std::type_index type)
{
    Services().erase(type);
}

void BundleUpdateService::ForgetHistory()
{
    Log::Warning("The content folder was cleared; every bundle is unpacked or fetched again");
    // The package list, the history and the queue: the launch then goes on as the first one did.
    for (const std::string& file :
         Directory::Files(Folders.SecureDocuments, std::string(IO::StoragePath::ContentRecordsPrefix) + "*"))
        File::Delete(file);
}

void BundleUpdateService::ClearHistory(std::type_index type)
{
    if (const auto found = Services().find(type); found != Services().end())
        for (const auto& [key, service] : found->second) {
            service->ResetStatus();
            service->Dispose();
        }
    Reset(type);
}

int64_t BundleUpdateService::DiskSpaceAvailable()
{
    if (const int64_t fake = FakeDiskSpaceAvailable; fake >= 0)
        return fake;
    try {
        return Device::FreeDiskSpace(Vessa::IO::StoragePath::Instance()->CachePath());
    } catch (const std::exception& error) {
        // Before the storage folders are known, the data folder stands for the cache, which lies on the same disk.
        Log::Info("The cache folder is not known yet, so the data folder's disk is measured: {}", FullText(error));
        return Device::FreeDiskSpace(Device::PersistentDataFolder());
    }
}

std::optional<std::string> BundleUpdateService::FindShippedFile(const std::string& name) const
{
    if (Folders.Shipped.empty())
        return Resources::FindFile(name);
    const std::string path = Path::Join(Folders.Shipped, name);
    return File::Exists(path) ? std::optional(path) : std::nullopt;
}

void BundleUpdateService::CopyFileFromStreamingAssetsAsync(const std::string& file, const std::string& destinationPath,
                                                           const std::function<void()>& onComplete) const
{
    const auto shipped = FindShippedFile(file);
    if (!shipped)
        throw FileError("{} does not ship with the game", file);
    if (const Bytes bytes = File::ReadAllBytes(*shipped); !bytes.empty()) {
        Directory::Create(Path::DirectoryName(destinationPath));
        File::WriteAllBytes(destinationPath, bytes);
    }
    if (onComplete)
        onComplete();
}

bool BundleUpdateService::RestoreShippedFile(const std::string& fileName)
{
    if (!UseNewBundleUpdateService || !_isSetupComplete)
        return false;
    const std::scoped_lock turn(PutBackTurns());
    try {
        const BundleInfo row = BundleInfoDB::Instance()->GetBundleInfoByFileName(fileName);
        if (row.BundleInfoId < 1)
            return false;
        const auto shipped = FindShippedFile(row.BundleName);
        if (!shipped)
            return false;
        const ZipReader archive(*shipped);
        const ZipEntryInfo* entry = archive.Find(fileName);
        // A bundle of an older version than the catalogue's would only bring back what the catalogue outdates.
        if (!entry || entry->IsDirectory() ||
            !Strings::EqualsIgnoreCase(Hex::Encode(Digest::Md5(archive.Read(*entry))), row.FileMd5))
            return false;
        archive.Extract(*entry, Folders.Content);
        UserBundleDownloadInfoController::Instance()->UpdateRecord(fileName, row.FileMd5,
                                                                   UserBundleHistoryStatus::Downloaded);
        Log::Info("{} is unpacked again from the shipped {}", fileName, row.BundleName);
        return true;
    } catch (const std::exception& error) {
        Log::Warning("{} cannot be unpacked again from the shipped bundles: {}", fileName, error.what());
        return false;
    }
}

std::string BundleUpdateService::ApplicationBuildVersion() const
{
    std::string version = ApplicationVersion;
    if (const auto details = Details()) {
        if (!details->BuildVersion.empty())
            version += "@" + details->BuildVersion;
        if (details->BundleVersionCode > 0)
            version += "#" + std::to_string(details->BundleVersionCode);
    }
    return version;
}

const std::string& BundleUpdateService::LastAppVersion()
{
    if (!_lastAppVersion) {
        const auto preferences = IO::Preferences::Instance();
        _lastAppVersion = preferences ? preferences->GetString(LastAppVersionKey) : std::string();
    }
    return *_lastAppVersion;
}

std::string BundleUpdateService::GetPackageName(const std::string& tag) const
{
    const std::string name = tag.empty() ? std::string(DefaultTag) : tag;
    if (_bundleName.empty())
        return name;
    return fmt::format(BundlePackageNameFormat, _bundleName, name, _settings.PlatformName(),
                       _settings.TextureQualityName(), _settings.ImageQualityName());
}

std::string BundleUpdateService::GetPackagePath(const std::string& tag) const
{
    return Path::Join(Folders.SecureDocuments, fmt::format(BundlePackageFileNameFormat, GetPackageName(tag)));
}

std::string BundleUpdateService::GetHistoryPath(const std::string& tag) const
{
    return Path::Join(Folders.SecureDocuments, fmt::format(BundleHistoryFileNameFormat, GetPackageName(tag)));
}

void BundleUpdateService::ResetBundleHistory(const std::string& packagePath, const std::string& userPackagePath)
{
    SetSetupProgress({.State = BundleUpdateProgressState::Processing, .Message = "reset bundle history json"});
    if (!File::Exists(userPackagePath))
        return;
    // Looked for as any file is: in the content folder, then the cache, then among the shipped files.
    std::optional<std::string> found;
    if (const std::string content = Path::Join(Folders.Content, packagePath); File::Exists(content))
        found = content;
    else if (const std::string cache = CachedFilePath(packagePath); !cache.empty() && File::Exists(cache))
        found = cache;
    else
        found = FindShippedFile(packagePath);
    if (!found)
        return;
    History()->Reset(*BundleHistoryInfo::Create(File::ReadAllText(*found)));
}

void BundleUpdateService::DeleteStaleStateFiles() const
{
    std::vector<std::string> folders{Folders.Content};
    try {
        folders.push_back(IO::StoragePath::Instance()->CachePath());
    } catch (const std::exception& error) {
        // Without a storage layout there is no cache folder of older builds to clean.
        Log::Info("No cache folder to clean: {}", FullText(error));
    }
    for (const std::string& folder : folders)
        if (!folder.empty())
            for (const std::string& path : {GetPackagePath(), GetHistoryPath()})
                File::Delete(Path::Join(folder, Path::FileName(path)));
}

void BundleUpdateService::ResetStatus()
{
    DeleteStaleStateFiles();
    File::Delete(GetPackagePath());
}

void BundleUpdateService::Shutdown() {}

void BundleUpdateService::Dispose()
{
    {
        const std::lock_guard lock(_stateFilesMutex);
        _package.reset();
        _history.reset();
    }
    _webService.reset();
}

void BundleUpdateService::SetSetupProgress(BundleUpdateProgress report)
{
    KeepProgress(_setupProgress, report, "Setup");
    if (report.State == BundleUpdateProgressState::Processing)
        _overallProgress = report;
}

void BundleUpdateService::SetCheckForUpdateProgress(BundleUpdateProgress report)
{
    KeepProgress(_checkProgress, report, "Check for update");
    if (report.State == BundleUpdateProgressState::Processing)
        _overallProgress = report;
}

void BundleUpdateService::SetCurrentProgress(BundleUpdateProgress report)
{
    KeepProgress(_currentProgress, report, "Current");
    if (report.State == BundleUpdateProgressState::Processing ||
        report.State == BundleUpdateProgressState::UpdateComplete || report.State == BundleUpdateProgressState::Error)
        _overallProgress = report;
}

void BundleUpdateService::SetupAsync()
{
    const std::function<SetupOutcome()> work = StartSetup();
    if (!work)
        return;
    const auto self = Self(this);
    // A script's clock and its frames wait for the disk.
    QueueWorkerJob([self, work, hold = RealTimeHold(), local = LocalWorkHold()] {
        const SetupOutcome outcome = RunSetup(work);
        MainThreadPost::Later([self, outcome] { self->AfterSetup(outcome); });
    });
}

void BundleUpdateService::Setup()
{
    if (const std::function<SetupOutcome()> work = StartSetup())
        AfterSetup(RunSetup(work));
}

std::function<SetupOutcome()> BundleUpdateService::StartSetup()
{
    try {
        return BeginSetup();
    } catch (const std::exception& error) {
        AfterSetup(FailedSetup(error));
        return {};
    }
}

/// Runs on the main thread; what it hands to the worker is copies, and the worker reports back through the queue.
std::function<SetupOutcome()> BundleUpdateService::BeginSetup()
{
    if (IsSetupStarted() || _isSetupComplete)
        return {};
    SetSetupProgress({.State = BundleUpdateProgressState::Checking, .Message = "starting setup"});
    const bool isChanged = IsAppVersionChanged();
    const bool isNew = IsNewlyInstalled();
    if (Folders.SecureDocuments.empty() || Folders.Content.empty() || Folders.Temporary.empty()) {
        const auto storage = IO::StoragePath::Instance();
        if (Folders.SecureDocuments.empty())
            Folders.SecureDocuments = storage->SecureDocumentPath();
        if (Folders.Content.empty())
            Folders.Content = storage->StreamingAssetsPath();
        if (Folders.Temporary.empty())
            Folders.Temporary = storage->TemporaryPath();
        if (Folders.Content == storage->StreamingAssetsPath() && storage->TakeCacheLost())
            ForgetHistory();
    }
    if (UseNewBundleUpdateService && !nbus)
        nbus = New<NewBundleUpdateService>(Folders.SecureDocuments, Folders.Content, Folders.Temporary);

    const auto self = Self(this);
    const auto report = [self](BundleUpdateProgress progress) {
        MainThreadPost::Later([self, progress] { self->SetSetupProgress(progress); });
    };
    return [self, isChanged, isNew, report] {
        auto& service = *self;
        MainThreadPost::Later([self] { self->OnSetupStart(); });
        const auto& folders = service.Folders;
        const std::string packageFile = Path::FileName(service.GetPackagePath());
        const std::string packagePath = service.GetPackagePath();
        EmptyFolder(folders.Temporary);
        Directory::Create(folders.SecureDocuments);
        Directory::Create(folders.Content);

        if (isChanged) {
            report({.State = BundleUpdateProgressState::Processing, .Message = "cleaning up bundle package json"});
            // The history in the secure documents folder stays: it says what is on the device.
            service.DeleteStaleStateFiles();
            File::Delete(packagePath);
        }
        report({.State = BundleUpdateProgressState::Processing, .Message = "restoring bundle package json"});
        SetupOutcome outcome;
        bool isRestored = false;
        if (!File::Exists(packagePath))
            if (const auto shipped = service.FindShippedFile(packageFile)) {
                File::Copy(*shipped, packagePath, true);
                isRestored = true;
            }
        // A launch killed between the two restores left the package list without its catalogue.
        if (isRestored || ((isNew || isChanged) && !File::Exists(Path::Join(folders.Content, BundleInfoDB::FileName))))
            service.CopyBundleInfoDb(outcome);
        if (service.nbus)
            service.nbus->Open(isNew);
        if (!service.UseNewBundleUpdateService)
            service.Package()->Load();
        // The history may ship too; it is restored like the package list.
        report({.State = BundleUpdateProgressState::Processing, .Message = "restoring bundle package json"});
        if (const std::string historyPath = service.GetHistoryPath(); !File::Exists(historyPath))
            if (const auto shipped = service.FindShippedFile(Path::FileName(historyPath))) {
                File::Copy(*shipped, historyPath, true);
                service.CopyBundleInfoDb(outcome);
            }
        if (!service.UseNewBundleUpdateService && isChanged)
            service.CleanUpOutdatedShippedFiles(report);

        if (!isChanged && !isNew && service.UseNewBundleUpdateService) {
            // What an earlier launch unpacked is checked, so that no lost or cut-off file can stop every later
            // start: then the shipped bundles are unpacked again, with the catalogue first if it cannot be read. A
            // damaged history may have lost the records of the files that are there, which would count as missing.
            bool catalogueUnreadable = false;
            if (service.nbus && UserBundleDownloadInfoController::Instance()->WasRebuilt()) {
                Log::Warning("The download history was damaged; the shipped bundles are unpacked again");
                outcome.Success = service.ExtractInitialBundles(outcome, report);
                return outcome;
            }
            if (!service.IsInitialContentWhole(catalogueUnreadable)) {
                Log::Warning("The content folder lacks initial files; the shipped bundles are unpacked again");
                // By its path: a catalogue that was missing when the updater opened was never given one, and the
                // unpacking would then find no initial rows and pass for done.
                if (catalogueUnreadable) {
                    service.CopyBundleInfoDb(outcome);
                    BundleInfoDB::Instance()->SetupBundleInfoDb(Path::Join(folders.Content, BundleInfoDB::FileName));
                }
                outcome.Success = service.ExtractInitialBundles(outcome, report);
                return outcome;
            }
        }
        if (!isChanged && !isNew) {
            outcome.Success = true;
            return outcome;
        }
        outcome.Success = service.UseNewBundleUpdateService ? service.ExtractInitialBundles(outcome, report)
                                                            : service.ExtractOlderInitialBundles(outcome, report);
        return outcome;
    };
}

/// After an update of the application, the shipped files of the older package list count as the shipped version:
/// the copies in the content folder go, and the history takes their digests, until they are unpacked again. A file
/// placed as it is loses the copy that older builds kept in the cache folder.
void BundleUpdateService::CleanUpOutdatedShippedFiles(const std::function<void(BundleUpdateProgress)>& report)
{
    report({.State = BundleUpdateProgressState::Processing, .Message = "cleaning up outdated bundle files"});
    const auto files = Package()->GetAllBundles();
    const auto& history = History();
    const int total = static_cast<int>(files.size());
    int index = 0;
    for (const auto& file : files) {
        ++index;
        if (file->DirectMode)
            if (const std::string cache = CachedFilePath(file->ContentPath()); !cache.empty())
                File::Delete(cache);
        if (FindShippedFile(file->Name)) {
            File::Delete(Path::JoinInside(Folders.Content, file->ContentPath()));
            history->SetOrRemoveMd5(file->Name, file->Md5);
        }
        report({.State = BundleUpdateProgressState::Processing,
                .Message = "cleaning up outdated bundle files",
                .FileName = file->Name,
                .CurrentCount = index,
                .TotalCount = total});
    }
}

/// The shipped catalogue replaces the one in the content folder.
void BundleUpdateService::CopyBundleInfoDb(SetupOutcome& outcome)
{
    const auto shipped = FindShippedFile("bundle_info.bun");
    if (!shipped) {
        Log::Error("bundle info not exist!!");
        return;
    }
    const auto catalogue = BundleInfoDB::Instance();
    catalogue->CloseBundleInfoDbConnect();
    // A copy that cannot be made, as on a full disk, fails the catalogue as a failed unpacking does, and set-up goes
    // on to say why.
    std::string copy;
    Unpacked unpacked;
    try {
        copy = CopyToTemporary(*shipped, Folders.Temporary, "bundle_info.bun");
    } catch (const FileError& error) {
        Log::Warning("The catalogue could not be copied to be unpacked: {}", error.what());
        unpacked = {.Failed = 1, .LastError = error.what()};
    }
    if (unpacked.Failed == 0) {
        unpacked = Unpack(copy, Folders.Content, {});
        File::Delete(copy);
    }
    // What was beside the old catalogue would be played back into the new one.
    const std::string unpackedPath = Path::Join(Folders.Content, BundleInfoDB::FileName);
    File::Delete(SQLite::DatabaseFile::JournalPath(unpackedPath));
    File::Delete(SQLite::DatabaseFile::LogPath(unpackedPath));
    File::Delete(SQLite::DatabaseFile::SharedMemoryPath(unpackedPath));
    if (unpacked.Failed > 0) {
        outcome.ExceptionMessage = unpacked.LastError;
        outcome.ErrorMessage = "Extract Bundle Info Error";
    } else {
        Log::Info("bundle info db copied");
    }
}

bool BundleUpdateService::IsOutOfRoom(const std::string& error)
{
    return Strings::Contains(error, "No space left") || Strings::Contains(error, "File too large") ||
           Strings::Contains(error, "Disk quota exceeded");
}

bool BundleUpdateService::IsInitialContentWhole(bool& catalogueUnreadable)
{
    try {
        const auto rows = BundleInfoDB::Instance()->GetBundleInfosByTag(BundleInfoDB::InitialTag);
        if (!rows || rows->empty()) {
            catalogueUnreadable = true;
            return false;
        }
        // A file that is there but not recorded was unpacked by a start that ended before its record was written (a
        // kill, or a full disk at the history's commit): the check of what is recorded would fail it at every start
        // without a connection, so it is unpacked again too.
        const auto history = UserBundleDownloadInfoController::Instance();
        for (const auto& row : *rows) {
            const std::string path = Path::JoinInside(Folders.Content, row.FileName);
            const auto size = TryParseLong(row.FileSize);
            if (!File::Exists(path) || (size && *size > 0 && File::Length(path) != *size) ||
                history->GetUserBundleDownloadInfoByBundleInfoName(row.FileName).BundleInfoName.empty())
                return false;
        }
        return true;
    } catch (const std::exception& error) {
        Log::Warning("The catalogue cannot be read: {}", error.what());
        catalogueUnreadable = true;
        return false;
    }
}

bool BundleUpdateService::ExtractInitialBundles(SetupOutcome& outcome,
                                                const std::function<void(BundleUpdateProgress)>& report)
{
    std::string step = "start extract initial";
    report({.State = BundleUpdateProgressState::Extracting, .Message = "start extracting initial bundles"});
    std::vector<std::pair<std::string, std::vector<BundleInfo>>> bundles;
    const auto catalogue = BundleInfoDB::Instance();
    try {
        // Held here: a quit may empty the catalogue's cache while a worker goes through the rows.
        const auto rows = catalogue->GetBundleInfosByTag(BundleInfoDB::InitialTag);
        for (const auto& row : *rows) {
            auto found = std::ranges::find(bundles, row.BundleName, &decltype(bundles)::value_type::first);
            if (found == bundles.end())
                found = bundles.insert(bundles.end(), {row.BundleName, {}});
            found->second.push_back(row);
        }
        // On a first launch the size is not known yet, so only a full disk stops it.
        if (!HasRoomForInitialBundles(nbus->InitialBundleSize(), DiskSpaceAvailable(), outcome.RequiredSpace)) {
            outcome.NotEnoughSpace = true;
            return false;
        }
    } catch (const std::exception& error) {
        Log::Exception(error);
        return true;
    }

    const auto history = UserBundleDownloadInfoController::Instance();
    const int total = static_cast<int>(bundles.size());
    int index = 0;
    for (const auto& [bundle, rows] : bundles) {
        ++index;
        if (WorkItem::IsCurrentCanceled())
            break;
        try {
            report({.State = BundleUpdateProgressState::Extracting,
                    .Message = "extracting initial bundles",
                    .FileName = bundle,
                    .CurrentCount = index,
                    .TotalCount = total});
            const auto shipped = FindShippedFile(bundle);
            if (!shipped) {
                NewBundleUpdateService::EnqueueBundleFile(bundle);
                continue;
            }
            const bool isCatalogue = Strings::Contains(bundle, "bundle_info");
            if (isCatalogue)
                catalogue->CloseBundleInfoDbConnect();
            step = "start copy bundle : " + bundle;
            const std::string copy = CopyToTemporary(*shipped, Folders.Temporary, bundle);
            step = "copied bundle : " + bundle;
            step = "start unzip : " + copy;
            const auto unpacked =
                Unpack(copy, Folders.Content,
                       {.OnEntry =
                            [this, &bundle](int done, int entries, int64_t bytes, int64_t totalBytes) {
                                ExtractInitialBundleProgress(bundle, done, entries, bytes, totalBytes);
                            },
                        .StopsWhenCancelled = true,
                        .FailureText = "Exception during extract initial bundles " + bundle});
            step = "unzip complete : " + copy;
            step = "start delete : " + copy;
            File::Delete(copy);
            step = "deleted : " + copy;
            if (unpacked.Failed > 0) {
                outcome.ExceptionMessage = unpacked.LastError;
                outcome.ErrorMessage = "Extract Initial Bundle Error";
                // A disk that filled while unpacking ends set-up as a full disk, rather than as content that a
                // connection could bring.
                if (IsOutOfRoom(unpacked.LastError)) {
                    outcome.NotEnoughSpace = true;
                    return false;
                }
            }
            if (isCatalogue) {
                step = "start setup bundle info db";
                catalogue->SetupBundleInfoDb(Path::Join(Folders.Content, BundleInfoDB::FileName));
            }
            step = "start save history";
            // A file that failed is not recorded, so that it is fetched again.
            std::vector<UserBundleDownloadInfoController::Change> changes;
            for (const auto& row : rows)
                if (unpacked.Failed == 0 || File::Exists(Path::Join(Folders.Content, row.FileName)))
                    changes.push_back({row.FileName, row.FileMd5, UserBundleHistoryStatus::Downloaded});
            history->UpdateRecords(changes);
            step = "save history complete ";
        } catch (const std::exception& error) {
            Log::Error("Exception during extract initial bundles: {}", error.what());
            outcome.ExceptionMessage = error.what();
            outcome.ErrorMessage = step;
            // A disk too full for the bundle's copy is a full disk too.
            if (IsOutOfRoom(error.what()))
                outcome.NotEnoughSpace = true;
            return false;
        }
    }
    return true;
}

bool BundleUpdateService::ExtractOlderInitialBundles(SetupOutcome& outcome,
                                                     const std::function<void(BundleUpdateProgress)>& report)
{
    report({.State = BundleUpdateProgressState::Extracting, .Message = "start extracting initial bundles"});
    const auto files = Package()->GetInitialBundles();
    const auto& history = History();
    // What the shipped history says of a file tells a file that was never shipped from one that changed.
    Ptr<BundleHistoryInfo> shippedHistory;
    if (const auto shipped = FindShippedFile(Path::FileName(GetHistoryPath())))
        shippedHistory = BundleHistoryInfo::Create(File::ReadAllText(*shipped));

    outcome.RequiredSpace = OlderInitialRequiredSpace();
    if (DiskSpaceAvailable() <= outcome.RequiredSpace) {
        outcome.NotEnoughSpace = true;
        return false;
    }

    const int total = static_cast<int>(files.size());
    int index = 0;
    for (const auto& file : files) {
        ++index;
        report({.State = BundleUpdateProgressState::Extracting,
                .Message = "extracting initial bundles",
                .FileName = file->Name,
                .CurrentCount = index,
                .TotalCount = total});
        try {
            const auto shipped = FindShippedFile(file->Name);
            if (!shipped) {
                const auto recorded = history->GetMd5(file->Name);
                if ((recorded && *recorded != file->Md5) ||
                    (recorded && shippedHistory && !shippedHistory->GetMd5(file->Name)))
                    history->RemoveMd5(file->Name);
                continue;
            }
            OnExtractInitialBundleFileStart(*file);
            if (file->DirectMode) {
                const std::string target = Path::JoinInside(Folders.Content, file->ContentPath());
                Directory::Create(Path::DirectoryName(target));
                File::Copy(*shipped, target, true);
            } else {
                const std::string copy = CopyToTemporary(*shipped, Folders.Temporary, file->Name);
                const auto unpacked =
                    Unpack(copy, Folders.Content,
                           {.OnEntry = [this, &file](int done, int entries, int64_t bytes, int64_t totalBytes) {
                               ExtractInitialBundleProgress(file->Name, done, entries, bytes, totalBytes);
                           }});
                File::Delete(copy);
                if (unpacked.Failed > 0)
                    outcome.ExceptionMessage = unpacked.LastError;
            }
            history->SetOrRemoveMd5(file->Name, file->Md5);
            OnExtractInitialBundleFileComplete(*file);
        } catch (const std::exception& error) {
            Log::Error("error extracting initial bundle - {}: {}", file->Name, error.what());
            outcome.ExceptionMessage = fmt::format("{}:{}", error.what(), file->Name);
            // Set-up stops at this file, and its progress says so.
            report({.State = BundleUpdateProgressState::Error,
                    .Message = fmt::format("error extracting initial bundle - {}", file->Name),
                    .FileName = file->Name,
                    .CurrentCount = index,
                    .TotalCount = total});
            return false;
        }
    }
    return true;
}

int64_t BundleUpdateService::OlderInitialRequiredSpace()
{
    int64_t required = 0;
    for (const auto& file : Package()->GetInitialBundles())
        required += FindShippedFile(file->Name) && !file->DirectMode ? 2 * file->Size.Get() : file->Size.Get();
    return required;
}

void BundleUpdateService::ExtractInitialBundleProgress(const std::string& fileName, int count, int total,
                                                       int64_t currentBytes, int64_t totalBytes)
{
    PublishExtractProgress({.State = BundleUpdateProgressState::Extracting,
                            .FileName = fileName,
                            .CurrentCount = count,
                            .TotalCount = total,
                            .CurrentSize = currentBytes,
                            .TotalSize = totalBytes});
    if (const int pause = ExtractTimeout; pause > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
}

void BundleUpdateService::AfterSetup(const SetupOutcome& outcome)
{
    ExtractInitialBundleExceptionMessage = outcome.ExceptionMessage;
    ExtractInitialBundleErrorMsg = outcome.ErrorMessage;
    ExtractInitialBundlesNotEnoughSpace = outcome.NotEnoughSpace;
    InitialBundleRequiredSpace = outcome.RequiredSpace;
    if (outcome.Error) {
        SetSetupProgress(*outcome.Error);
        return;
    }
    if (!outcome.Success) {
        OnSetupFailure();
        return;
    }
    if (const auto preferences = IO::Preferences::Instance()) {
        preferences->SetString(LastAppVersionKey, ApplicationBuildVersion());
        preferences->Save();
    }
    SetSetupProgress({.State = BundleUpdateProgressState::SetupComplete, .Message = "setup complete"});
    _isSetupComplete = true;
    OnSetupComplete();
}

// The check for update

void BundleUpdateService::CheckForUpdate()
{
    if (!IsSetupStarted())
        return Log::Warning("cannot start check-for-update, set-up process not started?");
    if (!_isSetupComplete)
        return Log::Warning("cannot start check-for-update, set-up process is still running?");
    if (_isCheckForUpdateComplete)
        return Log::Warning("cannot start check-for-update, check-for-update has completed before?");
    if (_isChecking.exchange(true))
        return Log::Warning("cannot start check-for-update, a check is under way");
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::Checking, .Message = "check for update"});
    OnCheckForUpdateStart();
    Net::HandToMainThread(Connect());
}

Routine BundleUpdateService::Connect()
{
    // Frames go by while it waits, so it counts the game's time, which a script plays the same on every run.
    const auto waited = Stopwatch::StartNew();
    while (!Net::HttpRequest::IsInternetConnectionAvailable() &&
           waited.Elapsed().TotalSeconds() < CheckForUpdateTimeout)
        co_yield EndOfFrame{};
    if (!Net::HttpRequest::IsInternetConnectionAvailable()) {
        FailCheck("Internet connection not available");
        co_return;
    }
    // A check asked for again once the older updater holds its list goes by that list, without the server.
    if (!UseNewBundleUpdateService && _isPackageHeld) {
        Log::Error("Current info not null!!!");
        AcceptOlderPackage(Json(), false);
        co_return;
    }
    // The request keeps its handlers for the next commit, and the service holds the request: they hold it weakly.
    Ask(UseNewBundleUpdateService ? "actionLatestVersion1" : "actionLatestVersion", _settings.VersionHash, true,
        Weak(this, [this](const Json& data) { OnQuickCheckAnswer(data); }), Weak(this, [this] { FailRequest(); }));
}

Ptr<Net::Datamodel::DataModelRequest>
BundleUpdateService::LatestVersionRequest(const std::string& action, const std::string& versionHash, bool quickCheck,
                                          std::function<void(const Json&)> onAnswer)
{
    const std::string version = _settings.IgnoreMinorVersion ? ShortVersion(ApplicationVersion) : ApplicationVersion;
    // The answer's "data" as it came, of whatever kind: a reply that has one moves the package list's state on.
    auto handler = [onAnswer](const Net::Protocol::JsonResponse& reply, Net::Datamodel::DataModelRequest&) {
        onAnswer(reply.Data["data"]);
    };
    const std::string platform = _settings.PlatformName();
    const std::string texture = _settings.TextureQualityName();
    const std::string image = _settings.ImageQualityName();
    auto request = action == "actionLatestVersion1"
                       ? _webService->ActionLatestVersion1(version, platform, texture, image, Json(), versionHash,
                                                           quickCheck, handler)
                       : _webService->ActionLatestVersion(version, platform, texture, image, Json(), versionHash,
                                                          quickCheck, handler);
    // A server that takes the call and never answers ends in a failure too.
    request->SetTimeOut = true;
    request->TimeOutCount = 20;
    return request;
}

void BundleUpdateService::Ask(const std::string& action, const std::string& versionHash, bool quickCheck,
                              std::function<void(const Json&)> onAnswer, std::function<void()> onFailure)
{
    const std::string connecting =
        quickCheck ? "Quick check: Connecting to server" : "Full check: Connecting to server";
    // A disposed service has no server to ask.
    if (!_webService)
        return onFailure();
    CurrentRequest = LatestVersionRequest(action, versionHash, quickCheck, std::move(onAnswer));
    CurrentRequest->ErrorHandler = [onFailure](const std::vector<Error>& errors) {
        Log::Warning("Check for Update Exception Handler!!!!");
        for (const auto& error : errors)
            Log::Warning("Check for update: {}", error.what());
        onFailure();
    };
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::Checking, .Message = connecting});
    CurrentRequest->Commit(Net::Datamodel::RequestPriority::High);
}

void BundleUpdateService::OnQuickCheckAnswer(const Json& data)
{
    SetCheckForUpdateProgress(
        {.State = BundleUpdateProgressState::Checking, .Message = "Quick check: request came back!"});
    if (!UseNewBundleUpdateService)
        return OnOlderQuickCheckAnswer(data);
    if (data.IsNull()) {
        BundleUpdateServiceConfiguration::Instance()->TakeAnswer(Json());
        return UseStoredContent();
    }
    BundleUpdateServiceConfiguration::Instance()->TakeAnswer(data["configs"]);
    PLState = PackingListState::STATE_DOWNLOADING;
    if (!data.IsTable())
        return UseStoredContent();
    const auto version = NewBundleUpdateService::PackingList::FromJson(data);
    if (!version || version->VersionHash.empty())
        return UseStoredContent();
    if (!nbus)
        return FailCheck("Invalid bundle data received");
    nbus->IsCheckForUpdateComplete = true;
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::Verifying, .Message = "verifying received data"});
    if (version->VersionHash == GetVersionHash())
        return CompleteCheck();
    const std::string catalogue = data["bundle_info_db"].ToString();
    if (catalogue.empty())
        return FailCheck("packing list is empty");
    UpdateCatalogue(data);
}

/// A reply that names no version leaves the device with the content it holds, when it holds a version of it: the
/// launch then fetches what that version lacks. Nothing is said of the missing list, which would read as a failure
/// of a check that completes.
void BundleUpdateService::UseStoredContent()
{
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::Verifying, .Message = "verifying received data"});
    if (!nbus || nbus->VersionHash().empty() || !BundleInfoDB::Instance()->IsOpen())
        return FailCheck("Invalid bundle data received");
    CompleteCheck();
}

/// The older updater's reply names the version and may carry the whole package list; without one, a newer version is
/// asked for in full.
void BundleUpdateService::OnOlderQuickCheckAnswer(const Json& data)
{
    if (data.IsNull()) {
        BundleUpdateServiceConfiguration::Instance()->TakeAnswer(Json());
        return AcceptOlderPackage(Json(), false);
    }
    BundleUpdateServiceConfiguration::Instance()->TakeAnswer(data["configs"]);
    PLState = PackingListState::STATE_DOWNLOADING;
    if (!data.IsTable())
        return AcceptOlderPackage(Json(), false);
    const std::string hash = data["version_hash"].IsNull() ? std::string() : data["version_hash"].ToString();
    if (hash.empty())
        return AcceptOlderPackage(Json(), false);
    if (data["files"].IsList() || hash == GetVersionHash())
        return AcceptOlderPackage(data, true);
    // The reply's request is still delivering: the full check replaces it after.
    MainThreadPost::Later(Weak(this, [this, hash] {
        Ask("actionLatestVersion", hash, false,
            Weak(this,
                 [this](const Json& full) {
                     SetCheckForUpdateProgress(
                         {.State = BundleUpdateProgressState::Checking, .Message = "Full check request came back!"});
                     AcceptOlderPackage(full, true);
                 }),
            Weak(this, [this] { FailRequest(); }));
    }));
}

/// A reply's table is the package list, whatever it holds: one of the version held without files reads the stored
/// list again and takes the reply's address; one of a newer version without files is not valid, and fails the check.
void BundleUpdateService::AcceptOlderPackage(const Json& data, bool isReply)
{
    if (isReply)
        SetCheckForUpdateProgress(
            {.State = BundleUpdateProgressState::Checking, .Message = "processing response from server"});
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::Verifying, .Message = "verifying received data"});
    const auto& package = Package();
    _isPackageHeld = true;
    if (data.IsTable()) {
        SetCheckForUpdateProgress(
            {.State = BundleUpdateProgressState::Verifying, .Message = "processing packing list"});
        package->SetPackingList(data);
        // Only a sound list replaces the stored one.
        if (!package->IsValid()) {
            package->Load();
            return FailCheck("Invalid bundle data received");
        }
        package->Save();
        _allBundleTags.reset();
    }
    // Without a list from the server, the one from an earlier run serves.
    if (!package->IsValid())
        return FailCheck("Invalid bundle data received");
    CompleteCheck();
}

/// The held catalogue and packing list stay in use until the new ones are installed.
void BundleUpdateService::UpdateCatalogue(const Json& data)
{
    const auto version = *NewBundleUpdateService::PackingList::FromJson(data);
    const auto self = Self(this);
    nbus->SetBundleInfoDb(version, data["bundle_info_db"].ToString(), [self](bool success) {
        MainThreadPost::Later([self, success] {
            if (success)
                self->CompleteCheck();
            else
                self->FailCheck("Invalid bundle data received");
        });
    });
}

void BundleUpdateService::CompleteCheck()
{
    _isChecking = false;
    _isCheckForUpdateComplete = true;
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::CheckComplete});
    OnCheckForUpdateComplete();
}

/// A request that failed fails the check at once; the content on the device may still complete it after. Without
/// such content the check has failed already, and is not failed a second time.
void BundleUpdateService::FailRequest()
{
    MainThreadPost::Later(Weak(this, [this] {
        // A check asked for again meanwhile, or completed, has the last word.
        if (_isChecking || _isCheckForUpdateComplete)
            return;
        if (UseNewBundleUpdateService ? nbus && !nbus->VersionHash().empty() && BundleInfoDB::Instance()->IsOpen()
                                      : Package()->IsValid())
            UseNewBundleUpdateService ? UseStoredContent() : AcceptOlderPackage(Json(), false);
    }));
    FailCheck("error processing bundle data");
}

void BundleUpdateService::FailCheck(std::string message)
{
    _isChecking = false;
    SetCheckForUpdateProgress({.State = BundleUpdateProgressState::Error, .Message = std::move(message)});
    OnCheckForUpdateFailure();
}

std::string BundleUpdateService::GetVersionHash()
{
    if (nbus)
        return nbus->VersionHash();
    return UseNewBundleUpdateService ? std::string() : Package()->VersionHash();
}

std::string BundleUpdateService::HeldBaseUrl()
{
    {
        const std::lock_guard lock(_baseUrlMutex);
        if (!_baseUrl.empty())
            return _baseUrl;
    }
    // The address that a list names serves the whole run.
    std::string held;
    if (nbus)
        held = nbus->GetPackingList().BaseUrl;
    else if (!UseNewBundleUpdateService)
        held = Package()->BaseUrl();
    if (!held.empty()) {
        const std::lock_guard lock(_baseUrlMutex);
        _baseUrl = held;
    }
    return held;
}

std::string BundleUpdateService::GetBaseUrl()
{
    if (std::string held = HeldBaseUrl(); !held.empty())
        return held;
    if (!Net::HttpRequest::IsInternetConnectionAvailable())
        return {};
    if (!_isFetchingBaseUrl.exchange(true))
        MainThreadPost::Run(Keep(this, [this] { FetchBaseUrl(); }));
    const auto fetched = [this] {
        const std::lock_guard lock(_baseUrlMutex);
        return _baseUrl;
    };
    if (MainThread::IsCurrent()) {
        // The answer comes on this thread, so waiting for it here would never end.
        Log::Error("Disabling while in main thread!!!!!!");
    } else {
        const auto waited = Stopwatch::StartNew();
        while (_isFetchingBaseUrl && fetched().empty() && !WorkItem::IsCurrentCanceled() &&
               waited.Elapsed().TotalSeconds() < BaseUrlWaitSeconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A request that never came back, as when the dispatcher had gone, does not keep later calls from asking.
        if (waited.Elapsed().TotalSeconds() >= BaseUrlWaitSeconds)
            _isFetchingBaseUrl = false;
    }
    // The general list keeps it; under the newer updater the list keeps the address of the loose files instead.
    const std::string url = fetched();
    if (!url.empty() || UseNewBundleUpdateService)
        Package()->SetBaseUrl(url);
    return url;
}

void BundleUpdateService::AskForConfiguration(std::function<void(bool came)> answered)
{
    const auto tell = [answered = std::move(answered)](bool came) {
        MainThreadPost::Later([answered, came] { answered(came); });
    };
    if (!_webService)
        return tell(false);
    // Apart from `CurrentRequest`, which the check and the base address's fetch hold.
    const auto request = LatestVersionRequest(
        UseNewBundleUpdateService ? "actionLatestVersion1" : "actionLatestVersion", _settings.VersionHash, true,
        [tell](const Json& data) {
            BundleUpdateServiceConfiguration::Instance()->TakeAnswer(data.IsTable() ? data["configs"] : Json());
            tell(true);
        });
    request->ErrorHandler = [tell](const std::vector<Error>& errors) {
        for (const auto& error : errors)
            Log::Warning("The server's settings did not come: {}", error.what());
        tell(false);
    };
    request->Commit(Net::Datamodel::RequestPriority::High);
}

void BundleUpdateService::FetchBaseUrl()
{
    if (!_webService) {
        _isFetchingBaseUrl = false;
        return;
    }
    CurrentRequest = LatestVersionRequest("actionLatestVersion", _settings.VersionHash, true,
                                          Weak(this, [this](const Json& data) { OnBaseUrlAnswer(data); }));
    // The service holds the request, which keeps its handlers: they hold the service weakly.
    CurrentRequest->ErrorHandler = Weak(this, [this](const std::vector<Error>& errors) {
        for (const auto& error : errors)
            Log::Warning("The base address was not fetched: {}", error.what());
        _isFetchingBaseUrl = false;
    });
    CurrentRequest->Commit(Net::Datamodel::RequestPriority::High);
}

/// The server names the address of its latest version; the device asks for the files of the version it holds.
void BundleUpdateService::OnBaseUrlAnswer(const Json& data)
{
    // A check that has completed stays complete: the boot screen follows its progress.
    if (!_isCheckForUpdateComplete)
        SetCheckForUpdateProgress(
            {.State = BundleUpdateProgressState::Checking, .Message = "Quick check: request came back!"});
    if (data.IsTable() && data.Contains("base_url")) {
        std::string url = data["base_url"].ToString();
        if (data.Contains("version_hash")) {
            const std::string serverHash = data["version_hash"].ToString();
            const std::string heldHash = GetVersionHash();
            Log::Info("Server version hash: {}", serverHash);
            Log::Info("App version hash: {}", heldHash);
            if (!serverHash.empty() && !heldHash.empty())
                url = Strings::Replace(url, serverHash, heldHash);
        }
        Log::Info("My Current version hash: {}", _settings.VersionHash);
        Log::Info("Setting base URL: {}", url);
        {
            const std::lock_guard lock(_baseUrlMutex);
            _baseUrl = url;
        }
        // The older updater's list holds it for the downloads of this run; its file keeps what the server sent.
        if (!url.empty() && !UseNewBundleUpdateService && Package()->IsValid())
            Package()->SetBaseUrl(url);
    }
    _isFetchingBaseUrl = false;
}

}
