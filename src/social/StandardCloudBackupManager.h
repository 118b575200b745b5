#pragma once

#include "runtime/formats/Json.h"
#include "runtime/time/DateTime.h"
#include "social/CloudBackupService.h"

#include <functional>
#include <optional>
#include <vector>

namespace Vessa::UserService {

/// The player's whole state in the cloud: gathers the player's files, has them backed up, remembers when, and finds
/// and unpacks the backups of a device or a login for a restore. The look-ups' records are written on the main
/// thread only.
class StandardCloudBackupManager {
public:
    static constexpr auto PreferenceFileName = "player_preference.json";
    static constexpr auto PlayerPreferenceFileName = "playerPrefs.txt";
    static constexpr auto PlayerPreferenceDBFileName = "playerPrefs.db";
    static constexpr auto TimeLogFileName = "TimeLog.dk";
    /// What one file of a backup may hold at the most: a database, or any of its other files.
    static constexpr int64_t MostDatabaseBytes = 64 * 1024 * 1024;
    static constexpr int64_t MostOtherBytes = 8 * 1024 * 1024;

    /// The most bytes that a backup's file of that name may hold; nothing for a name that no backup holds, which is
    /// then neither unpacked nor restored. The names are those of the standard files, in the archive's top folder.
    static std::optional<int64_t> MostBytesOf(std::string_view name);

    /// Records the backup time once the back end has registered an upload's path: no other device finds the archive
    /// before that, so only then is there a backup. A backup that did not go up waits for the servers (below).
    class StandardCloudBackupService : public CloudBackupService {
    public:
        StandardCloudBackupService(Ptr<ApplicationDetails> details, std::string deviceUniqueId, int level,
                                   std::string facebookId);

        void OnUploadFailure(const std::vector<std::exception_ptr>& exceptions) override;

    protected:
        void OnPathRegistered() override;
        void OnUploadSkipped() override;

    private:
        /// What the backup was asked for with, for its second try.
        int _level;
        std::string _facebookId;
    };

    /// Extra preference keys exported with each backup.
    static inline std::vector<std::string> PreferenceKeysToBackup;

    /// The download address of the newest backup of the last look-up; empty until one found any.
    static inline std::string LatestPath;
    /// Every record of the last look-up; absent until one has succeeded.
    static inline std::optional<std::vector<Json>> BackupDataList;
    /// The newest of the records at the highest level, and the newest record; null until a look-up has found one.
    static inline Json HighestLevelData;
    static inline Json LatestData;

    /// Where the backup archives are kept, with a closing slash: the setting when one is made, else the back end's
    /// file store.
    static inline std::string BackupStoreSetting;
    static std::string BackupStoreAddress();

    static void DailyBackup(int level, const std::string& facebookId, const std::string& zipPath);
    static void HourlyBackup();
    static void InstantBackup();
    /// Backs the save up at once for a player signed in to an account, after something that the back end gave and
    /// counts as given (a contest's prize, a purchase, a poll's reward): another device of the account that restored
    /// the backup taken at the start of this session would lack it for good, as the back end does not give it again.
    static void BackupWhatTheServerGave(int level);
    /// The expiry holds nothing back: every call after the first attempt of an installation uploads. `zipPath`, when
    /// given, is an archive made earlier and goes up unchanged.
    static void BackupWithExpiry(std::optional<TimeSpan> expiry, int level, const std::string& facebookId,
                                 const std::string& zipPath);
    /// Whether a backup that found the servers away, or that they failed, is still to go up. It goes up once they
    /// answer again (the next time the game finds the connection), once, of the save as it is then; one that went up
    /// in the meantime, as at signing in, stands for it. Main thread.
    static bool IsBackupAwaitingServers();
    static void CustomBackup(const Ptr<ApplicationDetails>& appDetails, const std::string& deviceUniqueId,
                             const std::vector<std::string>& files, std::optional<TimeSpan> expiry, int level,
                             const std::string& facebookId, const std::string& zipPath);

    /// An archive of the standard files; empty when there is no player database. Blocks.
    static std::string ZipBackup();
    /// The player's files that exist, the database first; false, with no backup to make, when it is missing.
    static bool GetStandardFiles(std::vector<std::string>& files);
    static void GenerateTemporaryPreferenceDataFile();
    static void AddPreferenceKeysToBackup(const std::vector<std::string>& keys);

    static void GetLatest(const std::string& deviceUniqueId, const std::string& facebookId);
    /// Empty ids stand for this device and its login. Calls back on the main thread with the newest record, which is
    /// null when there is none. A request that fails, or an answer that is missing or malformed, calls `failed`
    /// instead, when given, so that a caller who waits can stop. `isTemporary` leaves the records above as they were,
    /// for a look at another player's backup.
    static void GetLatestDynamo(const std::string& deviceUniqueId, const std::string& facebookId, bool isTemporary,
                                const std::function<void(const Json&)>& callback,
                                const std::function<void()>& failed = {});
    static void GetLatestBackup(const std::function<void(const std::string&)>& callback);
    /// Downloads and unpacks the archive at that address into a folder that holds nothing else. Only the entries that
    /// a backup may hold, within their sizes, are unpacked; the others are left out. Calls back, on a worker, with
    /// the folder; empty when the download failed. An archive that is damaged, or holds more than a backup can, leaves
    /// the folder without files, so that a restore tells the player that the backup is damaged.
    static void GetLatestS3(const std::string& address, const std::function<void(const std::string&)>& callback);

    /// Look-ups that only write log lines.
    static void ListAll();
    static void GetLatest_DM();

    static std::optional<DateTime> LastBackupDateTime();
    static void SetLastBackupDateTime(std::optional<DateTime> dateTime);
    static void ClearLastBackupDateTime();
    static bool IsBackupPreferenceInited();

    /// Now when the text does not parse.
    static DateTime StringToDateTime(std::string_view dateTimeString);
    static DateTime UnixTimeStampToDateTime(double unixTimeStamp);

    static std::string PreferenceFileTempPath();
    static std::string PlayerPreferenceFileNamePath();
    static std::string PlayerPreferenceDBFileNamePath();

    /// What a look-up's answer leaves: the newest record and the newest at the highest level, null for an empty list.
    /// Records without an integer level or stamp are left out, and of two with one stamp the first is kept.
    struct Choice {
        Json Newest;
        Json Highest;
    };
    static Choice Choose(const std::vector<Json>& records);
};

}
