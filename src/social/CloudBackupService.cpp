#include "social/CloudBackupService.h"

#include "data/DatabaseManager.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/LogCheckpoints.h"
#include "net/NetworkStatus.h"
#include "runtime/Log.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/formats/ZipWriter.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "services/analytics/StatisticsService.h"
#include "services/platform/SystemInfo.h"
#include "social/CloudBackupServiceWebService.h"

#include <sqlite3.h>

using Korrin::Services::StatisticsService;
using Vessa::IO::StoragePath;
using Vessa::Net::Protocol::JsonResponse;
using Vessa::WebService::UserService::CloudBackupServiceWebService;

namespace Vessa::UserService {
namespace {

constexpr auto GameName = "qoxa";
constexpr auto Platform = "ggl";

void Report(const std::string& event, const std::string& key, const std::string& value)
{
    StatisticsService::Instance()->LogEvent(event, {{key, value}});
}

bool IsDatabase(const std::string& path)
{
    return path.ends_with(".db");
}

/// A copy of a database as it stands between two transactions, read through a connection of its own (which writes
/// nothing, but a database in write-ahead mode needs its shared memory), so a game
/// that writes at the same time neither tears it nor waits for long.
void CopyDatabase(const std::string& source, const std::string& target)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    const auto close = [&] {
        sqlite3_close(from);
        sqlite3_close(to);
    };
    if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_open_v2(target.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(from && sqlite3_errcode(from) != SQLITE_OK ? from : to);
        close();
        throw FileError("Cannot open {} to back it up: {}", source, message);
    }
    sqlite3_busy_timeout(from, 5000);
    // The copy holds nothing that the disk may yet lose.
    SQLite::LogCheckpoints::WaitUntilAllSynced();
    // The copy lives only until it is zipped, and one cut short by a crash is never read (the folder is made anew
    // for each backup): waiting for the disk to hold each of its pages would only hold up the boot.
    sqlite3_exec(to, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    int result = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(to);
    while (result == SQLITE_BUSY || result == SQLITE_LOCKED) {
        sqlite3_sleep(20);
        result = sqlite3_backup_step(backup, -1);
    }
    if (backup)
        sqlite3_backup_finish(backup);
    const std::string message = sqlite3_errstr(result);
    close();
    if (result != SQLITE_DONE)
        throw FileError("Cannot back up {}: {}", source, message);
}

}

CloudBackupService::CloudBackupService(Ptr<ApplicationDetails> details)
    : CloudBackupService(std::move(details), SystemInfo::DeviceUniqueIdentifier())
{
}

CloudBackupService::CloudBackupService(Ptr<ApplicationDetails> details, std::string deviceUniqueId)
    : AppDetails(std::move(details)), DeviceUniqueId(std::move(deviceUniqueId))
{
}

std::string CloudBackupService::MakeRefCode(const Ptr<ApplicationDetails>& detail, const std::string& deviceUniqueId)
{
    const std::string text =
        fmt::format("{} {} {} {}", detail ? detail->AppId() : "", detail ? detail->ApplicationFullName() : "",
                    deviceUniqueId, Clock::Now().ToString("yyyy-MM-dd HH:mm:ss.fffffff"));
    return Hex::Encode(Digest::Md5(AsBytes(text)), Hex::Case::Upper);
}

std::string CloudBackupService::ZipFiles(const std::vector<std::string>& filePathes)
{
    const auto paths = StoragePath::Instance();
    const std::string ref = MakeRefCode(AppDetails, DeviceUniqueId);
    const std::string folder = paths->GetTemporaryPath(ref);
    try {
        // What a crash in the middle of a backup left is not a copy to add to.
        if (Directory::Exists(folder))
            Directory::Delete(folder, true);
        Directory::Create(folder);
        ZipWriter archive;
        bool hasPlayerDatabase = false;
        for (const std::string& file : filePathes) {
            if (!File::Exists(file))
                continue;
            const std::string name = Path::FileName(file);
            const std::string copy = Path::Join(folder, name);
            try {
                if (IsDatabase(file))
                    CopyDatabase(file, copy);
                else
                    File::Copy(file, copy, true);
                archive.AddFile(name, copy);
                hasPlayerDatabase |= name == DatabaseManager::UserDbName;
            } catch (const std::exception& error) {
                Log::Error("{}", error.what());
                const std::string message = Strings::Replace(error.what(), "\"", "");
                StatisticsService::Instance()->LogEvent("Startup",
                                                        {{"FileCopyExceptionEvent", message}, {"File", file}});
            }
        }
        // A backup without the save could never be restored, yet would stand as the newest one.
        if (!hasPlayerDatabase)
            throw FileError("The player database could not be copied");
        const std::string zipPath = paths->GetTemporaryPath(ref + ".zip");
        archive.Save(zipPath);
        Directory::Delete(folder, true);
        return zipPath;
    } catch (const std::exception& error) {
        Report("Startup", "ExceptionEvent", error.what());
        Log::Error("zip file exception: {}", error.what());
        try {
            Directory::Delete(folder, true);
        } catch (const std::exception& error) {
            Log::Warning("A backup's unpacked folder was not removed: {}", FullText(error));
        }
        return {};
    }
}

void CloudBackupService::UploadFiles(int level, const std::string& facebookId, std::string zipPath,
                                     const std::vector<std::string>& filePathes)
{
    // An archive made for this backup would otherwise stay behind, one more at every launch.
    if (!Net::NetworkStatus::HaveNetwork()) {
        if (!zipPath.empty())
            File::DeleteLeftover(zipPath);
        return OnUploadSkipped();
    }
    Report("Startup_UploadBackup", "Event", "Start");
    try {
        if (zipPath.empty())
            zipPath = ZipFiles(filePathes);
        if (zipPath.empty())
            return Report("Startup_UploadBackup", "ExceptionEvent", "Path Not found");
        const Bytes archive = File::ReadAllBytes(zipPath);
        File::Delete(zipPath);
        if (archive.empty())
            throw FileError("zip file is empty");
        const auto self = Self(this);
        const auto request = CloudBackupServiceWebService().ActionSaveProgress(
            DeviceUniqueId, AppDetails->AppId(), AppDetails->ApplicationVersion, Base64::Encode(archive),
            [self, level, facebookId, filePathes](const JsonResponse& reply, auto&) {
                // A reply that holds no answer for the call tells nothing, not even a failure.
                if (reply.Data.IsNull() || (reply.Data.IsTable() && reply.Data.Count() == 0))
                    return;
                self->OnSaveProgressAnswer(reply.Data["data"], level, facebookId, filePathes);
            });
        request->ErrorHandler = [self](const std::vector<Error>& errors) {
            std::vector<std::exception_ptr> failures;
            for (const Error& error : errors)
                failures.push_back(std::make_exception_ptr(error));
            self->OnUploadFailure(failures);
        };
        request->Commit(Net::Datamodel::RequestPriority::Default);
    } catch (const std::exception&) {
        OnUploadFailure({std::current_exception()});
    }
}

void CloudBackupService::OnSaveProgressAnswer(const Json& data, int level, const std::string& facebookId,
                                              const std::vector<std::string>& filePathes)
{
    if (!data.IsTable()) {
        Report("Startup_UploadBackup", "ExceptionEvent", "UploadFailure NoData");
        Log::Error("Upload Failure No data");
        return OnUploadFailure({std::make_exception_ptr(Error("unknown file upload problem"))});
    }
    const int64_t size = TryParseLong(data["size"].ToString()).value_or(0);
    const std::string error = data["error"].ToString();
    if (size <= 0 || !error.empty()) {
        Report("Startup_UploadBackup", "ExceptionEvent", "UploadFailure");
        Log::Error("Upload Failure");
        return OnUploadFailure({std::make_exception_ptr(Error("{}", error))});
    }
    Report("Startup_UploadBackup", "Event", "UploadComplete");
    // The date is only told to the subclass; a store that writes it oddly must not keep the backup unregistered.
    const DateTime uploaded = DateTime::TryParse(data["datetime"].ToString()).value_or(Clock::Now());
    OnUploadComplete(filePathes, size, uploaded, data["debug"].ToString());
    const auto self = Self(this);
    CloudBackupServiceWebService()
        .ActionSetUserBackUpPath(GameName, DeviceUniqueId, Platform, AppDetails->ApplicationVersion,
                                 std::to_string(level), data["path"].ToString(), facebookId,
                                 [self](const JsonResponse&, auto&) { self->OnPathRegistered(); })
        ->Commit(Net::Datamodel::RequestPriority::Default);
}

void CloudBackupService::OnUploadComplete(const std::vector<std::string>&, int64_t, DateTime, const std::string&) {}

void CloudBackupService::OnUploadFailure(const std::vector<std::exception_ptr>&) {}

void CloudBackupService::OnPathRegistered() {}

void CloudBackupService::OnUploadSkipped() {}

}
