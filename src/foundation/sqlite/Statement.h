#pragma once

#include "foundation/sqlite/SQLiteException.h"
#include "foundation/sqlite/SqlValue.h"

#include <chrono>

struct sqlite3;
struct sqlite3_stmt;

namespace SQLite {

/// One prepared statement. Only the connection makes them, and it holds its lock while one is in use.
class Statement {
public:
    Statement(sqlite3* database, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(const SqlValues& values, bool datesAsTicks);
    /// How long a write in a transaction that has read already waits for the write lock: the connection's busy timeout.
    void SetWriteLockWait(std::chrono::milliseconds wait) { _writeLockWait = wait; }
    Result Step();
    /// Steps and answers whether there is a row; throws unless SQLite answers Row or Done.
    bool NextRow();
    /// Ends the current run and lets go of its locks and bound values.
    void Reset();

    int ColumnCount() const;
    std::string_view ColumnName(int column) const;
    bool IsNull(int column) const;
    int64_t Long(int column) const;
    double Double(int column) const;
    std::string_view Text(int column) const;
    Blob Bytes(int column) const;
    SqlValue Cell(int column) const;

private:
    [[noreturn]] void Fail(Result result) const;

    sqlite3* _database;
    sqlite3_stmt* _handle = nullptr;
    std::chrono::milliseconds _writeLockWait{0};
    /// The last step answered a row: the run is under way, and starting it again would repeat its rows.
    bool _running = false;
};

}
