#include "foundation/sqlite/SQLiteConnection.h"

#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/text/Parse.h"
#include "runtime/time/Stopwatch.h"

#include <exception>
#include <fmt/core.h>
#include <random>
#include <set>
#include <sqlite3.h>
#include <thread>

namespace SQLite {

namespace {

/// The same length, and at most a quarter of the letters changed.
bool IsGarbledName(std::string_view found, std::string_view expected)
{
    if (found.size() != expected.size() || found.empty())
        return false;
    size_t changed = 0;
    for (size_t index = 0; index < found.size(); ++index)
        changed += found[index] != expected[index];
    return changed * 4 <= found.size();
}

/// Above this, callers are making up statements (IN lists of every length), and the store starts afresh.
constexpr size_t MaxKeptStatements = 512;

/// Seeded apart from the shared source, whose draws a seeded game repeats.
Random& SavePointNames()
{
    static Random names(static_cast<int64_t>(std::random_device()()));
    return names;
}

bool NeedsRollback(Result result)
{
    return result == Result::IOError || result == Result::Full || result == Result::Busy || result == Result::NoMem ||
           result == Result::Interrupt;
}

/// The mapped columns by their position in the result.
std::vector<std::pair<int, const Column*>> MatchColumns(const TableMapping& mapping, const Statement& statement)
{
    std::vector<std::pair<int, const Column*>> matches;
    for (int index = 0; index < statement.ColumnCount(); ++index) {
        const Column* column = mapping.FindColumn(statement.ColumnName(index));
        if (column && !column->Has(NeverRead))
            matches.emplace_back(index, column);
    }
    return matches;
}

}

SQLiteConnection::SQLiteConnection(std::string path, bool storeDateTimeAsTicks)
    : SQLiteConnection(std::move(path), SQLiteOpenFlags::Default, storeDateTimeAsTicks)
{
}

SQLiteConnection::SQLiteConnection(std::string path, SQLiteOpenFlags flags, bool storeDateTimeAsTicks)
    : _path(std::move(path)), _datesAsTicks(storeDateTimeAsTicks)
{
    const auto result = static_cast<Result>(sqlite3_open_v2(_path.c_str(), &_handle, static_cast<int>(flags), nullptr));
    if (result != Result::OK) {
        sqlite3_close(_handle);
        throw SQLiteException(result, fmt::format("Could not open database file: {} ({})", _path, NameOf(result)));
    }
    SetBusyTimeout(TimeSpan::FromMilliseconds(100));
}

SQLiteConnection::~SQLiteConnection()
{
    // Its connection closes first, so that this one, the last, writes the rest of the log back and removes it.
    _checkpoints.reset();
    _statements.clear();
    sqlite3_close(_handle);
}

void SQLiteConnection::SetBusyTimeout(TimeSpan timeout)
{
    const auto lock = Lock();
    _busyTimeout = std::chrono::milliseconds(static_cast<int64_t>(timeout.TotalMilliseconds()));
    if (_handle)
        sqlite3_busy_timeout(_handle, static_cast<int>(timeout.TotalMilliseconds()));
}

void SQLiteConnection::UseGameSettings()
{
    // Every copy, move and deletion of a data file goes through DatabaseFile, which takes the log with the file. In a
    // rollback journal a commit waits for the disk five times; in the log, once, and that wait is the writer's, on a
    // thread of its own: the commit itself only writes (NORMAL), and the next statement waits for the sync if it is
    // not done yet. Files that are attached keep their own settings.
    const bool logged = ExecuteScalarValue("PRAGMA main.journal_mode = WAL;").AsText() == "wal";
    ExecuteScalarValue(logged ? "PRAGMA main.synchronous = NORMAL;" : "PRAGMA main.synchronous = FULL;");
    ExecuteScalarValue("PRAGMA temp_store = MEMORY;");
    const auto lock = Lock();
    if (logged && !_checkpoints)
        _checkpoints = std::make_unique<LogCheckpoints>(_handle, sqlite3_db_filename(_handle, "main"));
}

void SQLiteConnection::StopSyncing()
{
    const auto lock = Lock();
    Execute("PRAGMA main.synchronous = OFF;");
    if (_checkpoints)
        _checkpoints->StopSyncing();
}

void SQLiteConnection::Close()
{
    const auto lock = Lock();
    _checkpoints.reset();
    _statements.clear();
    const auto result = static_cast<Result>(sqlite3_close(_handle));
    if (result != Result::OK)
        throw SQLiteException(result, sqlite3_errmsg(_handle));
    _handle = nullptr;
    _depth = 0;
}

int SQLiteConnection::Execute(std::string_view sql, const SqlValues& arguments)
{
    int changes = 0;
    Run("ExecuteNonQuery", sql, arguments, [&](Statement& statement) {
        while (statement.NextRow()) {
        }
        changes = sqlite3_changes(_handle);
    });
    return changes;
}

SqlValue SQLiteConnection::ExecuteScalarValue(std::string_view sql, const SqlValues& arguments)
{
    SqlValue value;
    Run("ExecuteScalar", sql, arguments, [&](Statement& statement) {
        if (statement.NextRow())
            value = statement.Cell(0);
    });
    return value;
}

std::vector<SqlValues> SQLiteConnection::Query(std::string_view sql, const SqlValues& arguments)
{
    std::vector<SqlValues> rows;
    Run("ExecuteQuery", sql, arguments, [&](Statement& statement) {
        while (statement.NextRow()) {
            SqlValues& row = rows.emplace_back();
            row.reserve(statement.ColumnCount());
            for (int column = 0; column < statement.ColumnCount(); ++column)
                row.push_back(statement.Cell(column));
        }
    });
    return rows;
}

SQLiteConnection::PartialRows SQLiteConnection::QueryPartial(std::string_view sql, const SqlValues& arguments)
{
    PartialRows result;
    Run("ExecuteQuery", sql, arguments, [&](Statement& statement) {
        while ((result.End = statement.Step()) == Result::Row) {
            SqlValues& row = result.Rows.emplace_back();
            row.reserve(statement.ColumnCount());
            for (int column = 0; column < statement.ColumnCount(); ++column)
                row.push_back(statement.Cell(column));
        }
    });
    return result;
}

void SQLiteConnection::ReadRows(const TableMapping& mapping, std::string_view sql, const SqlValues& arguments,
                                const RowSink& sink)
{
    // A listener that fails when told of a column read again stops none of the columns after it from being read and
    // told: its error is thrown once every row is read.
    std::exception_ptr listenerFailed;
    Run("ExecuteDeferredQuery", sql, arguments, [&](Statement& statement) {
        if (!statement.NextRow())
            return;
        // Only now: after a change of the schema, the first step compiles a kept statement again.
        const auto columns = MatchColumns(mapping, statement);
        do {
            MappedRow& row = sink.Create();
            for (const auto& [index, column] : columns) {
                if (!sink.Announce) {
                    column->Fill(row, statement, index);
                    continue;
                }
                try {
                    column->Restore(row, statement, index);
                } catch (...) {
                    if (!listenerFailed)
                        listenerFailed = std::current_exception();
                }
            }
            row.OnLoaded();
            if (sink.Filled)
                sink.Filled();
        } while (statement.NextRow());
    });
    if (listenerFailed)
        std::rethrow_exception(listenerFailed);
}

void SQLiteConnection::CreateTable(const TableMapping& mapping)
{
    const auto lock = Lock();
    Execute(mapping.CreateSql(_datesAsTicks));

    std::vector<std::string> inOrder;
    Run("ExecuteQuery", "select name from pragma_table_info(?, 'main') order by cid", {mapping.TableName()},
        [&](Statement& statement) {
            while (statement.NextRow())
                inOrder.emplace_back(statement.Text(0));
        });
    std::set<std::string, std::less<>> existing(inOrder.begin(), inOrder.end());
    const auto& columns = mapping.Columns();
    const auto isKnown = [&](const std::string& name) {
        return std::ranges::any_of(columns, [&](const Column& column) { return column.Name == name; });
    };
    for (size_t index = 0; index < columns.size(); ++index) {
        const Column& column = columns[index];
        if (existing.contains(column.Name))
            continue;
        // A name that damage garbled, where this column stands: its values are this column's, so it is named again
        // rather than left beside a new, empty one.
        if (index < inOrder.size() && !isKnown(inOrder[index]) && IsGarbledName(inOrder[index], column.Name)) {
            Log::Warning("The column {}.{} is named {} in the file; it is renamed", mapping.TableName(), column.Name,
                         inOrder[index]);
            // Its indexes name it rightly, and so no longer match the table; they are made again below.
            for (const SqlValues& row : Query("select name from sqlite_master where type = 'index' and tbl_name = ? "
                                              "and sql is not null",
                                              {mapping.TableName()}))
                Execute(fmt::format("drop index if exists {}", Quote(row.at(0).AsText())));
            Execute(fmt::format("alter table {} rename column {} to {}", Quote(mapping.TableName()),
                                Quote(inOrder[index]), Quote(column.Name)));
            existing.insert(column.Name);
            continue;
        }
        Execute(
            fmt::format("alter table {} add column {}", Quote(mapping.TableName()), column.Declaration(_datesAsTicks)));
    }
    for (const std::string& sql : mapping.IndexSql())
        Execute(sql);
}

int SQLiteConnection::Insert(MappedRow& row, std::string_view extra)
{
    const TableMapping& mapping = row.Mapping();
    const auto lock = Lock();
    const int count = Execute(mapping.InsertSql(extra), mapping.InsertValues(row));
    if (count > 0 && mapping.HasAutoIncPK()) {
        Run("ExecuteScalar", "select last_insert_rowid()", {}, [&](Statement& statement) {
            if (statement.NextRow())
                mapping.PK()->Fill(row, statement, 0);
        });
    }
    return count;
}

int SQLiteConnection::Update(const MappedRow& row)
{
    return Execute(row.Mapping().UpdateSql(), row.Mapping().UpdateValues(row));
}

int SQLiteConnection::Delete(const MappedRow& row)
{
    const std::string sql = row.Mapping().DeleteSql();
    return Execute(sql, {row.Mapping().PK()->GetValue(row)});
}

int SQLiteConnection::TransactionDepth()
{
    const auto lock = Lock();
    return _depth;
}

void SQLiteConnection::BeginTransaction()
{
    const auto lock = Lock();
    if (_depth != 0)
        throw StateError("Cannot begin a transaction while already in a transaction.");
    Deepen("begin transaction");
}

void SQLiteConnection::Commit()
{
    const auto lock = Lock();
    if (_depth > 0)
        ChangeDepth("commit", 0);
}

void SQLiteConnection::Rollback()
{
    const auto lock = Lock();
    // After some failures, such as a full disk, SQLite has rolled back by itself.
    if (HasOpenTransaction())
        ChangeDepth("rollback", 0);
    _depth = 0;
}

void SQLiteConnection::RunInTransaction(std::function<void()> action)
{
    const auto lock = Lock();
    const std::string savePoint = SaveTransactionPoint();
    try {
        action();
        Release(savePoint);
    } catch (...) {
        RollbackQuietly();
        throw;
    }
}

std::string SQLiteConnection::SaveTransactionPoint()
{
    const auto lock = Lock();
    std::string name = fmt::format("S{}D{}", SavePointNames().Next(32767), _depth);
    Deepen("savepoint " + name, false);
    return name;
}

void SQLiteConnection::Release(const std::string& savePoint)
{
    const auto lock = Lock();
    ChangeDepth("release " + Quote(savePoint), DepthOf(savePoint), false);
}

void SQLiteConnection::RollbackTo(const std::string& savePoint)
{
    const auto lock = Lock();
    // "rollback to" leaves the savepoint, and with it the transaction, open.
    ChangeDepth("rollback to " + Quote(savePoint), DepthOf(savePoint) + 1, false);
    Release(savePoint);
}

bool SQLiteConnection::IsSynced()
{
    // Held by another thread, the next statement would wait for it.
    const std::unique_lock lock(_mutex, std::try_to_lock);
    return lock.owns_lock() && (!_checkpoints || _checkpoints->IsSynced());
}

Ptr<ISQLiteConnection> SQLiteConnection::ConnectionForTable(const TableMapping&, const std::source_location&)
{
    return Self(this);
}

void SQLiteConnection::Run(std::string_view kind, std::string_view sql, const SqlValues& arguments,
                           const std::function<void(Statement&)>& read, bool kept)
{
    const auto lock = Lock();
    if (Trace)
        LogStatement(kind, sql, arguments);
    const auto stopwatch = Stopwatch::StartNew(Stopwatch::Source::Real);

    // What the last commit wrote is on the disk before anything reads or writes after it.
    if (_checkpoints)
        _checkpoints->WaitUntilSynced();
    // When this throws, the statement is finalized, which also ends its run.
    auto statement = TakeStatement(sql, kept);
    statement->SetWriteLockWait(_busyTimeout);
    statement->Bind(arguments, _datesAsTicks);
    read(*statement);
    if (kept)
        KeepStatement(sql, std::move(statement));

    if (TimeExecution) {
        const int64_t milliseconds = stopwatch.ElapsedMilliseconds();
        _timedMilliseconds += milliseconds;
        Log::Info("Finished in {} ms ({:.1f} s total)", milliseconds, static_cast<double>(_timedMilliseconds) / 1000);
    }
}

std::unique_ptr<Statement> SQLiteConnection::TakeStatement(std::string_view sql, bool kept)
{
    if (!_handle)
        throw SQLiteException(Result::Error, "Cannot create commands from unopened database");
    if (!kept)
        return std::make_unique<Statement>(_handle, sql);
    // Its place stays empty while it runs, so that the same query nested inside it gets a statement of its own.
    if (const auto kept = _statements.find(sql); kept != _statements.end() && kept->second)
        return std::move(kept->second);
    ++_preparedCount;
    return std::make_unique<Statement>(_handle, sql);
}

void SQLiteConnection::KeepStatement(std::string_view sql, std::unique_ptr<Statement> statement)
{
    statement->Reset();
    if (const auto kept = _statements.find(sql); kept != _statements.end()) {
        kept->second = std::move(statement);
        return;
    }
    if (_statements.size() >= MaxKeptStatements)
        _statements.clear();
    _statements.emplace(sql, std::move(statement));
}

void SQLiteConnection::LogStatement(std::string_view kind, std::string_view sql, const SqlValues& arguments) const
{
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    std::string line = fmt::format("TID:{}, Depth:{}, {}:{}", thread, _depth, kind, sql);
    for (size_t i = 0; i < arguments.size(); ++i)
        line += fmt::format("\n  {}: {}", i, arguments.at(i).AsText());
    Log::Info("{}", line);
}

void SQLiteConnection::Deepen(const std::string& sql, bool kept)
{
    try {
        ChangeDepth(sql, _depth + 1, kept);
    } catch (const SQLiteException& error) {
        if (NeedsRollback(error.Result))
            RollbackQuietly();
        throw;
    }
}

void SQLiteConnection::ChangeDepth(const std::string& sql, int depth, bool kept)
{
    try {
        if (kept)
            Execute(sql);
        else
            Run(
                "ExecuteNonQuery", sql, {},
                [](Statement& statement) {
                    while (statement.NextRow()) {
                    }
                },
                false);
    } catch (const SQLiteException&) {
        if (!HasOpenTransaction())
            _depth = 0;
        throw;
    }
    _depth = depth;
}

int SQLiteConnection::DepthOf(const std::string& savePoint) const
{
    const size_t mark = savePoint.find('D');
    const int depth =
        mark != std::string::npos && mark >= 2 ? TryParseInt(savePoint.substr(mark + 1)).value_or(-1) : -1;
    if (depth < 0 || depth >= _depth)
        throw ArgumentError("savePoint is not valid, and should be the result of a call to SaveTransactionPoint.");
    return depth;
}

bool SQLiteConnection::HasOpenTransaction() const
{
    return _handle && !sqlite3_get_autocommit(_handle);
}

void SQLiteConnection::RollbackQuietly()
{
    try {
        Rollback();
    } catch (const SQLiteException& error) {
        // The failure that led here is the one that the caller must see.
        Log::Warning("Rollback {}", error.what());
    }
}

}
