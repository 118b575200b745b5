#pragma once

#include "runtime/Ptr.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace SQLite {
class SQLiteConnection;
}

struct BundleInfo;

enum class UserBundleHistoryStatus { Downloading, Downloaded, Outdated, Queued };

/// What is known of one content file or bundle. That of an unknown name has no texts.
struct UserBundleDownloadInfo {
    int UserBundleDownloadInfoId = 0;
    std::string BundleInfoName;
    std::string Md5;
    /// The name of a UserBundleHistoryStatus.
    std::string Status;

    bool IsDownloaded() const { return Status == "Downloaded"; }
};

/// The download history: a small database of its own, all of which is kept in memory. Any thread may use it, and a
/// look-up never waits for the disk. Writes before Init and after CloseConnection are ignored; a failed one throws.
class UserBundleDownloadInfoController {
public:
    using Names = std::vector<std::string>;

    struct Change {
        std::string Name;
        /// An empty one keeps what is recorded.
        std::string Md5;
        UserBundleHistoryStatus Status;
    };

    static Ptr<UserBundleDownloadInfoController> Instance();

    /// A damaged file is set aside and rebuilt from the rows that can be read.
    void Init(const std::string& dbPath);
    void CloseConnection();
    /// Whether Init found the file.
    bool IsDBCreatedBefore() const { return _wasCreatedBefore; }
    /// Whether Init found the file damaged and rebuilt it, so that rows of it may be lost.
    bool WasRebuilt() const { return _wasRebuilt; }

    /// Into the crash reports' breadcrumbs, marked as the history's.
    static void LogBreadCrumbs(const std::string& logString);

    UserBundleDownloadInfo GetUserBundleDownloadInfoByBundleInfoName(const std::string& bundleInfoName) const;
    bool IsEmpty() const;
    /// These three give copies, in the order the rows were written, and nothing while the file is closed.
    Names GetBundleInfoName() const;
    Names GetDownloadedFileNameByFileNames() const;
    std::map<std::string, UserBundleDownloadInfo> GetQueuedBundle() const;
    /// Every record, by name.
    std::map<std::string, UserBundleDownloadInfo> GetUserBundleDownloadInfoDict() const;
    /// The rows of the file that record one of the catalogue files with the catalogue's digest, in the file's order.
    std::vector<UserBundleDownloadInfo>
    GetUserBundleDownloadInfoByBundleInfoNames(const std::vector<BundleInfo>& bundleInfos) const;

    void UpdateRecord(const std::string& bundleInfoName, const std::string& md5, UserBundleHistoryStatus status);
    /// All or none, in one commit.
    void UpdateRecords(const std::vector<Change>& changes);
    /// A new row, even for a name that has one; the newest row of a name is the one that counts.
    void CreateRecord(const std::string& bundleInfoName, const std::string& md5, UserBundleHistoryStatus status);
    /// Statements of the game's own, each in turn, after which the records are read again. One that fails throws,
    /// and those before it stand.
    void RunQueries(const std::vector<std::string>& queries);
    /// Turns every outdated record into a queued one.
    void UpdateAllOutdatedRecord();
    void RemoveRecord(const std::string& bundleInfoName) { CleanupHistory({bundleInfoName}); }
    /// Keeps the content file at `path`, found damaged, beside as "path.damaged" (in place of one kept before) and
    /// forgets the download of `bundleInfoName`, so that it is put back or fetched again. Throws what the files throw.
    void SetAsideDamaged(const std::string& bundleInfoName, const std::string& path);
    void CleanupHistory(const Names& bundleInfoNames);

private:
    void Rebuild(const std::string& path);
    void Reload();
    /// The records as the table orders its rows; none without a connection.
    std::vector<UserBundleDownloadInfo> InTableOrder() const;

    // Taken in this order.
    mutable std::mutex _connectionMutex;
    mutable std::mutex _recordsMutex;
    Ptr<SQLite::SQLiteConnection> _connection;
    std::unordered_map<std::string, UserBundleDownloadInfo> _records;
    std::atomic<bool> _wasCreatedBefore = false;
    std::atomic<bool> _wasRebuilt = false;
};
