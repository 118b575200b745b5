/*
 * Decorates an ISQLiteConnection: ConnectionForTable notes its caller while logging is on, and the
 * other overrides pass straight to the wrapped connection. SQL handed directly to Query or Execute
 * is therefore not recorded.
 */
#pragma once

#include "foundation/sqlite/ISQLiteConnection.h"

/// Wraps a connection for a developer who wants to know which tables are queried, and from where.
class ProfilerConnection final : public SQLite::ISQLiteConnection {
public:
    // The name is held as a string of its own, so an entry does not depend on the table mapping
    // staying alive until ListAccess runs.
    struct Access {
        std::string TableName;
        std::source_location Place;
    };

    // The connection must not be null, since the forwarding calls dereference it without a test.
    explicit ProfilerConnection(Ptr<ISQLiteConnection> connection) : _inner(std::move(connection)) {}

    // Starting again adds to the earlier entries: two lookups in a first run and three in a second
    // leave five for ListAccess to write.
    void StartLog();
    void StopLog();
    /// Writes what was recorded between the two.
    void ListAccess(const std::string& path = "TableAccess.txt");

    // Returns what the wrapped connection answers, not this object, so work done on the result
    // need not pass through here again.
    Ptr<ISQLiteConnection> ConnectionForTable(const SQLite::TableMapping& table,
                                              const std::source_location& place) override;

    // Hands out the wrapped connection's own lock, so holders of either one exclude each other.
    std::unique_lock<std::recursive_mutex> Lock() override { return _inner->Lock(); }
    std::string DatabasePath() const override { return _inner->DatabasePath(); }
    bool StoreDateTimeAsTicks() const override { return _inner->StoreDateTimeAsTicks(); }
    void Close() override { _inner->Close(); }
    bool IsSynced() override { return _inner->IsSynced(); }
    int Execute(std::string_view sql, const SQLite::SqlValues& arguments) override
    {
        return _inner->Execute(sql, arguments);
    }
    SQLite::SqlValue ExecuteScalarValue(std::string_view sql, const SQLite::SqlValues& arguments) override
    {
        return _inner->ExecuteScalarValue(sql, arguments);
    }
    std::vector<SQLite::SqlValues> Query(std::string_view sql, const SQLite::SqlValues& arguments) override
    {
        return _inner->Query(sql, arguments);
    }
    void ReadRows(const SQLite::TableMapping& table, std::string_view sql, const SQLite::SqlValues& arguments,
                  const RowSink& sink) override
    {
        _inner->ReadRows(table, sql, arguments, sink);
    }
    void CreateTable(const SQLite::TableMapping& table) override { _inner->CreateTable(table); }
    int Insert(SQLite::MappedRow& row, std::string_view extra) override { return _inner->Insert(row, extra); }
    int Update(const SQLite::MappedRow& row) override { return _inner->Update(row); }
    int Delete(const SQLite::MappedRow& row) override { return _inner->Delete(row); }
    int TransactionDepth() override { return _inner->TransactionDepth(); }
    void BeginTransaction() override { _inner->BeginTransaction(); }
    void Commit() override { _inner->Commit(); }
    void Rollback() override { _inner->Rollback(); }
    void RunInTransaction(std::function<void()> action) override { _inner->RunInTransaction(std::move(action)); }

private:
    const Ptr<ISQLiteConnection> _inner;
    // This list and the flag below are touched only while Lock() is held.
    std::vector<Access> _accesses;
    bool _isLogging = false;
};
