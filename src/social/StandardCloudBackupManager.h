#pragma once

// TODO: not built yet

#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"

#include <functional>
#include <optional>

namespace Vessa::UserService {

class StandardCloudBackupManager {
public:
    /// The record of the newest backup; null until a look-up has found one.
    static inline Json LatestData;

    static void GetLatest(const std::string& /*deviceUniqueId*/, const std::string& /*facebookId*/) {}
    /// Calls back, on any thread, with the folder of the unpacked files; that is empty when the download failed.
    static void GetLatestBackup(const std::function<void(const std::string&)>& callback) { callback({}); }
    /// The archive's path; empty when none was made.
    static std::string ZipBackup() { return {}; }
    static void DailyBackup(int /*level*/, const std::string& /*facebookId*/, const std::string& /*zipPath*/) {}

    static std::optional<DateTime> LastBackupDateTime() { return {}; }
    static void SetLastBackupDateTime(DateTime) {}
    static std::optional<DateTime> StringToDateTime(std::string_view text) { return DateTime::TryParse(text); }
};

}
