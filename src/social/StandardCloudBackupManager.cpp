/*
 * Gathers the player's databases, preference export and bundle records, uploads them on a
 * background thread, and looks up, downloads and unpacks earlier backups. BackupWithExpiry
 * collects the files and CustomBackup starts the upload; one that fails or is skipped leaves a
 * note in Missed(), which the next connection event turns into another DailyBackup. For a restore,
 * GetLatestDynamo asks the web service for records, Choose picks among them, and the static
 * LatestPath carries the result to GetLatestBackup, so a lookup must have answered first. Unpack
 * admits just the names and sizes that MostBytesOf allows.
 */
#include "social/StandardCloudBackupManager.h"

#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/user/UserData.h"
#include "engine/scene/Frame.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/threading/ThreadService.h"
#include "kits/binding/ServiceContainer.h"
#include "net/HttpRequest.h"
#include "net/NetworkThreads.h"
#include "net/ServerSettings.h"
#include "net/download/FileDownloader.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipReader.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Clock.h"
#include "services/platform/FacebookService.h"
#include "services/platform/SystemInfo.h"
#include "social/BackupArchive.h"
#include "social/CloudBackupServiceWebService.h"

#include <map>
#include <mutex>

using Vessa::IO::Preferences;
using Vessa::IO::StoragePath;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::Threading::ThreadService;
using Vessa::WebService::UserService::CloudBackupServiceWebService;

namespace Vessa::UserService {
namespace {

constexpr auto Tag = "StandardCloudBackupManager";
constexpr auto GameName = "qoxa";
constexpr auto Platform = "ggl";
/// The archive itself: the files it may hold, packed.
constexpr int64_t MostArchiveBytes = 2 * StandardCloudBackupManager::MostDatabaseBytes;
/// A backup holds two databases and a few other files, a handful of them the bundles' records.
constexpr int MostFiles = 64;
// Room for two databases at their full size plus 64 MiB (67,108,864 bytes) shared by the remaining
// files. Unpack checks its running total against this after each file has passed its own limit.
constexpr int64_t MostUnpackedBytes = 2 * StandardCloudBackupManager::MostDatabaseBytes + 64 * 1024 * 1024;

/// A record's integer, whether the store wrote it as a number or as its text.
std::optional<int> IntegerOf(const Json& record, std::string_view key)
{
    const Json& value = record[key];
    if (value.IsInteger())
        return value.AsInt();
    // Any other kind of value yields nullopt, which makes Choose leave the record out.
    return value.IsText() ? TryParseInt(value.ToString()) : std::nullopt;
}

std::string SecureFile(const std::string& name)
{
    return StoragePath::Instance()->GetSecureDocumentPath(name);
}

/// The backup that did not go up, to go up when the servers answer again. Main thread.
struct MissedBackup {
    // Doubles as the flag for a backup that is owed: a value means one is waiting, nullopt means
    // none. FacebookId has a meaning only while this is set.
    std::optional<int> Level;
    std::string FacebookId;
    Subscription Connection;
};

MissedBackup& Missed()
{
    static MissedBackup missed;
    return missed;
}

/// A launch that follows in the process owes nothing of this one's.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] {
    // FacebookId may stay as it is, because it is read only after Level has been found set, and
    // AwaitServers writes both together.
    Missed().Level.reset();
    Missed().Connection.Reset();
});

/// The player's level now, when the game has the save open; else that of the backup that was missed.
int LevelNow(int missedLevel)
{
    const auto game = GameController::Instance();
    const auto player = game ? game->UserDataService : nullptr;
    return player && player->IsInited && player->UserData() ? player->UserData()->UserLevel : missedLevel;
}

/// The login now: one that the player let go in the meantime takes no backup.
std::string LoginNow(const std::string& missedLogin)
{
    const auto facebook = ServiceContainer::TryResolve<Korrin::Services::FacebookService>();
    return facebook ? facebook->FacebookId() : missedLogin;
}

// Runs on each connection event for as long as the subscription is held. The subscription outlives
// the retry that it starts, so the event can also arrive when nothing is owed, and the check of
// Level ends the call there.
void BackUpWhatWasMissed()
{
    MissedBackup& missed = Missed();
    if (!missed.Level)
        return;
    // Taken before it starts, so that the connection found again while it goes up sends no second one; one that fails
    // again waits once more.
    const int level = LevelNow(*std::exchange(missed.Level, std::nullopt));
    Log::Info("{}: the servers answer again, and the backup that they missed goes up", Tag);
    StandardCloudBackupManager::DailyBackup(level, LoginNow(missed.FacebookId), "");
}

// Notes the backup for the next connection event. A later miss replaces an earlier one: after
// misses at level 5 and then level 6, one backup at level 6 is owed.
void AwaitServers(int level, const std::string& facebookId)
{
    MissedBackup& missed = Missed();
    missed.Level = level;
    missed.FacebookId = facebookId;
    // Subscribing just once keeps a single handler in place however many uploads fail in a row; a
    // second one would have nothing to send.
    if (!missed.Connection)
        missed.Connection = Net::HttpRequest::OnInternetConnectionAvailable().Subscribe(BackUpWhatWasMissed);
}

}

// Fills the folder afresh from the archive. Entries with an unknown name or too large a size are
// skipped with a warning, while going over the overall limits throws and leaves behind what was
// extracted so far, which GetLatestS3 then clears away.
void BackupArchive::Unpack(const std::string& archive, const std::string& folder)
{
    // Files of an earlier unpacking must go first, or they would pass for part of this backup
    // wherever the new archive lacks them.
    if (Directory::Exists(folder))
        Directory::Delete(folder, true);
    Directory::Create(folder);
    const ZipReader reader(archive);
    int files = 0;
    int64_t bytes = 0;
    for (const ZipEntryInfo& entry : reader.Entries()) {
        const auto most = StandardCloudBackupManager::MostBytesOf(entry.Name);
        if (!most) {
            Log::Warning("{}: {} is no file of a backup and is left out", Tag, entry.Name);
            continue;
        }
        if (entry.UncompressedSize > *most) {
            Log::Warning("{}: {} holds {} bytes, more than the {} that it may, and is left out", Tag, entry.Name,
                         entry.UncompressedSize, *most);
            continue;
        }
        // Skipped entries count towards neither limit, since both are raised after the checks
        // above. The 64th accepted file is still extracted; the 65th throws before its extraction.
        bytes += entry.UncompressedSize;
        if (++files > MostFiles || bytes > MostUnpackedBytes)
            throw FormatError("The archive holds more files or bytes than a backup can");
        reader.Extract(entry, folder);
    }
}

StandardCloudBackupManager::StandardCloudBackupService::StandardCloudBackupService(Ptr<ApplicationDetails> details,
                                                                                   std::string deviceUniqueId,
                                                                                   int level, std::string facebookId)
    : CloudBackupService(std::move(details), std::move(deviceUniqueId)), _level(level),
      _facebookId(std::move(facebookId))
{
}

// The backup counts as made at this point, so its time is stored and any retry still owed is
// dropped together with its subscription.
void StandardCloudBackupManager::StandardCloudBackupService::OnPathRegistered()
{
    SetLastBackupDateTime(Clock::UtcNow());
    Missed().Level.reset();
    Missed().Connection.Reset();
}

void StandardCloudBackupManager::StandardCloudBackupService::OnUploadFailure(const std::vector<std::exception_ptr>&)
{
    // Missed() belongs to the main thread, so the note is written there. Level and login are
    // captured by value, which lets the job run after this service is gone.
    Net::HandToMainThread([level = _level, login = _facebookId] { AwaitServers(level, login); });
}

void StandardCloudBackupManager::StandardCloudBackupService::OnUploadSkipped()
{
    // A skipped upload is owed just as a failed one is, and goes up at the next connection event.
    Net::HandToMainThread([level = _level, login = _facebookId] { AwaitServers(level, login); });
}

// Serves as both the list of files that a backup may hold and their size limits; nullopt means
// that the name is not accepted. A file newly added to GetStandardFiles needs its name here too,
// or Unpack will leave it out of a restore.
std::optional<int64_t> StandardCloudBackupManager::MostBytesOf(std::string_view name)
{
    if (name == DatabaseManager::UserDbName || name == PlayerPreferenceDBFileName)
        return MostDatabaseBytes;
    // Bundle records have varying names, so a pattern stands in for an exact match. Separators and
    // \"..\" are refused because the name becomes a path under the unpacking folder:
    // \"bundle-a.json\" passes, \"bundle-a/b.json\" does not.
    const bool isBundleState = name.starts_with("bundle-") && name.ends_with(".json") &&
                               name.find_first_of("/\\") == name.npos && name.find("..") == name.npos;
    if (isBundleState || name == TimeLogFileName || name == PreferenceFileName || name == PlayerPreferenceFileName)
        return MostOtherBytes;
    return std::nullopt;
}

std::string StandardCloudBackupManager::BackupStoreAddress()
{
    // A non-empty BackupStoreSetting takes precedence over the server settings. GetLatestDynamo
    // appends \"user_db_backup/\" directly to the result, so the address has to end with its own
    // slash.
    return BackupStoreSetting.empty() ? Net::ServerSettings::Current().BackupStoreUrl : BackupStoreSetting;
}

void StandardCloudBackupManager::DailyBackup(int level, const std::string& facebookId, const std::string& zipPath)
{
    BackupWithExpiry(TimeSpan::FromHours(24), level, facebookId, zipPath);
}

void StandardCloudBackupManager::HourlyBackup()
{
    // With no login given, CustomBackup uploads only if the backup preference has been
    // initialised. The level of 0 is sent as it stands; should the upload be missed, the retry
    // takes the level from the open save, if there is one.
    BackupWithExpiry(TimeSpan::FromMinutes(1), 0, "", "");
}

void StandardCloudBackupManager::InstantBackup()
{
    BackupWithExpiry(std::nullopt, 0, "", "");
}

void StandardCloudBackupManager::BackupWhatTheServerGave(int level)
{
    // Only an account's backups reach another device.
    const auto facebook = ServiceContainer::TryResolve<Korrin::Services::FacebookService>();
    const std::string login = facebook ? facebook->FacebookId() : std::string();
    // Both the empty string and \"none\" mean that nobody is signed in; CustomBackup applies the
    // same test.
    if (login.empty() || login == "none")
        return;
    DailyBackup(level, login, "");
}

// Collects the files and hands them on. Without a user database it returns without uploading.
// Exceptions raised up to the start of the upload thread are logged here and do not reach the
// caller; the upload itself runs outside this try block.
void StandardCloudBackupManager::BackupWithExpiry(std::optional<TimeSpan> expiry, int level,
                                                  const std::string& facebookId, const std::string& zipPath)
{
    try {
        // Has to come before GetStandardFiles, which lists the exported file only if it exists and
        // would otherwise pick up an older export or none.
        GenerateTemporaryPreferenceDataFile();
        std::vector<std::string> files;
        if (!GetStandardFiles(files))
            return;
        CustomBackup(ApplicationDetails::CurrentDetails(), SystemInfo::DeviceUniqueIdentifier(), files, expiry, level,
                     facebookId, zipPath);
    } catch (const std::exception& error) {
        Log::Error("{}: {}", Tag, error.what());
    }
}

void StandardCloudBackupManager::CustomBackup(const Ptr<ApplicationDetails>& appDetails,
                                              const std::string& deviceUniqueId, const std::vector<std::string>& files,
                                              std::optional<TimeSpan>, int level, const std::string& facebookId,
                                              const std::string& zipPath)
{
    // An installation's first launch with a save uploads nothing, but a player who has just signed in has asked for
    // the backup that goes with it. Nothing went up, so no backup time is claimed: the settings would tell of it.
    const bool isSignedIn = !facebookId.empty() && facebookId != "none";
    if (!IsBackupPreferenceInited() && !isSignedIn) {
        ClearLastBackupDateTime();
        // A caller that named an archive path must not find a file from an earlier run there and
        // take it for this backup.
        if (!zipPath.empty())
            File::DeleteLeftover(zipPath);
        return;
    }
    const auto service = New<StandardCloudBackupService>(appDetails, deviceUniqueId, level, facebookId);
    // The lambda holds its own reference to the service and copies of the arguments, because the
    // upload outlives this call.
    ThreadService::StartThread(
        [service, level, facebookId, zipPath, files] { service->UploadFiles(level, facebookId, zipPath, files); },
        WorkItemPriority::Lowest);
}

bool StandardCloudBackupManager::IsBackupAwaitingServers()
{
    // Turns false as soon as the retry begins, since BackUpWhatWasMissed takes the level out
    // first, and true again if that retry fails.
    return Missed().Level.has_value();
}

// Packs the standard files without uploading them and returns the archive's path, or an empty
// string when there is no user database.
std::string StandardCloudBackupManager::ZipBackup()
{
    std::vector<std::string> files;
    if (!GetStandardFiles(files))
        return {};
    const std::string path = New<CloudBackupService>(ApplicationDetails::CurrentDetails())->ZipFiles(files);
    return path;
}

// Appends the paths of the files that exist and returns true. Returns false, with the list
// untouched, when the user database is missing, since a backup without it is not worth making.
bool StandardCloudBackupManager::GetStandardFiles(std::vector<std::string>& files)
{
    std::vector<std::string> listed = {SecureFile(DatabaseManager::UserDbName), SecureFile(TimeLogFileName),
                                       PlayerPreferenceDBFileNamePath()};
    for (const std::string& bundle : Directory::Files(StoragePath::Instance()->SecureDocumentPath(), "bundle-*.json"))
        listed.push_back(bundle);
    listed.push_back(PreferenceFileTempPath());
    listed.push_back(PlayerPreferenceFileNamePath());
    // Relies on the user database being the first entry of the list above; putting another file
    // there would change what makes a backup possible.
    if (!File::Exists(listed.front()))
        return false;
    // Everything apart from the user database is optional, so missing files are passed over.
    for (const std::string& file : listed)
        if (File::Exists(file))
            files.push_back(file);
    return true;
}

// Merges the application preferences, the permanent ones and the extra registered keys, in that
// order, into one JSON table, and writes it to the path from which GetStandardFiles picks it up.
void StandardCloudBackupManager::GenerateTemporaryPreferenceDataFile()
{
    const auto preferences = Preferences::Instance();
    Json export_ = Json::Table();
    for (Json part : {preferences->ApplicationPreferences().Backup(), preferences->PermanentPreferences().Backup()})
        for (auto& [key, value] : part.Members())
            export_.Set(key, value);
    // Keys that have no stored value are left out of the export, so it does not show them as empty
    // text. Those present are read as strings.
    for (const std::string& key : PreferenceKeysToBackup)
        if (preferences->HasKey(key))
            export_.Set(key, preferences->GetString(key));
    File::WriteAllText(PreferenceFileTempPath(), export_.Serialize());
}

void StandardCloudBackupManager::AddPreferenceKeysToBackup(const std::vector<std::string>& keys)
{
    // Appends to a static list that later exports read, so keys have to be registered before the
    // backup that should contain them.
    PreferenceKeysToBackup.insert(PreferenceKeysToBackup.end(), keys.begin(), keys.end());
}

// Starts the lookup and returns at once. The outcome arrives later in BackupDataList,
// HighestLevelData, LatestData and LatestPath.
void StandardCloudBackupManager::GetLatest(const std::string& deviceUniqueId, const std::string& facebookId)
{
    GetLatestDynamo(deviceUniqueId, facebookId, false, nullptr);
}

// Picks the newest record and the newest one at the highest level, which can differ. With stamp 10
// at level 7, and stamps 20 and 30 at level 5, Newest is stamp 30 and Highest is stamp 10. Both
// keep their defaults when no record is usable.
StandardCloudBackupManager::Choice StandardCloudBackupManager::Choose(const std::vector<Json>& records)
{
    struct Dated {
        int Stamp;
        int Level;
        // Points into the caller's vector, which outlives this function's use of it; the chosen
        // records are copied into the Choice.
        const Json* Record;
    };
    std::vector<Dated> dated;
    for (const Json& record : records) {
        const auto stamp = IntegerOf(record, "upload_time_stamp");
        const auto level = IntegerOf(record, "user_level");
        if (!stamp || !level) {
            Log::Warning("{}: a backup record without its level or stamp is left out", Tag);
            continue;
        }
        // Of several records with the same stamp, the first in the list is kept.
        if (std::ranges::none_of(dated, [&](const Dated& earlier) { return earlier.Stamp == *stamp; }))
            dated.push_back({*stamp, *level, &record});
    }
    std::ranges::stable_sort(dated, {}, &Dated::Stamp);
    Choice choice;
    int runningLevel = 0;
    std::map<int, const Json*> newestOfLevel;
    // Walks from newest to oldest and passes over levels below the highest met so far, so
    // runningLevel ends as the maximum. In the example above it goes from 0 to 5 at stamp 30,
    // stays there at stamp 20, and reaches 7 at stamp 10.
    for (auto it = dated.rbegin(); it != dated.rend(); ++it) {
        if (it->Level < runningLevel)
            continue;
        // try_emplace keeps the entry already present, which is the newer one because of the
        // direction of the walk. Plain assignment would leave the oldest record of each level.
        newestOfLevel.try_emplace(it->Level, it->Record);
        runningLevel = it->Level;
    }
    if (!dated.empty())
        choice.Newest = *dated.back().Record;
    // Finds nothing if there are no records or if their levels are all negative, as runningLevel
    // then stays at 0, which has no entry.
    if (const auto highest = newestOfLevel.find(runningLevel); highest != newestOfLevel.end())
        choice.Highest = *highest->second;
    return choice;
}

// Looks up the backup records and reports through the callbacks once the request is answered. An
// empty device or login is filled in from this device and the current Facebook login. A temporary
// lookup leaves the static results alone and speaks only to the callback.
void StandardCloudBackupManager::GetLatestDynamo(const std::string& deviceUniqueId, const std::string& facebookId,
                                                 bool isTemporary, const std::function<void(const Json&)>& callback,
                                                 const std::function<void()>& failed)
{
    std::string device = deviceUniqueId.empty() ? SystemInfo::DeviceUniqueIdentifier() : deviceUniqueId;
    std::string login = facebookId;
    if (login.empty())
        if (const auto facebook = ServiceContainer::TryResolve<Korrin::Services::FacebookService>())
            login = facebook->FacebookId();
    const auto fail = [failed](std::string_view why) {
        Log::Error("{}: {}", Tag, why);
        if (failed)
            failed();
    };
    const auto answered = [isTemporary, callback, fail](const JsonResponse& reply, auto&) {
        if (reply.Data.IsNull() || (reply.Data.IsTable() && reply.Data.Count() == 0))
            return fail("action cameback no reponse");
        const Json& list = reply.Data["data"];
        if (!list.IsList())
            return fail("jsondata is null");
        if (!isTemporary)
            BackupDataList = list.Items();
        const Choice choice = Choose(list.Items());
        // A list without a usable record keeps the results of the previous lookup, although
        // BackupDataList has been replaced by then. The callback still runs and gets the null
        // record, so it has to check for that.
        if (!choice.Newest.IsNull() && !isTemporary) {
            HighestLevelData = choice.Highest;
            LatestData = choice.Newest;
            LatestPath = BackupStoreAddress() + "user_db_backup/" + choice.Newest["backup_path"].ToString();
        }
        if (callback)
            callback(choice.Newest);
    };
    const auto request = CloudBackupServiceWebService().ActionGetUserBackUpPath(
        GameName, device, Platform, ApplicationDetails::CurrentDetails()->ApplicationVersion, "1", login, answered);
    // Set before Commit, so that a request that fails early already finds its handler.
    request->ErrorHandler = [failed](const std::vector<Error>& errors) {
        for (const Error& error : errors)
            Log::Info("{}: the backups could not be looked up: {}", Tag, error.what());
        if (failed)
            failed();
    };
    request->Commit(Net::Datamodel::RequestPriority::Default);
}

void StandardCloudBackupManager::GetLatestBackup(const std::function<void(const std::string&)>& callback)
{
    // Uses the address stored by the last lookup that was not temporary and found a record.
    GetLatestS3(LatestPath, callback);
}

// Downloads and unpacks a backup on a worker thread, where the callback runs too. The callback can
// tell three outcomes apart: a folder with files for success, an empty folder for a damaged
// archive, and an empty string for a failed download.
void StandardCloudBackupManager::GetLatestS3(const std::string& address,
                                             const std::function<void(const std::string&)>& callback)
{
    const auto paths = StoragePath::Instance();
    const std::string archive = paths->GetTemporaryPath("blech.zip");
    const std::string folder = paths->GetTemporaryPath("blech");
    ThreadService::StartThread(
        [address, archive, folder, callback] {
            // Two downloads share the archive's and the folder's names.
            static std::mutex oneAtATime;
            std::unique_lock lock(oneAtATime);
            std::string unpacked;
            try {
                // An archive left from an earlier download would satisfy the File::Exists check
                // below even if this one had written nothing.
                File::DeleteLeftover(archive);
                const auto downloader = Net::FileDownloader::FileDownloaderFactory::Create(address, archive);
                downloader->MaxLength = MostArchiveBytes;
                // The downloader reports errors through an event, so the handler stores the
                // exception in shared storage and it is rethrown here once Download returns, to
                // reach the same catch as other failures.
                auto failure = std::make_shared<std::exception_ptr>();
                downloader->OnError.Add([failure](auto&, std::exception_ptr error) { *failure = error; });
                downloader->Download();
                if (*failure)
                    std::rethrow_exception(*failure);
                if (downloader->State() != Net::FileDownloader::States::Complete || !File::Exists(archive))
                    throw Error("The backup at {} was not downloaded", address);
                try {
                    BackupArchive::Unpack(archive, folder);
                } catch (const std::exception& error) {
                    // Told apart from a failed download by the folder, which holds nothing of it.
                    Log::Error("{}: the backup at {} is damaged: {}", Tag, address, error.what());
                    Directory::Delete(folder, true);
                    Directory::Create(folder);
                }
                // Reached for a damaged archive as well, after its folder was emptied. If the
                // emptying itself throws, the outer catch takes over and the callback receives an
                // empty string.
                unpacked = folder;
            } catch (const std::exception& error) {
                Log::Error("{}: {}", Tag, error.what());
                try {
                    if (Directory::Exists(folder))
                        Directory::Delete(folder, true);
                } catch (const std::exception& error) {
                    Log::Warning("A backup's unpacked folder was not removed: {}", FullText(error));
                }
            }
            lock.unlock();
            if (callback)
                callback(unpacked);
        },
        WorkItemPriority::Lowest);
}

// Requests the progress list and does nothing with the answer beyond logging that a table arrived.
void StandardCloudBackupManager::ListAll()
{
    const auto details = ApplicationDetails::CurrentDetails();
    CloudBackupServiceWebService()
        .ActionListProgress(SystemInfo::DeviceUniqueIdentifier(), details->AppId(), details->ApplicationVersion,
                            [](const JsonResponse& reply, auto&) {
                                if (reply.GetJsonData().IsTable())
                                    Log::Info("List came back");
                            })
        ->Commit(Net::Datamodel::RequestPriority::Default);
}

// Requests the stored progress and logs its decoded size; the data is neither kept nor applied.
void StandardCloudBackupManager::GetLatest_DM()
{
    CloudBackupServiceWebService()
        .ActionLoadProgress(SystemInfo::DeviceUniqueIdentifier(), ApplicationDetails::CurrentDetails()->AppId(),
                            [](const JsonResponse& reply, auto&) {
                                const Json& data = reply.GetJsonData()["data"];
                                if (data.IsText())
                                    Log::Info("Loaded {} bytes at {}", Base64::Decode(data.ToString()).size(),
                                              Clock::Now().ToString());
                            })
        ->Commit(Net::Datamodel::RequestPriority::Default);
}

// Gives nullopt when the preferences are not available. The time is read from the application
// preferences, though both stores are written when it is set.
std::optional<DateTime> StandardCloudBackupManager::LastBackupDateTime()
{
    const auto preferences = Preferences::Instance();
    return preferences ? preferences->ApplicationPreferences().LastCloudBackupDateTime() : std::nullopt;
}

// Writes the time to the application and the permanent preferences alike and then saves, so that
// the two stores agree. Does nothing when there are no preferences.
void StandardCloudBackupManager::SetLastBackupDateTime(std::optional<DateTime> dateTime)
{
    const auto preferences = Preferences::Instance();
    if (!preferences)
        return;
    preferences->ApplicationPreferences().SetLastCloudBackupDateTime(dateTime);
    preferences->PermanentPreferences().SetLastCloudBackupDateTime(dateTime);
    preferences->Save();
}

void StandardCloudBackupManager::ClearLastBackupDateTime()
{
    const auto preferences = Preferences::Instance();
    if (!preferences)
        return;
    preferences->ApplicationPreferences().ClearLastCloudBackupDateTime();
    preferences->PermanentPreferences().ClearLastCloudBackupDateTime();
    preferences->Save();
}

bool StandardCloudBackupManager::IsBackupPreferenceInited()
{
    const auto preferences = Preferences::Instance();
    // Missing preferences count as not initialised, in which case CustomBackup uploads only for a
    // signed-in player.
    return preferences && preferences->ApplicationPreferences().IsLastCloudBackupPreferenceInited();
}

DateTime StandardCloudBackupManager::StringToDateTime(std::string_view dateTimeString)
{
    // Text that cannot be parsed gives the current UTC time, so a caller cannot tell a bad string
    // from a date of just now.
    return DateTime::TryParse(dateTimeString).value_or(Clock::UtcNow());
}

DateTime StandardCloudBackupManager::UnixTimeStampToDateTime(double unixTimeStamp)
{
    return DateTime::FromUnixSeconds(unixTimeStamp);
}

std::string StandardCloudBackupManager::PreferenceFileTempPath()
{
    // The export lives in the temporary folder, unlike the other preference files, which are in
    // the secure documents; it is written anew by GenerateTemporaryPreferenceDataFile.
    return StoragePath::Instance()->GetTemporaryPath(PreferenceFileName);
}

std::string StandardCloudBackupManager::PlayerPreferenceFileNamePath()
{
    return SecureFile(PlayerPreferenceFileName);
}

std::string StandardCloudBackupManager::PlayerPreferenceDBFileNamePath()
{
    return SecureFile(PlayerPreferenceDBFileName);
}

}
