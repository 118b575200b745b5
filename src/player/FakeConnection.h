#pragma once

#include "foundation/sqlite/ISQLiteConnection.h"

#include <deque>

/// Stands in while UserDataService has no database. It keeps transactions for the real connection, answers queries
/// with no rows, drops updates and passes table queries to the database manager. Everything else throws.
class FakeConnection final : public SQLite::ISQLiteConnection {
public:
    /// The transactions that wait, oldest first.
    std::deque<std::function<void()>> CallBackList;

    std::unique_lock<std::recursive_mutex> Lock() override { return std::unique_lock(_mutex); }
    void RunInTransaction(std::function<void()> action) override;
    Ptr<ISQLiteConnection> ConnectionForTable(const SQLite::TableMapping&, const std::source_location&) override;

    std::vector<SQLite::SqlValues> Query(std::string_view, const SQLite::SqlValues&) override { return {}; }
    void ReadRows(const SQLite::TableMapping&, std::string_view, const SQLite::SqlValues&, const RowSink&) override {}
    int Update(const SQLite::MappedRow&) override { return 0; }

    std::string DatabasePath() const override { Fail(); }
    bool StoreDateTimeAsTicks() const override { Fail(); }
    void Close() override { Fail(); }
    int Execute(std::string_view, const SQLite::SqlValues&) override { Fail(); }
    SQLite::SqlValue ExecuteScalarValue(std::string_view, const SQLite::SqlValues&) override { Fail(); }
    void CreateTable(const SQLite::TableMapping&) override { Fail(); }
    int Insert(SQLite::MappedRow&, std::string_view) override { Fail(); }
    int Delete(const SQLite::MappedRow&) override { Fail(); }
    int TransactionDepth() override { Fail(); }
    void BeginTransaction() override { Fail(); }
    void Commit() override { Fail(); }
    void Rollback() override { Fail(); }

private:
    [[noreturn]] static void Fail();

    std::recursive_mutex _mutex;
};
