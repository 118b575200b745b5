/*
 * Keeps texts by key in one SQLite table and brings the file into a usable state when it is
 * opened. Opening goes through up to three stages: connect and check, rebuild from the rows that
 * can be read, and at last start with an empty file. Only a connection that came through this is
 * stored in the shared member. Reads and writes lock the mutex and look for that connection first,
 * which is how a closed store reads as empty.
 */
#include "foundation/preferences/PreferencesDB.h"

#include "foundation/diagnostics/CrashTrail.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/io/StoragePath.h"
#include "foundation/sqlite/DatabaseFile.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "runtime/Log.h"
#include "runtime/io/File.h"
#include "runtime/time/Stopwatch.h"

namespace Vessa::IO {

namespace {

using Diagnostics::CrashTrail;
using SQLite::SQLiteConnection;
using Rows = std::vector<PreferencesDB::PrefsKeyValue>;

constexpr auto Tag = "PreferencesDB";

OptionalText TextOf(const SQLite::SqlValue& cell)
{
    // SQL null stands for an absent text, which keeps it distinct from an empty one.
    return cell.IsNull() ? OptionalText() : OptionalText(cell.AsText());
}

void CreateTable(SQLiteConnection& connection)
{
    connection.Execute(
        R"(create table if not exists "prefs_key_value"("key" varchar primary key not null, "string_value" varchar))");
}

void Write(SQLiteConnection& connection, const std::string& key, const OptionalText& value)
{
    // The key is the primary key, so a second write replaces the row. An absent value still leaves
    // a row: HasKey is then true while FindString gives nothing.
    connection.Execute(R"(insert or replace into "prefs_key_value"("key", "string_value") values (?, ?))",
                       {key, value ? SQLite::SqlValue(*value) : SQLite::SqlValue()});
}

Ptr<SQLiteConnection> Connect(const std::string& path)
{
    auto connection = New<SQLiteConnection>(path, SQLite::SQLiteOpenFlags::Default);
    CrashTrail::BreadCrumb("Prefs DB Connected");
    CreateTable(*connection);
    connection->UseGameSettings();
    CrashTrail::BreadCrumb("Prefs DB setup done");
    return connection;
}

bool PassesIntegrityCheck(SQLiteConnection& connection)
{
    std::string report;
    bool passed = false;
    // SQLite answers with a single row "ok" for a sound file, and with rows that describe the
    // problems otherwise.
    for (const auto& row : connection.Query("PRAGMA integrity_check;")) {
        report += "Prefs IC:" + row.at(0).AsText() + "\n";
        passed |= row.at(0).AsText() == "ok";
    }
    CrashTrail::BreadCrumb("Prefs:IntegrityCheck:\n" + report);
    return passed;
}

/// Empty when the file is damaged.
Ptr<SQLiteConnection> ConnectIfSound(const std::string& path)
{
    // SQLite takes a file of zero length for a new, empty database, and it would pass the check.
    // Counting it as damaged sends it through Repair instead. A missing file is no damage and goes
    // on to Connect.
    if (File::Exists(path) && File::Length(path) == 0)
        return nullptr;
    try {
        auto connection = Connect(path);
        return PassesIntegrityCheck(*connection) ? connection : nullptr;
    } catch (const SQLite::SQLiteException& error) {
        // Only damage may lead to a rebuild. Any other SQLite error goes up to the caller, so a
        // file that fails for another reason is neither replaced nor deleted.
        if (!SQLite::IsDamage(error.Result))
            throw;
        return nullptr;
    }
}

Rows Salvage(const std::string& path)
{
    Rows rows;
    try {
        SQLiteConnection damaged(path, SQLite::SQLiteOpenFlags::ReadOnly);
        // Lets SQLite read a file that is shorter than its header says.
        damaged.Execute("PRAGMA writable_schema = ON;");
        for (const auto& row : damaged.QueryPartial(R"(select "key", "string_value" from "prefs_key_value")").Rows)
            rows.push_back({row.at(0).AsText(), TextOf(row.at(1))});
    } catch (const SQLite::SQLiteException& error) {
        Log::Warning("{}: nothing can be read from {}: {}", Tag, path, error.what());
    }
    // After an SQLite error this returns the rows gathered so far, perhaps none, and Repair goes
    // on to build a file from them.
    return rows;
}

void WriteNewFile(const std::string& path, const Rows& rows)
{
    // A repair that was cut short may have left a file here, and its old rows would mix with the
    // new ones.
    SQLite::DatabaseFile::Delete(path);
    SQLiteConnection connection(path, SQLite::SQLiteOpenFlags::Default);
    CreateTable(connection);
    // One transaction spares a commit for each row.
    connection.RunInTransaction([&] {
        for (const auto& row : rows)
            Write(connection, row.Key, row.StringValue);
    });
    // Closed before Repair moves the file into place, so that it is complete and no longer in use.
    connection.Close();
}

// A copy, so that there is no moment without a file at the usual path.
void KeepAside(const std::string& path)
{
    const auto crashPath = Path::Join(Path::DirectoryName(path), "playerPrefs_crash.db");
    try {
        // The first copy is kept and later damage does not overwrite it, except that an empty copy
        // counts as none. A failure to copy is only logged, so it does not stop the repair.
        if (!File::Exists(crashPath) || File::Length(crashPath) == 0)
            SQLite::DatabaseFile::CopyBytes(path, crashPath);
    } catch (const FileError& error) {
        Log::Warning("{}: cannot keep the damaged file: {}", Tag, error.what());
    }
}

void Repair(const std::string& path)
{
    CrashTrail::BreadCrumb("Prefs:IntegrityCheck:Failed");
    auto stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);
    const Rows rows = Salvage(path);
    const auto readTime = stopwatch.ElapsedMilliseconds();

    // The new file is built in full beside the old one. If writing it throws, the usual path still
    // holds the damaged file for the next stage. Keeping the copy has to come before Replace,
    // which puts the new file over the original.
    const auto fixPath = Path::Join(Path::DirectoryName(path), "playerPrefs-fix.db");
    WriteNewFile(fixPath, rows);
    Log::Info("Fix time:{}:{}", readTime, stopwatch.ElapsedMilliseconds() - readTime);

    KeepAside(path);
    SQLite::DatabaseFile::Replace(fixPath, path);
}

}

void PreferencesDB::OpenOrCreate()
{
    OpenOrCreate(StoragePath::Instance()->GetSecureDocumentPath(FileName));
}

void PreferencesDB::OpenOrCreate(const std::string& path)
{
    auto connection = ConnectIfSound(path);
    if (!connection) {
        try {
            Repair(path);
        } catch (const Error& error) {
            VessaDebugTrace::TaggedError(Tag, "Repair failed: {0}", error.what(), error);
        }
        // The file is checked again whether or not the repair threw, and this result alone decides
        // if the last stage is needed.
        connection = ConnectIfSound(path);
    }
    if (!connection) {
        // Nothing could be saved: the damaged file is kept aside, and the game goes on with an empty store.
        KeepAside(path);
        SQLite::DatabaseFile::Delete(path);
        connection = Connect(path);
    }
    // The slow work above runs without the lock. Other threads go on with the previous connection,
    // or with a closed store, until this assignment.
    std::lock_guard lock(_mutex);
    _connection = connection;
}

bool PreferencesDB::HasKey(const std::string& key) const
{
    return Find(key).has_value();
}

OptionalText PreferencesDB::FindString(const std::string& key) const
{
    return Find(key).value_or(OptionalText());
}

// The outer optional tells whether there is a row, the inner text whether that row holds a value.
// HasKey looks at the outer one, and FindString folds both cases into an absent text.
std::optional<OptionalText> PreferencesDB::Find(const std::string& key) const
{
    std::lock_guard lock(_mutex);
    if (!_connection)
        return {};
    const auto rows = _connection->Query(R"(select "string_value" from "prefs_key_value" where "key" = ?)", {key});
    if (rows.empty())
        return {};
    return TextOf(rows.front().at(0));
}

void PreferencesDB::SetString(const std::string& key, const OptionalText& value)
{
    std::lock_guard lock(_mutex);
    if (_connection)
        Write(*_connection, key, value);
}

void PreferencesDB::DeleteKey(const std::string& key)
{
    std::lock_guard lock(_mutex);
    if (_connection)
        _connection->Execute(R"(delete from "prefs_key_value" where "key" = ?)", {key});
}

void PreferencesDB::DeleteAll()
{
    std::lock_guard lock(_mutex);
    if (_connection)
        _connection->Execute(R"(delete from "prefs_key_value")");
}

void PreferencesDB::Close()
{
    std::unique_lock lock(_mutex);
    // The connection is taken out under the lock, after any statement in progress, and closed
    // outside it. Calls that come meanwhile find the store closed and do not wait for the closing.
    const auto connection = std::exchange(_connection, nullptr);
    lock.unlock();
    try {
        if (connection)
            connection->Close();
    } catch (const Error& error) {
        VessaDebugTrace::TaggedError(Tag, "When close {0}", error.what(), error);
    }
}

bool PreferencesDB::IsSynced()
{
    // Waiting for the mutex would defeat the question, so a lock held by another thread simply
    // answers false.
    const std::unique_lock lock(_mutex, std::try_to_lock);
    return lock.owns_lock() && (!_connection || _connection->IsSynced());
}

void PreferencesDB::BeginTransaction()
{
    std::lock_guard lock(_mutex);
    if (_connection)
        _connection->BeginTransaction();
}

void PreferencesDB::RunInTransaction(const std::function<void()>& action)
{
    // The mutex is released again before the action runs. The action's own reads and writes lock
    // it, and a std::mutex locked twice by one thread would not work.
    BeginTransaction();
    try {
        action();
        // The commit is inside the try block, so a commit that throws is rolled back like a
        // failing action.
        EndTransaction();
    } catch (const std::exception&) {
        std::lock_guard lock(_mutex);
        if (_connection)
            _connection->Rollback();
        throw;
    }
}

void PreferencesDB::EndTransaction()
{
    std::lock_guard lock(_mutex);
    if (_connection)
        _connection->Commit();
}

}
