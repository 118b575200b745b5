#pragma once

// TODO: not built yet

#include "foundation/io/StoragePath.h"
#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <optional>
#include <vector>

namespace Vessa::UserService {

class StandardCloudBackupManager {
public:
    /// Ours to set: where the backup archives are kept, with a closing slash.
    static inline std::string BackupStoreAddress = "https://backup.qoxa.game/";

    /// The records of the last look-up; absent until one has succeeded.
    static inline std::optional<std::vector<Json>> BackupDataList;
    /// The newest of the records at the highest level, and the newest record; null until a look-up has found one.
    static inline Json HighestLevelData;
    static inline Json LatestData;

    static void GetLatest(const std::string& /*deviceUniqueId*/, const std::string& /*facebookId*/) {}
    /// Empty ids stand for this device and its login. Calls back, on any thread, with the newest record found, which
    /// is null when there is none.
    static void GetLatestDynamo(const std::string& /*deviceUniqueId*/, const std::string& /*facebookId*/,
                                bool /*isTemporary*/, const std::function<void(const Json&)>& callback)
    {
        if (callback)
            callback(Json());
    }
    /// Calls back, on any thread, with the folder of the unpacked files; that is empty when the download failed.
    static void GetLatestBackup(const std::function<void(const std::string&)>& callback) { callback({}); }
    /// The same for the archive at that address.
    static void GetLatestS3(const std::string& /*address*/, const std::function<void(const std::string&)>& callback)
    {
        callback({});
    }
    /// The archive's path; empty when none was made.
    static std::string ZipBackup() { return {}; }
    static void DailyBackup(int /*level*/, const std::string& /*facebookId*/, const std::string& /*zipPath*/) {}

    static std::optional<DateTime> LastBackupDateTime() { return {}; }
    static void SetLastBackupDateTime(DateTime) {}
    static std::optional<DateTime> StringToDateTime(std::string_view text) { return DateTime::TryParse(text); }

    static std::string PlayerPreferenceFileNamePath()
    {
        return IO::StoragePath::Instance()->GetSecureDocumentPath("playerPrefs.txt");
    }
    static std::string PlayerPreferenceDBFileNamePath()
    {
        return IO::StoragePath::Instance()->GetSecureDocumentPath("playerPrefs.db");
    }
};

}
