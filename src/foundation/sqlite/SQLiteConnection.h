#pragma once

#include "foundation/sqlite/LogCheckpoints.h"
#include "foundation/sqlite/TableQuery.h"

#include <chrono>
#include <map>

namespace SQLite {

enum class SQLiteOpenFlags {
    ReadOnly = 1,
    ReadWrite = 2,
    Create = 4,
    NoMutex = 0x8000,
    FullMutex = 0x10000,
    SharedCache = 0x20000,
    PrivateCache = 0x40000,
    Default = ReadWrite | Create | FullMutex,
};

constexpr SQLiteOpenFlags operator|(SQLiteOpenFlags left, SQLiteOpenFlags right)
{
    return static_cast<SQLiteOpenFlags>(static_cast<int>(left) | static_cast<int>(right));
}

/// An open SQLite file: `New<SQLiteConnection>(path)`. Statements are prepared once and kept.
/// Dates are written as ticks or as text, by choice, and read in either form.
class SQLiteConnection final : public ISQLiteConnection {
public:
    explicit SQLiteConnection(std::string path, bool storeDateTimeAsTicks = false);
    SQLiteConnection(std::string path, SQLiteOpenFlags flags, bool storeDateTimeAsTicks = false);
    ~SQLiteConnection() override;

    /// Log each statement before it runs, and how long it took.
    bool Trace = false;
    bool TimeExecution = false;

    sqlite3* Handle() const { return _handle; }
    /// How long a statement waits for another connection's lock; 100 ms at first.
    void SetBusyTimeout(TimeSpan timeout);
    /// What every file that the game writes wants: a write-ahead log beside it, which a writer thread syncs after
    /// each commit and writes back into the file, so that no commit waits for the disk and what the next statement
    /// reads or writes comes after a commit kept across a power cut; and temporary storage in memory.
    void UseGameSettings();
    /// Commits are synced neither here nor by the writer: for tests and benchmarks, where nothing cuts the power.
    void StopSyncing();
    /// That writer, once the game's settings are in use on a file in write-ahead mode.
    LogCheckpoints* Checkpoints() const { return _checkpoints.get(); }
    /// How many statements have been compiled so far.
    int PreparedCount() const { return _preparedCount; }

    std::unique_lock<std::recursive_mutex> Lock() override { return std::unique_lock(_mutex); }
    std::string DatabasePath() const override { return _path; }
    bool StoreDateTimeAsTicks() const override { return _datesAsTicks; }
    void Close() override;
    bool IsSynced() override;

    using ISQLiteConnection::CreateTable;
    using ISQLiteConnection::Delete;
    using ISQLiteConnection::Find;
    using ISQLiteConnection::Get;
    using ISQLiteConnection::Query;

    /// The first row that meets the condition, or an empty Ptr.
    template <class Row> Ptr<Row> Find(const Condition& condition)
    {
        return Table<Row>().Where(condition).FirstOrDefault();
    }
    /// As Find, but throws StateError when no row meets it.
    template <class Row> Ptr<Row> Get(const Condition& condition) { return Table<Row>().Where(condition).First(); }

    int Execute(std::string_view sql, const SqlValues& arguments = {}) override;
    SqlValue ExecuteScalarValue(std::string_view sql, const SqlValues& arguments = {}) override;
    std::vector<SqlValues> Query(std::string_view sql, const SqlValues& arguments = {}) override;
    void ReadRows(const TableMapping&, std::string_view sql, const SqlValues& arguments, const RowSink&) override;

    /// The rows that could be read, and the answer that ended the reading: Done when they are all there.
    struct PartialRows {
        std::vector<SqlValues> Rows;
        Result End = Result::Done;
    };
    PartialRows QueryPartial(std::string_view sql, const SqlValues& arguments = {});

    void CreateTable(const TableMapping& mapping) override;
    int Insert(MappedRow& row, std::string_view extra = {}) override;
    int Update(const MappedRow& row) override;
    int Delete(const MappedRow& row) override;

    int TransactionDepth() override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    void RunInTransaction(std::function<void()> action) override;
    /// Opens a nested transaction; its name ends it in Release or RollbackTo.
    std::string SaveTransactionPoint();
    void Release(const std::string& savePoint);
    void RollbackTo(const std::string& savePoint);

    Ptr<ISQLiteConnection> ConnectionForTable(const TableMapping&, const std::source_location&) override;

private:
    /// A statement that is not `kept` is prepared for this run alone, as one that names a savepoint.
    void Run(std::string_view kind, std::string_view sql, const SqlValues& arguments,
             const std::function<void(Statement&)>& read, bool kept = true);
    std::unique_ptr<Statement> TakeStatement(std::string_view sql, bool kept);
    void KeepStatement(std::string_view sql, std::unique_ptr<Statement> statement);
    void LogStatement(std::string_view kind, std::string_view sql, const SqlValues& arguments) const;

    void Deepen(const std::string& sql, bool kept = true);
    void ChangeDepth(const std::string& sql, int depth, bool kept = true);
    int DepthOf(const std::string& savePoint) const;
    bool HasOpenTransaction() const;
    void RollbackQuietly();

    const std::string _path;
    const bool _datesAsTicks;
    std::recursive_mutex _mutex;
    sqlite3* _handle = nullptr;
    std::chrono::milliseconds _busyTimeout{0};
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> _statements;
    int _preparedCount = 0;
    int _depth = 0;
    int64_t _timedMilliseconds = 0;
    std::unique_ptr<LogCheckpoints> _checkpoints;
};

}
