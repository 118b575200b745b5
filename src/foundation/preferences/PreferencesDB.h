#pragma once

#include "foundation/preferences/IPreferences.h"
#include "runtime/Ptr.h"

#include <mutex>

namespace SQLite {
class SQLiteConnection;
}

namespace Vessa::IO {

/// Preferences in an SQLite file. Each read or write is one statement, so a write survives a kill when it returns, and
/// is on the disk before the next read or write.
/// While it is closed it reads as empty and drops writes. Any thread may use it.
class PreferencesDB : public IPreferences {
public:
    struct PrefsKeyValue {
        std::string Key;
        OptionalText StringValue;
    };

    static constexpr auto FileName = "playerPrefs.db";

    /// In the secure documents folder.
    void OpenOrCreate();
    /// A damaged file is rebuilt from what can still be read; the first such file is kept as "playerPrefs_crash.db".
    void OpenOrCreate(const std::string& path);

    bool HasKey(const std::string& key) const override;
    OptionalText FindString(const std::string& key) const override;
    void SetString(const std::string& key, const OptionalText& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Close() override;

    /// Make many writes one.
    void BeginTransaction();
    void EndTransaction();
    /// The same around an action. When that throws, its writes are undone.
    void RunInTransaction(const std::function<void()>& action);

    /// Whether a read or write would run now without waiting for the disk or for another thread; closed, it would.
    bool IsSynced();

    /// The open file, or none while it is closed.
    const Ptr<SQLite::SQLiteConnection>& Connection() const { return _connection; }

private:
    std::optional<OptionalText> Find(const std::string& key) const;

    mutable std::mutex _mutex;
    Ptr<SQLite::SQLiteConnection> _connection;
};

}
