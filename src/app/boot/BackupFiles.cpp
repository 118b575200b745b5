#include "app/boot/BackupFiles.h"

#include "app/Setup.h"
#include "data/DatabaseManager.h"
#include "device/Device.h"
#include "features/contests/ContestService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/Log.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"
#include "services/analytics/StatisticsService.h"
#include "social/StandardCloudBackupManager.h"

#include <atomic>

using BackupFiles::Outcome;
using Vessa::IO::Preferences;
using Vessa::IO::StoragePath;
using Vessa::UserService::StandardCloudBackupManager;

namespace {

std::string TargetOf(const std::string& file)
{
    return StoragePath::Instance()->GetSecureDocumentPath(Path::FileName(file));
}

std::string DraftOf(const std::string& file)
{
    return TargetOf(file) + ".restored";
}

/// Names the files of a backup whose drafts have all passed their checks and are being put in place. It is on the
/// disk before the first of them is, and goes only once the last one is, so that a kill or a power loss between two
/// of them leaves what the next start needs to put the rest in place: the player then has the backup whole, never
/// some of its files beside some of the device's.
std::string InstallJournal()
{
    return StoragePath::Instance()->GetSecureDocumentPath("restore.journal");
}

/// With their journals: one left beside an old draft would be played back into the next.
void DeleteDrafts(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const std::string draft = DraftOf(file);
        if (File::Exists(draft) || File::Exists(SQLite::DatabaseFile::JournalPath(draft)) ||
            File::Exists(SQLite::DatabaseFile::LogPath(draft)))
            SQLite::DatabaseFile::Delete(draft);
    }
}

bool CopyToDrafts(const std::vector<std::string>& files)
{
    try {
        DeleteDrafts(files);
        // A database whose log holds commits is read through SQLite, which plays them into the copy.
        for (const std::string& file : files)
            if (File::Exists(SQLite::DatabaseFile::LogPath(file)))
                SQLite::DatabaseFile::Copy(file, DraftOf(file));
            else
                File::Copy(file, DraftOf(file), true);
        return true;
    } catch (const FileError& error) {
        Log::Error("File copy failed:{}", error.what());
    }
    DeleteDrafts(files);
    return false;
}

/// Whether the database has the table, with at least so many rows.
bool Holds(const std::string& database, const std::string& table, int64_t rows)
{
    try {
        SQLite::SQLiteConnection connection(database, SQLite::SQLiteOpenFlags::ReadOnly);
        return connection.ExecuteScalar<int64_t>(fmt::format(R"(SELECT count(*) FROM "{}")", table)) >= rows;
    } catch (const SQLite::SQLiteException& error) {
        Log::Warning("The backup's {} lacks {}: {}", Path::FileName(database), table, error.what());
        return false;
    }
}

/// The bundles' records, which a launch makes again from what is on the device: a damaged one is left out, and the
/// device's own stays.
bool IsRebuilt(std::string_view name)
{
    return name.starts_with("bundle-");
}

/// Why the draft of a backup's file cannot be installed; empty when it can.
std::string FaultOf(const std::string& file)
{
    const std::string name = Path::FileName(file);
    const std::string draft = DraftOf(file);
    if (File::Length(draft) > StandardCloudBackupManager::MostBytesOf(name).value_or(0))
        return "it is larger than it may be";
    if (name.ends_with(".db")) {
        if (!IsSoundDatabase(draft))
            return "it is damaged";
        // An empty file reads as a sound database without tables.
        if (name == DatabaseManager::UserDbName && !Holds(draft, "user_data", 1))
            return "it holds no player";
        if (name == StandardCloudBackupManager::PlayerPreferenceDBFileName && !Holds(draft, "prefs_key_value", 0))
            return "it holds no preferences";
        return {};
    }
    if (name.ends_with(".json") || name.ends_with(".txt")) {
        const auto content = Json::TryParse(File::ReadAllText(draft));
        if (!content)
            return "it does not parse";
        const bool isPreferences = name == StandardCloudBackupManager::PlayerPreferenceFileName ||
                                   name == StandardCloudBackupManager::PreferenceFileName;
        if (isPreferences && !content->IsTable())
            return "it holds no table";
    }
    return {};
}

/// A backup's save names the device that took it, which may be another device of the account. The draft of the save
/// names this one instead, before it is put in place: a device that later loses its id takes back its own from the
/// save, never the other's, whose purchases still to deliver and whose entries that id would reach. The rest of the
/// save stays as the backup has it, the delivered receipts included, which stop a second delivery. False, and logged,
/// when it cannot be written.
bool GiveDraftThisDevice(const std::string& file)
{
    if (Path::FileName(file) != DatabaseManager::UserDbName)
        return true;
    try {
        const std::string id = Device::Id();
        SQLite::SQLiteConnection save(DraftOf(file), SQLite::SQLiteOpenFlags::ReadWrite);
        if (const int changed = save.Execute("UPDATE user_data SET device_id = ? WHERE device_id <> ?", {id, id});
            changed > 0)
            Log::Info("The restored save named another device; it names this one now");
        return true;
    } catch (const std::exception& error) {
        Log::Error("The restored save cannot be given this device's id: {}", FullText(error));
        return false;
    }
}

/// Why the draft that a later start found cannot be installed; empty when it can.
std::string FaultFoundLater(const std::string& name)
{
    try {
        return FaultOf(name);
    } catch (const std::exception& error) {
        return fmt::format("it could not be checked: {}", FullText(error));
    }
}

/// Puts in place every draft that the journal names and is still there, and then removes the journal. A later start
/// checks the drafts again first: one that has been damaged or changed since replaces nothing, and neither do the
/// others still waiting, so that the device keeps its own files beside it. Whether the drafts were put in place.
bool InstallJournaled(bool checkAgain)
{
    const std::string journal = InstallJournal();
    std::vector<std::string> names;
    for (const std::string& name : File::ReadAllLines(journal)) {
        // The journal is the game's own, but a name in it still names only a file of a backup, in this folder.
        if (!StandardCloudBackupManager::MostBytesOf(name)) {
            Log::Warning("The restore's journal names {}, which is no file of a backup", name);
            continue;
        }
        if (File::Exists(DraftOf(name)))
            names.push_back(name);
    }
    bool isSound = true;
    for (auto name = names.begin(); checkAgain && isSound && name != names.end();) {
        const std::string fault = FaultFoundLater(*name);
        if (fault.empty()) {
            ++name;
        } else if (IsRebuilt(*name)) {
            Log::Warning("The backup's {} is left out, as {}: it is made again", *name, fault);
            DeleteDrafts({*name});
            name = names.erase(name);
        } else {
            Log::Error("The restore of a backup is not finished: its {} cannot be put in place, as {}; the device "
                       "keeps its own files that were not yet replaced",
                       *name, fault);
            isSound = false;
        }
    }
    if (isSound)
        for (const std::string& name : names)
            SQLite::DatabaseFile::Replace(DraftOf(name), TargetOf(name));
    else
        DeleteDrafts(names);
    File::FlushFolderToDisk(journal);
    File::Delete(journal);
    File::FlushFolderToDisk(journal);
    return isSound;
}

}

Outcome BackupFiles::Restore(const std::string& folder, const std::function<bool(const std::string& name)>& wanted,
                             const std::function<void()>& closeSave)
{
    if (folder.empty() || !Directory::Exists(folder))
        return Outcome::NotCopied;
    auto files = Directory::Files(folder);
    std::erase_if(files, [&](const std::string& file) {
        const std::string name = Path::FileName(file);
        if (!StandardCloudBackupManager::MostBytesOf(name)) {
            Log::Warning("{} is no file of a backup and is not restored", name);
            return true;
        }
        return wanted && !wanted(name);
    });
    Log::Info("Numfile downloaded for backup:{}", files.size());
    if (std::ranges::none_of(files,
                             [](const auto& file) { return Path::FileName(file) == DatabaseManager::UserDbName; }))
        return Outcome::Unsound;
    if (!CopyToDrafts(files))
        return Outcome::NotCopied;
    for (auto file = files.begin(); file != files.end();) {
        const std::string name = Path::FileName(*file);
        std::string fault;
        try {
            fault = FaultOf(*file);
        } catch (const std::exception& error) {
            Log::Error("The backup's {} could not be checked: {}", name, error.what());
            DeleteDrafts(files);
            return Outcome::NotCopied;
        }
        if (fault.empty()) {
            ++file;
        } else if (IsRebuilt(name)) {
            Log::Warning("The backup's {} is left out, as {}: it is made again", name, fault);
            DeleteDrafts({*file});
            file = files.erase(file);
        } else {
            Log::Error("The backup is not restored: its {} cannot be, as {}; the player's own files are kept", name,
                       fault);
            DeleteDrafts(files);
            return Outcome::Unsound;
        }
    }

    if (!std::ranges::all_of(files, GiveDraftThisDevice)) {
        DeleteDrafts(files);
        return Outcome::NotCopied;
    }
    if (closeSave)
        closeSave();
    Preferences::Instance()->Close();
    // Each draft and its name reach the disk before the journal that names it does.
    std::vector<std::string> names;
    for (const std::string& file : files) {
        File::FlushToDisk(DraftOf(file));
        names.push_back(Path::FileName(file));
    }
    File::WriteAllTextSynced(InstallJournal(), Strings::Join("\n", names) + "\n");
    InstallJournaled(false);
    Preferences::Instantiate(StoragePath::Instance(), Vessa::ApplicationDetails::CurrentDetails());
    Korrin::Services::ContestService::ForgetFreshTopTens();
    return Outcome::Restored;
}

namespace {

/// Whether the start's own finish of a stopped restore gave it up, which the player has not yet been told.
std::atomic<bool> restoreGivenUp = false;

}

bool BackupFiles::FinishInterruptedRestore()
{
    if (!File::Exists(InstallJournal()))
        return false;
    Log::Warning(
        "A restore of a backup was stopped while its files were being put in place: the rest are put in place");
    try {
        const bool finished = InstallJournaled(true);
        restoreGivenUp = !finished;
        return finished;
    } catch (const FileError& error) {
        Log::Error("The restore of a backup cannot be finished, and is tried again at the next start: {}",
                   error.what());
    }
    return false;
}

bool BackupFiles::TakeGivenUpRestore()
{
    return restoreGivenUp.exchange(false);
}

namespace {

/// The files of a backup that hold a player's progress: the databases and the preferences' text.
bool IsProgressFile(const std::string& name)
{
    return name == "playerPrefs.txt" || name.ends_with(".db");
}

}

bool BackupFiles::HoldsProgress(const std::string& folder)
{
    return !folder.empty() && Directory::Exists(folder) &&
           std::ranges::any_of(Directory::Files(folder),
                               [](const std::string& file) { return IsProgressFile(Path::FileName(file)); });
}

void BackupFiles::TakeOverPreferences()
{
    if (const auto statistics = ServiceContainer::TryResolve<Korrin::Services::StatisticsService>())
        statistics->LogTransferPlayerPreferences("settings-getHighestLevel");
    Setup::TransferPlayerPreferences(true);
}

Outcome BackupFiles::RestoreProgress(const std::string& folder, DatabaseManager& database)
{
    const auto wanted = [](const std::string& name) {
        if (!IsProgressFile(name))
            return false;
        if (name.ends_with(".db"))
            Log::Info("Copying:{}", name);
        return true;
    };
    const Outcome outcome = Restore(folder, wanted, [&database] { database.Disconnect(); });
    if (outcome == Outcome::Restored)
        TakeOverPreferences();
    return outcome;
}
